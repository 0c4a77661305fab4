// Picture files named by a document or by data: only a regular file is read (a pipe would block
// the reader, a device such as /dev/zero would never end), and never more of it than a package
// may hold, since a larger picture gives a document that cannot be opened again.
#pragma once

#include "host/word/docx/package_limits.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host::word {

inline constexpr std::uint64_t kMaxPictureFileBytes = docx::PackageLimits{}.maxTotalUncompressed;

struct PictureFileRead {
  std::vector<std::uint8_t> bytes;
  // Why nothing was read, naming the file ("" when the bytes were read).
  std::string problem;
};

// The whole file, when it is a regular file (also behind a link) of at most `limit` bytes.
PictureFileRead readPictureFile(const std::string &path,
                                std::uint64_t limit = kMaxPictureFileBytes);
// At most the first `count` bytes of a regular file, enough for a picture's header.
PictureFileRead readPictureFileStart(const std::string &path, std::size_t count);

} // namespace host::word
