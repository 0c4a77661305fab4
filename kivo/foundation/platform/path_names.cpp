/*
 * Works on paths as text: brings separators to one form, splits paths into components, and relates
 * or joins them. relativePath and absolutePath never look at the disk. fullPathOf does, and
 * reports failure by returning one of two marker texts in place of a path, so its result has to be
 * tested before use, as copyLinkedFile does with isMarker.
 */
#include "kivo/foundation/platform/path_names.h"

#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/command_runner.h"
#include "kivo/foundation/platform/file_copy.h"
#include "kivo/foundation/platform/file_status.h"
#include "kivo/foundation/text_utilities.h"

#include <climits>
#include <iostream>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kCopyFailedCode = 62;

bool isSeparator(char character) { return character == '/' || character == '\\'; }

std::vector<std::string> componentsOf(const KivoString &normalized) {
  std::vector<std::string> components;
  QX_TUnboundedSequence<KivoString> pieces = tokenize(normalized, kPathSeparator);
  for (std::uint32_t i = 0; i < pieces.Length(); ++i)
    components.push_back(pieces[i].str());
  return components;
}

// The position of the last separator at index 1 or later, or -1.
int lastSeparator(const KivoString &path) {
  // Index 0 is left out, so a leading separator is not found: "/a/b" splits into "/a" and "b",
  // while "/a" has no folder part and is its own file name.
  for (int i = path.length() - 1; i >= 1; --i)
    if (isSeparator(path.charAt(i)))
      return i;
  return -1;
}

// How many leading components of a path are its root, which ".." never removes: the empty ones
// before the first name ("/" or "//") or a drive ("C:").
std::size_t rootComponents(const std::vector<std::string> &parts) {
  // The components "", "a", "b" of a rooted path give 1, "C:", "a" gives 1 through the drive test,
  // and "a", "b" gives 0.
  std::size_t count = 0;
  while (count < parts.size() && parts[count].empty())
    ++count;
  if (count == 0 && !parts.empty() && parts[0].size() == 2 && parts[0][1] == ':')
    count = 1;
  return count;
}

bool isMarker(const KivoString &path) {
  return path == kInvalidInputPathname || path == kLinkedFileNonexistent;
}

void reportCopyFailure(const char *reason, const KivoString &source,
                       const KivoString &destination) {
  // The reason follows the word "file" directly, so a non-empty one must bring its own leading
  // blank.
  std::cerr << "Failed to copy file" << reason << ": " << source << " to " << destination
            << std::endl;
}

} // namespace

void normalizePathInPlace(KivoString &path) {
  for (int i = 0; i < path.length(); ++i)
    if (isSeparator(path.charAt(i)))
      path.charAt(i) = kPathSeparator;
}

KivoString normalizePath(const KivoString &path) {
  KivoString copy = path;
  normalizePathInPlace(copy);
  return copy;
}

void quotePath(KivoString &path) {
  // A path that already holds a quote is left alone, so quoting twice does not add a second pair.
  if (path.find(' ') >= 0 && path.find('"') < 0) {
    path.prepend('"');
    path += '"';
  }
}

KivoString currentDirectory() {
  char buffer[PATH_MAX] = {};
  if (::getcwd(buffer, sizeof buffer) == nullptr)
    return KivoString();
  return KivoString(buffer);
}

bool isAbsolutePath(const KivoString &path) {
  if (path.isEmpty())
    return false;
  if (isSeparator(path.charAt(0)))
    return true;
  if (path.length() >= 2 && path.charAt(1) == ':')
    return true;
  // An "http:" address in upper or lower case counts as absolute, so absolutePath does not join it
  // to a base.
  return path.length() >= 5 && path.charAt(4) == ':' &&
         toUpper(KivoString(path.str().substr(0, 4))) == "HTTP";
}

KivoString stripTrailingSeparator(const KivoString &path) {
  // The length test keeps a lone "/" from becoming the empty text.
  if (path.length() > 1 && isSeparator(path.charAt(path.length() - 1)))
    return KivoString(path.str().substr(0, path.str().size() - 1));
  return path;
}

KivoString relativePath(const KivoString &base, const KivoString &target) {
  const KivoString normalBase = normalizePath(base);
  const KivoString normalTarget = normalizePath(target);
  // Without two absolute paths there is no common start to measure from.
  if (!isAbsolutePath(normalTarget) || !isAbsolutePath(normalBase))
    return normalTarget;
  const std::vector<std::string> baseParts = componentsOf(normalBase);
  const std::vector<std::string> targetParts = componentsOf(normalTarget);
  // Names compare as the file system compares them: exactly.
  std::size_t common = 0;
  // Rooted paths share at least the empty component before their first separator, which says
  // nothing about nearness. "/a/x" and "/b/y" have no name in common, so the target comes back as
  // it was given.
  bool sharedNamedComponent = false;
  while (common < baseParts.size() && common < targetParts.size() &&
         baseParts[common] == targetParts[common]) {
    sharedNamedComponent = sharedNamedComponent || !baseParts[common].empty();
    ++common;
  }
  if (!sharedNamedComponent)
    return target;
  // The base is taken as a folder. From "/a/b/c" to "/a/d/f.txt", the components "" and "a" are
  // common, "b" and "c" each give a "..", and the result is "../../d/f.txt". Equal paths give the
  // empty text.
  std::string result;
  for (std::size_t i = common; i < baseParts.size(); ++i)
    result += std::string("..") + kPathSeparator;
  for (std::size_t i = common; i < targetParts.size(); ++i)
    result += targetParts[i] + kPathSeparator;
  return stripTrailingSeparator(KivoString(std::move(result)));
}

