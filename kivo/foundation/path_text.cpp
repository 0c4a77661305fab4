/*
 * Each rewrite builds a new text and assigns it to the caller's string, while rebasePath returns
 * its result and leaves its arguments alone.
 */
#include "kivo/foundation/path_text.h"

#include "kivo/foundation/platform/path_names.h"
#include "kivo/foundation/text_utilities.h"

#include <algorithm>

namespace {

// Copies one character of a pair and skips the other in a single pass, so "a////b" becomes "a//b",
// not "a/b".
void collapsePairs(KivoString &path, char character) {
  const std::string &text = path.str();
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    result += text[i];
    if (text[i] == character && i + 1 < text.size() && text[i + 1] == character)
      ++i;
  }
  path = KivoString(std::move(result));
}

} // namespace

void backslashesToSlashes(KivoString &path) {
  std::string text = path.str();
  std::replace(text.begin(), text.end(), '\\', '/');
  path = KivoString(std::move(text));
}

void collapseDoubleSlashes(KivoString &path) { collapsePairs(path, '/'); }

void removeBackslashes(KivoString &path) { collapsePairs(path, '\\'); }

void doubleBackslashes(KivoString &path) {
  std::string result;
  for (char character : path.str()) {
    result += character;
    if (character == '\\')
      result += '\\';
  }
  path = KivoString(std::move(result));
}

KivoString rebasePath(const KivoString &path, const KivoString &folder) {
  const KivoString name = toLower(fileNameOf(folder));
  const int start = toLower(path).find(std::string_view(name));
  if (start < 0)
    return path;
  // The extra 1 drops the separator after the name: in /old/Pics/a.png with folder /new/pics, 5 +
  // 4 + 1 = 10 leaves a.png. A path ending at the name leaves an empty rest.
  const std::size_t drop = static_cast<std::size_t>(start + name.length() + 1);
  const KivoString rest(drop < path.str().size() ? path.str().substr(drop) : std::string());
  return absolutePath(folder, rest);
}
