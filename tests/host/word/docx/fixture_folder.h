// A package kept as a folder of its parts (hand-written XML is easier to read and change than a
// zip): its files as zip entries, "[Content_Types].xml" first.
#pragma once

#include "host/word/docx/zip_archive.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace docx_test {

inline std::vector<host::word::docx::ZipEntry> folderEntries(const std::filesystem::path &root) {
  std::vector<host::word::docx::ZipEntry> entries;
  for (const auto &file : std::filesystem::recursive_directory_iterator(root)) {
    if (!file.is_regular_file())
      continue;
    std::ifstream in(file.path(), std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    entries.push_back({std::filesystem::relative(file.path(), root).generic_string(), data.str()});
  }
  std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
    const bool aLater = a.name != "[Content_Types].xml", bLater = b.name != "[Content_Types].xml";
    return aLater != bLater ? bLater : a.name < b.name;
  });
  return entries;
}

} // namespace docx_test
