// Reads a whole text file for a line-based parser (the resource library, user scripts), so that
// both report a missing file and a faulty line the same way.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace host::win32 {

// Runs parse(content, error) on the file's bytes. A parser's "line N: reason" becomes
// "PATH:N: reason"; an unreadable file gives "PATH: cannot be read" and an empty result.
template <class Parse>
auto parseTextFile(const std::filesystem::path &path, std::string &error, Parse parse)
    -> decltype(parse(std::string_view(), error)) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path.string() + ": cannot be read";
    return {};
  }
  std::ostringstream content;
  content << in.rdbuf();
  const std::string text = content.str();
  auto result = parse(std::string_view(text), error);
  if (!result && error.starts_with("line "))
    error = path.string() + ":" + error.substr(5);
  return result;
}

} // namespace host::win32
