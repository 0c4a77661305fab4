// The writing side of the zip layer: a package written straight into a temporary file beside
// its target, a part at a time, and renamed over it once it reads back.
#pragma once

#include "host/word/docx/deflated_text.h"
#include "host/word/docx/package_limits.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host::word::docx {

struct ZipEntry {
  std::string name;
  std::string data;
};

// The bytes of an entry made when the zip step reaches it: `pieces` in order, each a view of a
// string of `owned` or of bytes held elsewhere for as long as the package is written, and, when
// `deflated` is set, text deflated before, which goes in before pieces[deflatedBefore].
struct ZipBytes {
  std::vector<std::string> owned;
  std::vector<std::string_view> pieces;
  const DeflatedText *deflated = nullptr;
  std::size_t deflatedBefore = 0;
};
// Bytes in one piece that the entry owns.
ZipBytes ownedBytes(std::string bytes);

// An entry to write whose bytes are not held by it: `data` views bytes held elsewhere or, when
// `make` is set, `make` gives them when the zip step reaches the entry and what it made is
// dropped once written, so that of a package's XML one part at a time is in memory as text.
struct ZipPart {
  std::string name;
  std::string_view data;
  std::function<ZipBytes()> make;
};

// Writes `entries` in order, deflated at `level` (1..6), to a temporary file beside `path`,
// flushes it and renames it over `path`, so that a failed write, or a crash, leaves the
// previous file as it was; an entry named again replaces the earlier one in its place. Parts
// that deflate beyond the ratio a reader allows under `limits` are stored, so that they read
// back. A package the reader would refuse under `limits` for its size is not saved, nor one it
// would refuse for the memory opening it takes where `reopening` is Required: DocxTooLargeError
// says so. Throws DocxError naming the file. Answers the warning, in words, that a package
// written past that memory could not be opened again; empty when it can.
std::string writeZipEntries(const std::filesystem::path &path, const std::vector<ZipEntry> &entries,
                            int level = 6, const PackageLimits &limits = {},
                            Reopening reopening = Reopening::Required);
std::string writeZipEntries(const std::filesystem::path &path, const std::vector<ZipPart> &entries,
                            int level = 6, const PackageLimits &limits = {},
                            Reopening reopening = Reopening::Required);

// A test holds a save where a signal finds its work half done: `hold` runs with the package's
// path once the package is written whole to its temporary file, before that file takes the
// package's name. Empty, nothing holds.
void holdWrittenPackages(std::function<void(const std::filesystem::path &)> hold);

} // namespace host::word::docx
