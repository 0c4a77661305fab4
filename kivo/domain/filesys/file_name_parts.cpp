/*
 * Splits a full name at its last separator, divides the simple name at its dots, and then rebuilds
 * the full name on the folder's full path. The simple name is settled first, so its parts are
 * filled in even when the folder cannot be resolved.
 */
#include "kivo/domain/filesys/file_name_parts.h"

#include "kivo/foundation/platform/path_names.h"

#include <iostream>

namespace {

void splitSimpleName(KivoFileNameParts &parts) {
  const std::string &simple = parts.simpleName.str();
  parts.namePrefix = KivoString(simple.substr(0, simple.find('.')));
  const std::size_t dot = simple.rfind('.');
  // "a.tar.gz" gives the prefix "a", the name "a.tar" and the extension "gz". ".profile" has its
  // only dot at the start, so it keeps its whole name, with an empty prefix and no extension.
  if (dot == std::string::npos || dot == 0) {
    parts.nameMinusExtension = parts.simpleName;
    parts.extension = KivoString();
    return;
  }
  parts.nameMinusExtension = KivoString(simple.substr(0, dot));
  parts.extension = KivoString(simple.substr(dot + 1));
}

bool isMarker(const KivoString &path) {
  return path == kInvalidInputPathname || path == kLinkedFileNonexistent;
}

} // namespace

KivoString joinPath(const KivoString &folder, const KivoString &name) {
  KivoString joined = folder;
  // An empty folder also gets a separator, so the joined name then starts at the root.
  if (joined.isEmpty() || joined.charAt(joined.length() - 1) != kPathSeparator)
    joined += kPathSeparator;
  joined += std::string_view(name);
  return joined;
}

KivoFileNameParts splitFullName(const KivoString &fullName) {
  KivoFileNameParts parts;
  parts.fullName = fullName;
  const KivoString root(kPathSeparator);
  // The root has no entry name to split off: it becomes its own simple name and its folder stays
  // empty.
  if (fullName == root) {
    parts.simpleName = root;
    splitSimpleName(parts);
    return parts;
  }
  KivoString folder = directoryOf(fullName);
  parts.simpleName = fileNameOf(fullName);
  // An entry of the root folder: its separator is the first character.
  if (folder.isEmpty() && fullName.length() > 1 && fullName.charAt(0) == kPathSeparator) {
    folder = root;
    parts.simpleName = KivoString(fullName.str().substr(1));
  }
  splitSimpleName(parts);
  const KivoString realFolder = fullPathOf(folder);
  // Fails by returning a marker text, which must not be joined into a path.
  if (isMarker(realFolder)) {
    parts.folder = folder;
    return parts;
  }
  parts.folder = realFolder;
  parts.fullName = joinPath(realFolder, parts.simpleName);
  std::cerr << "FileSys evaluate: FullName = " << parts.fullName << std::endl;
  return parts;
}
