// The page's own files (its page, scripts, styles), read from their folder once when the studio
// starts and served from memory: anybody may ask for them without the token, and a flood of such
// requests then reads nothing from the disk and holds no descriptor.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace host::studio {

struct StaticFile {
  std::string content;
  std::string type; // its Content-Type
};

class StaticFiles {
public:
  StaticFiles() = default;
  // The regular files below the folder (links too, where they stay below it), by their names
  // relative to it with '/'.
  explicit StaticFiles(const std::filesystem::path &folder);

  // Nothing when there is no such file.
  [[nodiscard]] const StaticFile *find(std::string_view name) const;

private:
  std::map<std::string, StaticFile, std::less<>> files_;
};

// The Content-Type of a file the studio serves, by its extension.
[[nodiscard]] std::string contentTypeOf(const std::filesystem::path &path);

// The whole of a file; empty when it cannot be read.
[[nodiscard]] std::string readWholeFile(const std::filesystem::path &path);

} // namespace host::studio
