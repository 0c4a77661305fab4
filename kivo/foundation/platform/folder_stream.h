// Folder streams: the opendir/readdir-style listing under KivoDirectory and the file-system
// domain. Entries come sorted by name (with "." and "..") so that listings do not depend on the
// file system's order, and reading never changes the process's current folder.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct KivoFolderStream {
  std::string path;
  // The names of the current search; none before the first read and after a seek to 0.
  std::optional<std::vector<std::string>> names;
  // The number of entries read so far.
  long position = 0;
};

struct KivoDirEntry {
  std::string name;
};

// Null when nothing exists at the path. A path that names a file opens, and lists nothing.
std::unique_ptr<KivoFolderStream> openDir(const KivoString &path);
// The next entry, or null when the entries are used up.
std::unique_ptr<KivoDirEntry> readDir(KivoFolderStream &stream);
long tellDir(const KivoFolderStream &stream);
// The next read returns the entry at the position (of a fresh search).
void seekDir(KivoFolderStream &stream, long position);
void rewindDir(KivoFolderStream &stream);
void closeDir(std::unique_ptr<KivoFolderStream> &stream);
KivoString direntName(const KivoDirEntry &entry);

// The path as the platform takes it: backslashes read as separators.
std::string platformPath(std::string_view path);
