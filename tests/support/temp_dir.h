// A temporary folder that lives as long as the value; tests put every file they make in one.
#pragma once

#include <filesystem>
#include <string>

namespace kivo_test {

class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  const std::filesystem::path &path() const { return path_; }
  // Writes a file below the folder (creating its parent folders) and returns its full path.
  std::filesystem::path write(const std::string &relative, const std::string &content) const;

private:
  std::filesystem::path path_;
};

// The text of a whole file; empty when it cannot be read.
std::string readFile(const std::filesystem::path &path);

} // namespace kivo_test