KivoString absolutePath(const KivoString &base, const KivoString &path) {
  const KivoString normalPath = normalizePath(path);
  if (isAbsolutePath(normalPath) || !isAbsolutePath(base))
    return normalPath;
  const KivoString normalBase = normalizePath(base);
  std::vector<std::string> baseParts = componentsOf(normalBase);
  const std::vector<std::string> pathParts = componentsOf(normalPath);

  std::string result;
  // Empty components are dropped when the result is put together, so the root's separators are
  // written here: one for "/a", none for "C:/a". The base "/" is too short for the first test and
  // needs its own.
  if ((normalBase.length() > 1 && normalBase.charAt(1) != ':') || normalBase == "/")
    result += kPathSeparator;
  // A second separator keeps a base that starts with two, such as "//a/b", in that form.
  if (base.length() >= 2 && isSeparator(base.charAt(0)) && isSeparator(base.charAt(1)))
    result += kPathSeparator;

  // As on POSIX, ".." at the root stays at the root.
  const std::size_t root = rootComponents(baseParts);
  // With base "/a/b" and path "../../../c", the first two ".." remove "b" and "a", the third finds
  // only the root left and does nothing, and the result is "/c".
  std::size_t first = 0;
  for (; first < pathParts.size(); ++first) {
    if (pathParts[first] == "..") {
      if (baseParts.size() > root)
        baseParts.pop_back();
    } else if (pathParts[first] != ".") {
      // Only leading dots are resolved. After the first name they stay as text: "x/../y" under
      // "/a" gives "/a/x/../y".
      break;
    }
  }
  for (const std::string &part : baseParts)
    if (!part.empty())
      result += part + kPathSeparator;
  for (std::size_t i = first; i < pathParts.size(); ++i)
    if (!pathParts[i].empty())
      result += pathParts[i] + kPathSeparator;
  return stripTrailingSeparator(KivoString(std::move(result)));
}

KivoString fullPathOf(const KivoString &path) {
  const KivoString normal = normalizePath(path);
  // A bare drive such as "C:" is returned without asking the disk, where stat would look for an
  // entry of that name in the current folder.
  if (normal.length() == 2 && normal.charAt(1) == ':')
    return normal;
  KivoStatHolder status;
  // Nothing at the path gives one marker; an existing path whose full form cannot be made gives
  // the other.
  if (statPath(normal, status) != 0)
    return KivoString(kInvalidInputPathname);
  return fullPath(normal).value_or(KivoString(kLinkedFileNonexistent));
}

KivoString directoryOf(const KivoString &path) {
  const int separator = lastSeparator(path);
  if (separator < 0)
    return KivoString();
  return KivoString(path.str().substr(0, static_cast<std::size_t>(separator)));
}

KivoString fileNameOf(const KivoString &path) {
  const int separator = lastSeparator(path);
  if (separator < 0)
    return path;
  return KivoString(path.str().substr(static_cast<std::size_t>(separator) + 1));
}

KivoString canonicalFilePath(const KivoString &path) {
  // Only the folder is looked up, so the file itself need not exist.
  KivoString result = fullPathOf(directoryOf(path));
  result += kPathSeparator;
  result += std::string_view(fileNameOf(path));
  return result;
}

// Checks the source, then the destination, then copies. On success the status is not touched and
// keeps what the caller passed in.
void copyLinkedFile(const KivoString &source, const KivoString &destination, int overwrite,
                    KivoStatus &status) {
  const KivoString fullSource = fullPathOf(source);
  if (isMarker(fullSource)) {
    reportCopyFailure(" (source file doesn't exist)", source, destination);
    status = KivoStatus(kCopyFailedCode, kMsgCopyFailed, source, destination);
    return;
  }
  // A marker for the destination is taken to mean that the name is free; any overwrite value but 0
  // skips this look.
  if (overwrite == 0 && !isMarker(fullPathOf(destination))) {
    reportCopyFailure(" (destination file already exists)", source, destination);
    status = KivoStatus(kCopyFailedCode, kMsgCopyDestinationExists, source, destination);
    return;
  }
  // The destination is only normalized, because fullPathOf would answer with a marker for a file
  // that is not there yet.
  if (int error = copyFileReplacing(fullSource, normalizePath(destination))) {
    reportCopyFailure("", source, destination);
    status = KivoStatus(kCopyFailedCode, loadString(kMsgCopyFailed, source, destination),
                        KivoString("\n"), systemErrorText(error));
  }
}
