/*
 * Reads a folder tree into a map at construction and answers lookups from that map alone, so a
 * later change on disk is not seen.
 */
#include "host/studio/static_files.h"

#include "host/studio/access_guard.h"

#include <fstream>
#include <sstream>

namespace host::studio {

namespace fs = std::filesystem;

std::string contentTypeOf(const fs::path &path) {
  const std::string extension = path.extension().string();
  if (extension == ".html")
    return "text/html; charset=utf-8";
  if (extension == ".css")
    return "text/css; charset=utf-8";
  if (extension == ".js")
    return "text/javascript; charset=utf-8";
  if (extension == ".png")
    return "image/png";
  return "application/octet-stream";
}

std::string readWholeFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

StaticFiles::StaticFiles(const fs::path &folder) {
  std::error_code error;
  // An error ends the walk without throwing: a missing folder leaves the map empty, and a later
  // failure keeps what was read before it.
  for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    // A separate error code lets an entry that cannot be examined be skipped without ending the
    // walk.
    std::error_code statusError;
    if (!entry->is_regular_file(statusError))
      continue;
    const std::string name = entry->path().lexically_relative(folder).generic_string();
    if (const auto path = pathBelow(folder, name))
      files_.emplace(name, StaticFile{readWholeFile(*path), contentTypeOf(*path)});
  }
}

const StaticFile *StaticFiles::find(std::string_view name) const {
  const auto file = files_.find(name);
  // The pointer leads into the map, so it is good only while this object keeps its entries.
  return file == files_.end() ? nullptr : &file->second;
}

} // namespace host::studio
