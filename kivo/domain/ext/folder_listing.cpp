/*
 * Turns a path into a list of entries by reading the file system directly. The path's last part
 * picks the route: a name with wildcards filters its parent folder, a folder lists its contents,
 * and another existing path stands for itself. Results are appended, so entries already in the
 * caller's vector stay.
 */
#include "kivo/domain/ext/folder_listing.h"

#include "host/win32/wildcard_match.h"
#include "kivo/foundation/platform/folder_stream.h"

#include <sys/stat.h>

namespace {

bool hasWildcards(std::string_view name) { return name.find_first_of("*?") != name.npos; }

bool isFolder(const std::string &path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const std::string &path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// Appends the folder's visible entries that match the pattern (every one when it is empty).
bool appendEntries(const std::string &folder, std::string_view pattern,
                   std::vector<KivoString> &entries) {
  if (!isFolder(folder))
    return false;
  std::unique_ptr<KivoFolderStream> stream = openDir(KivoString(folder));
  if (!stream)
    return false;
  const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
  while (std::unique_ptr<KivoDirEntry> entry = readDir(*stream)) {
    // The test also drops "." and "..".
    if (entry->name.starts_with('.'))
      continue;
    if (pattern.empty() || host::win32::matchesWildcard(pattern, entry->name))
      entries.emplace_back(prefix + entry->name);
  }
  closeDir(stream);
  return true;
}

} // namespace

void listFolderEntries(KivoStatus &status, const KivoString &absolutePath,
                       std::vector<KivoString> &entries) {
  status = KivoStatus();
  const std::string path = platformPath(absolutePath);
  const std::size_t cut = path.rfind('/');
  const std::string last = cut == path.npos ? path : path.substr(cut + 1);
  bool listed;
  if (hasWildcards(last))
    listed = appendEntries(cut == 0 ? "/" : path.substr(0, cut), last, entries);
  else if (isFolder(path))
    listed = appendEntries(path, "", entries);
  else if ((listed = exists(path)))
    entries.emplace_back(path);
  if (!listed)
    status = KivoStatus(63, kMsgFileNotOpened, absolutePath);
}
