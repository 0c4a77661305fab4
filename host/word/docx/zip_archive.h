// The zip layer of a package: a directory checked before anything is inflated, entries inflated
// into memory as their data arrives under the package limits, and a package written in one piece
// beside its target and renamed over it.
#pragma once

#include "host/word/docx/memory_budget.h"
#include "host/word/docx/package_limits.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace host::word::docx {

struct ZipEntry {
  std::string name;
  std::string data;
};

// The bytes of an entry made when the zip step reaches it: `pieces` in order, each a view of a
// string of `owned` or of bytes held elsewhere for as long as the package is written.
struct ZipBytes {
  std::vector<std::string> owned;
  std::vector<std::string_view> pieces;
};
// Bytes in one piece that the entry owns.
ZipBytes ownedBytes(std::string bytes);

// An entry to write whose bytes are not held by it: `data` views bytes held elsewhere or, when
// `make` is set, `make` gives them when the zip step reaches the entry and what it made is
// dropped once deflated, so that of a package's XML one part at a time is in memory as text.
struct ZipPart {
  std::string name;
  std::string_view data;
  std::function<ZipBytes()> make;
};

class ZipReader {
public:
  struct Entry {
    std::string name;
    std::uint64_t size = 0; // uncompressed, as the directory says
    std::uint64_t index = 0;
  };

  // Opens the zip at `path` and checks its directory. Throws DocxError naming the file when it
  // is not a zip or is damaged, names an entry twice (or twice but for case), names a path
  // outside the package, or breaks `limits` (its parts' sizes alone telling that opening it
  // would take more memory than allowed).
  ZipReader(const std::filesystem::path &path, const PackageLimits &limits);
  ~ZipReader();
  ZipReader(const ZipReader &) = delete;
  ZipReader &operator=(const ZipReader &) = delete;

  // The file entries in archive order (folder entries are dropped).
  const std::vector<Entry> &entries() const { return entries_; }

  // Inflates `entry`, counting each piece against `budget` before it is stored. Throws
  // DocxError when the data is corrupt or its size is not the one the directory gives.
  std::string read(const Entry &entry, MemoryBudget &budget) const;

private:
  struct Closer {
    void operator()(zip *archive) const;
  };
  std::string file_;
  std::unique_ptr<zip, Closer> archive_;
  std::vector<Entry> entries_;
};

// Every file entry of the zip at `path`, read under `limits` (memory included).
std::vector<ZipEntry> readZipEntries(const std::filesystem::path &path,
                                     const PackageLimits &limits = {});

// Writes `entries` in order, deflated at `level` (1..6), to a temporary file beside `path`,
// flushes it and renames it over `path`, so that a failed write, or a crash, leaves the
// previous file as it was. Parts that deflate beyond the ratio a reader allows under `limits` are
// stored, so that they read back. The reader's bounds on size and memory are not applied: they
// guard against documents from outside, and what is written here was made by the system itself.
void writeZipEntries(const std::filesystem::path &path, const std::vector<ZipEntry> &entries,
                     int level = 6, const PackageLimits &limits = {});
void writeZipEntries(const std::filesystem::path &path, const std::vector<ZipPart> &entries,
                     int level = 6, const PackageLimits &limits = {});

} // namespace host::word::docx
