/*
 * Lists a folder from a sorted snapshot of its names. The first read takes the whole list, and
 * later reads only move an index through it, which is also the number that tellDir gives and
 * seekDir takes. A seek drops the snapshot, so what follows shows the folder as it is by then.
 */
#include "kivo/foundation/platform/folder_stream.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

std::vector<std::string> listFolder(const std::string &path) {
  std::vector<std::string> names;
  DIR *folder = ::opendir(path.c_str());
  // A file or an unreadable folder gives an empty list, so its first read already returns null.
  if (folder == nullptr)
    return names;
  while (const dirent *entry = ::readdir(folder))
    names.emplace_back(entry->d_name);
  ::closedir(folder);
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace

std::string platformPath(std::string_view path) {
  std::string result(path);
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

std::unique_ptr<KivoFolderStream> openDir(const KivoString &path) {
  std::string where = platformPath(path);
  struct stat info {};
  if (::stat(where.c_str(), &info) != 0)
    return nullptr;
  auto stream = std::make_unique<KivoFolderStream>();
  stream->path = std::move(where);
  return stream;
}

std::unique_ptr<KivoDirEntry> readDir(KivoFolderStream &stream) {
  if (!stream.names)
    stream.names = listFolder(stream.path);
  if (stream.position >= static_cast<long>(stream.names->size()))
    return nullptr;
  auto entry = std::make_unique<KivoDirEntry>();
  entry->name = (*stream.names)[static_cast<std::size_t>(stream.position)];
  ++stream.position;
  return entry;
}

long tellDir(const KivoFolderStream &stream) { return stream.position; }

void seekDir(KivoFolderStream &stream, long position) {
  stream.names.reset();
  stream.position = 0;
  // The list is left for the next readDir to make, so a rewind does not touch the disk.
  if (position < 1)
    return;
  stream.names = listFolder(stream.path);
  // The folder may have shrunk: position 9 in a fresh list of 4 names becomes 4, and the next read
  // returns null.
  stream.position = std::min(position, static_cast<long>(stream.names->size()));
}

void rewindDir(KivoFolderStream &stream) { seekDir(stream, 0); }

void closeDir(std::unique_ptr<KivoFolderStream> &stream) { stream.reset(); }

KivoString direntName(const KivoDirEntry &entry) { return KivoString(entry.name); }
