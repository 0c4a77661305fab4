// The size of a saved document, as the benchmarks print it: its package parts uncompressed, as
// its zip's directory gives them, the zip file itself, and the part that weighs most.
#pragma once

#include "host/word/docx/docx_error.h"
#include "host/word/docx/package_limits.h"
#include "host/word/docx/zip_archive.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace kivo_bench {

struct PackageSize {
  std::uint64_t parts = 0;
  std::uint64_t zip = 0;
  std::string largestPart;
  std::uint64_t largestPartBytes = 0;
};

// None when the file is missing or not a zip. Only the directory is read, whatever its size:
// the sizes of a document the reader would refuse are what a benchmark wants to show.
inline std::optional<PackageSize> packageSize(const std::filesystem::path &path) {
  host::word::docx::PackageLimits unbounded;
  unbounded.maxTotalUncompressed = std::numeric_limits<std::uint64_t>::max();
  unbounded.maxCompressionRatio = std::numeric_limits<std::uint64_t>::max();
  unbounded.maxMemory = std::numeric_limits<std::uint64_t>::max();
  std::error_code error;
  const std::uintmax_t zipBytes = std::filesystem::file_size(path, error);
  if (error)
    return std::nullopt;
  try {
    const host::word::docx::ZipReader reader(path, unbounded);
    PackageSize size;
    size.zip = zipBytes;
    for (const host::word::docx::ZipReader::Entry &entry : reader.entries()) {
      size.parts += entry.size;
      if (entry.size > size.largestPartBytes) {
        size.largestPart = entry.name;
        size.largestPartBytes = entry.size;
      }
    }
    return size;
  } catch (const host::word::docx::DocxError &) {
    return std::nullopt;
  }
}

} // namespace kivo_bench
