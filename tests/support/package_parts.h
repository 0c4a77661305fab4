// Two written documents compared part by part: each package's parts by name, the save time taken
// out of its core properties, or the whole file as one part when it is no package.
#pragma once

#include "host/word/docx/docx_error.h"
#include "host/word/docx/zip_archive.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace kivo_test {

// The parts of the document whose file held the bytes, read from a copy of them.
inline std::map<std::string, std::string> packageParts(const std::string &name,
                                                       const std::string &bytes) {
  const TempDir scratch;
  const std::filesystem::path copy = scratch.write("package", bytes);
  std::map<std::string, std::string> parts;
  try {
    for (host::word::docx::ZipEntry &entry : host::word::docx::readZipEntries(copy))
      parts.emplace(entry.name, std::move(entry.data));
  } catch (const host::word::docx::DocxError &) {
    parts.clear();
    parts.emplace(name, bytes);
    return parts;
  }
  if (const auto core = parts.find("docProps/core.xml"); core != parts.end()) {
    static const std::regex saveTime("<dcterms:modified[^>]*>[^<]*</dcterms:modified>");
    core->second = std::regex_replace(core->second, saveTime, "");
  }
  return parts;
}

// Where two texts first differ, with a little of each around it.
inline std::string firstDifference(const std::string &one, const std::string &two) {
  const std::size_t common = std::min(one.size(), two.size());
  const auto at = static_cast<std::size_t>(
      std::mismatch(one.begin(), one.begin() + static_cast<std::ptrdiff_t>(common), two.begin())
          .first -
      one.begin());
  const std::size_t from = at < 80 ? 0 : at - 80;
  return "at byte " + std::to_string(at) + "\n  first:  " + one.substr(from, 240) +
         "\n  second: " + two.substr(from, 240);
}

// One line for each part that only one of two documents' files has or that the two hold
// differently; empty when they are the same.
inline std::vector<std::string> partDifferences(const std::string &name,
                                                const std::string &firstBytes,
                                                const std::string &secondBytes) {
  const auto one = packageParts(name, firstBytes);
  const auto two = packageParts(name, secondBytes);
  std::vector<std::string> lines;
  for (const auto &[part, data] : one) {
    const auto other = two.find(part);
    if (other == two.end())
      lines.push_back(part + " is only in the first");
    else if (data != other->second)
      lines.push_back(part + " differs " + firstDifference(data, other->second));
  }
  for (const auto &[part, data] : two)
    if (!one.contains(part))
      lines.push_back(part + " is only in the second");
  return lines;
}

} // namespace kivo_test
