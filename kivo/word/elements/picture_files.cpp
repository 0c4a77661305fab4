/*
 * Handles the file names behind a graphic element's picture. One function builds the placeholder's
 * path, one recognises the placeholder by its file name alone, and one extracts a linked picture's
 * file from its field text, moving it to the reference file's folder when its own is gone. They
 * share no state.
 */
#include "kivo/word/elements/picture_files.h"

#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/path_text.h"
#include "kivo/foundation/platform/kivo_directory.h"
#include "kivo/foundation/platform/path_names.h"
#include "kivo/foundation/settings_lookup.h"
#include "kivo/foundation/text_utilities.h"

namespace {

constexpr const char *kPlaceholderName = "placehld.wmf";

} // namespace

KivoString placeholderPicturePath() {
  KivoString path = folderSetting(loadString(kMsgHomeVariable));
  path += kPathSeparator;
  path += kPlaceholderName;
  return path;
}

bool isPlaceholderPicture(const KivoString &fileName) {
  // A placeholder once drawn as a bitmap is still the placeholder.
  KivoString name = toUpper(fileNameOf(fileName));
  return name.str() == "PLACEHLD.WMF" || name.str() == "PLACEHLD.BMP";
}

KivoString pictureFileFromReference(const KivoString &referenceFile,
                                    const KivoString &pictureText) {
  KivoString rest = pictureText;
  KivoString name;
  // Drops everything up to the first quote. Without a quote no file is named, so the result is
  // empty.
  if (!cutAtFirst(rest, name, '"')) {
    return KivoString();
  }
  // The result is ignored because a missing closing quote is accepted.
  cutAtFirst(rest, name, '"');
  if (name.isEmpty()) {
    return name;
  }
  removeBackslashes(name);
  // A template moved with its pictures names them in a folder that is gone.
  if (!KivoDirectory(directoryOf(name)).isOpen()) {
    KivoString referenceFolder = directoryOf(referenceFile);
    if (!referenceFolder.isEmpty()) {
      name = rebasePath(name, referenceFolder);
    }
  }
  return name;
}
