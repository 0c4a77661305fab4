// The zip layer of a package: every entry read into memory under the package limits, and a
// package written in one piece beside its target and renamed over it.
#pragma once

#include "host/word/docx/package_limits.h"

#include <filesystem>
#include <string>
#include <vector>

namespace host::word::docx {

struct ZipEntry {
  std::string name;
  std::string data;
};

// The file entries of the zip at `path` in archive order (folder entries are dropped). Throws
// DocxError naming the file when it is not a zip, is damaged, or breaks `limits`.
std::vector<ZipEntry> readZipEntries(const std::filesystem::path &path,
                                     const PackageLimits &limits = {});

// Writes `entries` in order, deflated at `level` (1..6), to a temporary file beside `path`, then
// renames it over `path`, so that a failed write leaves the previous file as it was.
void writeZipEntries(const std::filesystem::path &path, const std::vector<ZipEntry> &entries,
                     int level = 6);

} // namespace host::word::docx
