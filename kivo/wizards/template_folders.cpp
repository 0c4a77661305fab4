/*
 * Works out which folders to search for templates and lists what one folder holds. The search list
 * comes from two configuration variables, joined into one text and cut at the semicolons; a caller
 * then lists each folder with the filter it needs. A folder that cannot be read yields no names
 * rather than an error.
 */
#include "kivo/wizards/template_folders.h"

#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_utilities.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr unsigned kPlainBox = 0;

bool endsWithIgnoringCase(const std::string &name, const std::string &ending) {
  // The name must be longer than the ending, so a file called just ".docx" is refused. This also
  // keeps the backward comparison within the name.
  if (name.size() <= ending.size())
    return false;
  return std::equal(ending.rbegin(), ending.rend(), name.rbegin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

} // namespace

std::vector<KivoString> collectTemplateFolders() {
  std::vector<KivoString> folders;
  const KivoString user = KivoConfigVariable(KivoString("UserTemplatePath")).getValue();
  const KivoString home = KivoConfigVariable(loadString(kMsgHomeVariable)).getValue();
  if (home.isEmpty()) {
    showMessage(kMsgHomeFolderNotSet, kPlainBox, -1);
    return folders;
  }
  // With the user folders "A;B;A" and the home "H", the text is "A;B;A;H/template" and the result
  // is A, B and H/template.
  KivoString text = user;
  if (!user.isEmpty())
    text += ";";
  text += std::string_view(home);
  text += "/template";
  for (bool more = true; more;) {
    KivoString folder;
    more = cutAtFirst(text, folder, ';');
    // Case-sensitive: the same folder spelled otherwise is another folder here.
    if (!folder.isEmpty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  }
  return folders;
}

bool isTemplateFileName(const KivoString &name) {
  return endsWithIgnoringCase(name.str(), ".docx") || endsWithIgnoringCase(name.str(), ".dotx");
}

std::vector<KivoString> listFolder(const KivoString &folder, FolderEntries which) {
  namespace fs = std::filesystem;
  std::vector<KivoString> names;
  std::error_code error;
  // The error_code overloads report a failure instead of throwing; one that occurs midway ends the
  // loop and keeps the names read so far.
  for (fs::directory_iterator entry(folder.str(), error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    // A dot anywhere counts, so ".x" has an extension here too.
    const bool hasExtension = name.find('.') != std::string::npos;
    std::error_code statusError;
    bool wanted = false;
    switch (which) {
    case FolderEntries::templateFiles:
      wanted = isTemplateFileName(KivoString(name)) && !entry->is_directory(statusError);
      break;
    case FolderEntries::subfoldersWithoutExtension:
      wanted = !hasExtension && entry->is_directory(statusError);
      break;
    case FolderEntries::namesWithoutExtension:
      wanted = !hasExtension;
      break;
    }
    if (wanted)
      names.emplace_back(name);
  }
  // The iterator promises no order. Names compare by character code, so "B" comes before "a".
  std::sort(names.begin(), names.end(),
            [](const KivoString &a, const KivoString &b) { return a.str() < b.str(); });
  return names;
}

KivoString lastPathPiece(const KivoString &path) {
  const std::size_t separator = path.str().find_last_of("/\\");
  return separator == std::string::npos ? path : KivoString(path.str().substr(separator + 1));
}
