/*
 * Answers whether a path is unusable through filesystem queries that do not throw; the check that
 * allows new files hands existing names to the stricter one.
 */
#include "host/app/document_names.h"

#include "host/win32/shown_name.h"

#include <filesystem>

namespace host::app {

namespace fs = std::filesystem;

bool refuseUnreadable(PersonStreams &person, const std::string &path) {
  std::error_code error;
  // Existence is asked first, since a missing path is no regular file either and would get the
  // wrong reason.
  const char *reason = !fs::exists(path, error)            ? "no such file"
                       : !fs::is_regular_file(path, error) ? "not a file"
                                                           : nullptr;
  if (reason != nullptr)
    person.err() << "kivo: " << host::win32::shownName(path) << ": " << reason << "\n";
  return reason != nullptr;
}

bool refuseUnfit(PersonStreams &person, const std::string &path) {
  std::error_code error;
  if (fs::exists(path, error))
    return refuseUnreadable(person, path);
  const fs::path folder = fs::path(path).parent_path();
  // A bare name has an empty parent, meaning the current folder.
  if (folder.empty() || fs::is_directory(folder, error))
    return false;
  person.err() << "kivo: " << host::win32::shownName(path) << ": no such folder\n";
  return true;
}

} // namespace host::app
