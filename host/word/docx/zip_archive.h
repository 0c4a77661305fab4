// The reading side of the zip layer of a package: a directory checked before anything is
// inflated, and entries inflated into memory as their data arrives under the package limits.
#pragma once

#include "host/word/docx/deflated_text.h"
#include "host/word/docx/memory_budget.h"
#include "host/word/docx/package_limits.h"
#include "host/word/docx/zip_writer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace host::word::docx {

// What to do with a file that is not a Word document: "save it as a Word document (.docx), as
// soffice ... does".
[[nodiscard]] std::string saveAsWordDocument(const std::string &fileName);

class ZipReader {
public:
  struct Entry {
    std::string name;
    std::uint64_t size = 0; // uncompressed, as the directory says
    std::uint64_t index = 0;
    std::uint64_t compressedSize = 0;
    bool deflated = false; // stored deflated, not as it is
    std::uint32_t crc = 0;
  };

  // Opens the zip at `path` and checks its directory. Throws DocxError naming the file (as
  // `name` when given) when it is not a zip or is damaged, names an entry twice (or twice but
  // for case), names a path outside the package, or breaks `limits` (its parts' sizes alone
  // telling that opening it would take more memory than allowed).
  ZipReader(const std::filesystem::path &path, const PackageLimits &limits,
            const std::string &name = {});
  ~ZipReader();
  ZipReader(const ZipReader &) = delete;
  ZipReader &operator=(const ZipReader &) = delete;

  // The file entries in archive order (folder entries are dropped).
  const std::vector<Entry> &entries() const { return entries_; }

  // Inflates `entry`, counting each piece against `budget` before it is stored. Throws
  // DocxError when the data is corrupt or its size is not the one the directory gives.
  std::string read(const Entry &entry, MemoryBudget &budget) const;
  // The data of a deflated `entry` as it lies in the file, with its size and checksum from the
  // directory; nothing for an entry stored as it is.
  std::optional<DeflatedText> readDeflated(const Entry &entry) const;

private:
  struct Closer {
    void operator()(zip *archive) const;
  };
  std::string file_;
  std::unique_ptr<zip, Closer> archive_;
  std::vector<Entry> entries_;
};

// Inflates `held`, the data of the part `name` as the file `file` holds it (from readDeflated),
// giving `take` its text a piece at a time while it returns true. Run to the end, the text is
// checked as read() checks an entry's, against the size and checksum the directory gave; returns
// whether it was. Throws DocxError naming the file and the part when it is damaged.
bool inflateHeldPart(const DeflatedText &held, const std::string &file, const std::string &name,
                     const std::function<bool(std::string_view)> &take);
// The text of `held` inflated and checked as above.
std::string inflatedHeldPart(const DeflatedText &held, const std::string &file,
                             const std::string &name);

// Every file entry of the zip at `path`, read under `limits` (memory included).
std::vector<ZipEntry> readZipEntries(const std::filesystem::path &path,
                                     const PackageLimits &limits = {});

// Checks that the zip just written to `fd` reads back: its directory as a reader checks it, but
// for the bounds on size and memory, which the writer weighed as it wrote. Throws DocxError
// naming `file`.
void checkWrittenZip(int fd, const std::string &file, const PackageLimits &limits);

} // namespace host::word::docx
