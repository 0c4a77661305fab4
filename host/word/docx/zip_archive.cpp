#include "host/word/docx/zip_archive.h"

#include "host/word/docx/docx_error.h"
#include "host/word/docx/package_weight.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <unistd.h>

namespace host::word::docx {

namespace {

struct ZipFileCloser {
  void operator()(zip_file_t *file) const { zip_fclose(file); }
};
struct SourceFreer {
  void operator()(zip_source_t *source) const { zip_source_free(source); }
};

std::string libzipMessage(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// libzip refuses a directory that names an entry twice without saying which; opened without
// its consistency checks, it lists them.
std::string repeatedName(const std::string &file) {
  zip_t *archive = zip_open(file.c_str(), ZIP_RDONLY, nullptr);
  if (!archive)
    return {};
  std::set<std::string> seen;
  std::string repeated;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0) && repeated.empty(); ++i)
    if (const char *name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        name && !seen.insert(name).second)
      repeated = name;
  zip_discard(archive);
  return repeated;
}

// libzip says "Not a zip archive" both for other files and for a zip cut short; the first bytes
// tell them apart, which is what a user needs to know.
std::string openProblem(const std::filesystem::path &path, int code) {
  if (code == ZIP_ER_NOENT)
    return "the file does not exist";
  if (code == ZIP_ER_OPEN || code == ZIP_ER_READ)
    return std::string("the file cannot be read (") + libzipMessage(code) + ")";
  if (code == ZIP_ER_EXISTS) {
    const std::string name = repeatedName(path.string());
    return name.empty() ? "the package names one entry twice"
                        : "the package holds two entries named " + name;
  }
  char magic[4] = {};
  std::ifstream in(path, std::ios::binary);
  in.read(magic, sizeof magic);
  if (in.gcount() == 4 && std::memcmp(magic, "PK\3\4", 4) == 0)
    return "the file is truncated or damaged (" + libzipMessage(code) + ")";
  if (in.gcount() == 0)
    return "the file is empty, not a Word document";
  return "the file is not a Word document (not a zip package): " +
         saveAsWordDocument(path.filename().string());
}

} // namespace

std::string saveAsWordDocument(const std::string &fileName) {
  return "save it as a Word document (.docx), as soffice --headless --convert-to docx " + fileName +
         " does";
}

namespace {

// Why an entry name cannot stand for a part of the package (saving would write it back into
// other files, and tools that unpack them would write outside their folder), or "".
std::string nameProblem(std::string_view name) {
  if (name.starts_with('/') || name.starts_with('\\') ||
      (name.size() > 1 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':'))
    return "is an absolute path";
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
    const std::string_view segment = name.substr(start, end - start);
    if (segment == "." || segment == "..")
      return "leads outside the package";
    start = end + 1;
  }
  return {};
}

std::string foldedCase(std::string name) {
  for (char &c : name)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::string damaged(const std::string &name, std::string_view how) {
  return "part " + name + " is damaged: " + std::string(how);
}

constexpr std::string_view kCorrupt = "its compressed data is corrupt";
constexpr std::string_view kBadChecksum = "its data does not match its checksum";
constexpr std::string_view kOversize = "it holds more data than its header says";

std::string sizeProblem(const std::string &name, std::uint64_t held, std::uint64_t stated) {
  return damaged(name, "it holds " + std::to_string(held) + " bytes where its header says " +
                           std::to_string(stated));
}

std::string readProblem(const std::string &name, zip_file_t *entry) {
  const int code = zip_error_code_zip(zip_file_get_error(entry));
  if (code == ZIP_ER_ZLIB || code == ZIP_ER_COMPRESSED_DATA)
    return damaged(name, kCorrupt);
  if (code == ZIP_ER_CRC)
    return damaged(name, kBadChecksum);
  if (code == ZIP_ER_INCONS)
    return damaged(name, "its data does not match its header");
  return "part " + name + " is damaged (" + zip_file_strerror(entry) + ")";
}

// Corrupt compressed data often inflates to garbage before the decompressor notices: after an
// entry gave more data than its header says, this much more is inflated to tell the two apart.
constexpr std::size_t kOversizeRead = std::size_t{1} << 20;

std::string oversizeProblem(const std::string &name, zip_file_t *entry) {
  char scratch[1 << 16];
  for (std::size_t read = 0; read < kOversizeRead; read += sizeof scratch) {
    const zip_int64_t got = zip_fread(entry, scratch, sizeof scratch);
    if (got < 0)
      return readProblem(name, entry);
    if (got == 0)
      break;
  }
  return damaged(name, kOversize);
}

// Before anything is inflated: the least the parts will take, by the sizes the directory gives.
// The message names the part that weighs most.
void checkLeastMemory(const PackageWeight &weight, const std::string &file,
                      const PackageLimits &limits) {
  if (weight.passesMemory(limits))
    throw DocxError(file, "opening it would take more than the " + sizeText(limits.maxMemory) +
                              " of memory a document may use: its parts hold " +
                              std::to_string(weight.total()) + " bytes, " + weight.heaviest() +
                              " " + std::to_string(weight.heaviestSize()) + " of them");
}

// The file entries of the archive's directory, checked against `limits` as a reader checks
// them. Throws DocxError naming the file.
std::vector<ZipReader::Entry> checkedDirectory(zip_t *archive, const std::string &file,
                                               const PackageLimits &limits) {
  std::vector<ZipReader::Entry> entries;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  std::map<std::string, std::string> byFoldedName;
  PackageWeight weight;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0)
      throw DocxError(file,
                      std::string("the zip directory is damaged (") + zip_strerror(archive) + ")");
    const std::string name = stat.name;
    if (const std::string problem = nameProblem(name); !problem.empty())
      throw DocxError(file, "the entry name " + name + " " + problem + ", refused");
    if (name.empty() || name.back() == '/')
      continue;
    auto [known, added] = byFoldedName.try_emplace(foldedCase(name), name);
    if (!added)
      throw DocxError(file, known->second == name
                                ? "the package holds two entries named " + name
                                : "the package holds parts whose names differ only in case: " +
                                      known->second + " and " + name);
    weight.add(name, stat.size);
    if (weight.passesTotal(limits))
      throw DocxError(file, "the package is too large: its parts hold more than " +
                                sizeText(limits.maxTotalUncompressed) + " uncompressed");
    if (stat.size > 0 &&
        stat.size / limits.maxCompressionRatio >= std::max<zip_uint64_t>(stat.comp_size, 1))
      throw DocxError(file, "part " + name + " is compressed more than " +
                                std::to_string(limits.maxCompressionRatio) +
                                ":1, refused as a possible zip bomb");
    entries.push_back({name, stat.size, static_cast<std::uint64_t>(i), stat.comp_size,
                       stat.comp_method == ZIP_CM_DEFLATE, stat.crc});
  }
  checkLeastMemory(weight, file, limits);
  return entries;
}

} // namespace

void ZipReader::Closer::operator()(zip *archive) const { zip_discard(archive); }

ZipReader::ZipReader(const std::filesystem::path &path, const PackageLimits &limits,
                     const std::string &name)
    : file_(name.empty() ? path.string() : name) {
  int code = 0;
  archive_.reset(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!archive_)
    throw DocxError(file_, openProblem(path, code));

  entries_ = checkedDirectory(archive_.get(), file_, limits);
}

ZipReader::~ZipReader() = default;

namespace {

// Inflates `entry` of the open `file` a piece at a time into what `room` gives for the bytes
// from `filled` on, at most `want` of them; one byte more is asked for at the end, to catch an
// entry that holds more. Returns the size inflated. Throws DocxError naming `fileName` when the
// data is corrupt or its size is not the one the directory gives.
template <class Room>
std::size_t inflateEntry(zip_file_t *file, const std::string &fileName,
                         const ZipReader::Entry &entry, const Room &room) {
  constexpr std::uint64_t kPiece = std::uint64_t{1} << 20;
  std::size_t filled = 0;
  while (filled < entry.size) {
    const std::size_t want = std::min(kPiece, entry.size - filled);
    const zip_int64_t got = zip_fread(file, room(filled, want), want);
    if (got < 0)
      throw DocxError(fileName, readProblem(entry.name, file));
    filled += static_cast<std::size_t>(got);
    if (got == 0)
      break;
  }
  if (filled == entry.size) {
    char more = 0;
    const zip_int64_t got = zip_fread(file, &more, 1);
    if (got < 0)
      throw DocxError(fileName, readProblem(entry.name, file));
    if (got > 0)
      throw DocxError(fileName, oversizeProblem(entry.name, file));
  }
  if (filled != entry.size)
    throw DocxError(fileName, sizeProblem(entry.name, filled, entry.size));
  return filled;
}

// The entry opened for reading, inflated or, with ZIP_FL_COMPRESSED, as it lies in the file.
std::unique_ptr<zip_file_t, ZipFileCloser> openEntry(zip_t *archive, const std::string &fileName,
                                                     const ZipReader::Entry &entry,
                                                     zip_flags_t flags) {
  std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, entry.index, flags));
  if (!file)
    throw DocxError(fileName,
                    "part " + entry.name + " cannot be read (" + zip_strerror(archive) + ")");
  return file;
}

} // namespace

std::string ZipReader::read(const Entry &entry, MemoryBudget &budget) const {
  const auto file = openEntry(archive_.get(), file_, entry, 0);
  // The directory's sizes were checked against the limits when the package was opened, so the
  // stated size is charged once and the buffer reserved at it, up to a bound past which it grows
  // with the data: a header may lie, and memory the data never fills is not taken for it. Each
  // piece is inflated straight into the part's own memory, taken a piece at a time.
  if (!budget.tryCharge(entry.size))
    budget.refuse("part " + entry.name);
  constexpr std::uint64_t kReservedAtMost = std::uint64_t{32} << 20;
  std::string data;
  data.reserve(std::min(entry.size, kReservedAtMost));
  data.resize(inflateEntry(file.get(), file_, entry, [&](std::size_t filled, std::size_t want) {
    data.resize(filled + want);
    return data.data() + filled;
  }));
  return data;
}

std::optional<DeflatedText> ZipReader::readDeflated(const Entry &entry) const {
  if (!entry.deflated)
    return std::nullopt;
  const auto file = openEntry(archive_.get(), file_, entry, ZIP_FL_COMPRESSED);
  // Read a few kilobytes at a time into room reserved for them all, rather than into room
  // cleared first.
  std::string blocks;
  blocks.reserve(entry.compressedSize);
  char piece[8192];
  while (blocks.size() < entry.compressedSize) {
    const zip_int64_t got =
        zip_fread(file.get(), piece,
                  std::min<std::uint64_t>(sizeof piece, entry.compressedSize - blocks.size()));
    if (got <= 0)
      throw DocxError(file_, readProblem(entry.name, file.get()));
    blocks.append(piece, static_cast<std::size_t>(got));
  }
  DeflatedText text;
  text.crc = entry.crc;
  text.size = entry.size;
  text.deflated = blocks.size();
  text.blocks.push_back(std::move(blocks));
  return text;
}

namespace {

// Inflates `held` into what `into` gives, as inflateTextInto does, giving `take` the text up to
// the size the directory gave while it returns true; past that size, a little more is inflated
// to tell corrupt data from more data than the header says. Run to the end, the text is checked
// against the size and checksum the directory gave. Returns whether it ran to the end.
bool inflateHeldText(const DeflatedText &held, const std::string &file, const std::string &name,
                     const std::function<std::span<char>(std::uint64_t)> &into,
                     const std::function<bool(std::string_view)> &take) {
  std::uint64_t inflated = 0;
  uLong crc = crc32(0, nullptr, 0);
  bool taking = true;
  try {
    inflateTextInto(held, into, [&](std::string_view text) {
      if (inflated < held.size) {
        const std::string_view own = text.substr(0, held.size - inflated);
        crc = crc32_z(crc, reinterpret_cast<const Bytef *>(own.data()), own.size());
        taking = take(own);
      }
      inflated += text.size();
      return taking && inflated <= held.size + kOversizeRead;
    });
  } catch (const std::runtime_error &) {
    throw DocxError(file, damaged(name, kCorrupt));
  }
  if (!taking)
    return false;
  if (inflated > held.size)
    throw DocxError(file, damaged(name, kOversize));
  if (inflated < held.size)
    throw DocxError(file, sizeProblem(name, inflated, held.size));
  if (crc != held.crc)
    throw DocxError(file, damaged(name, kBadChecksum));
  return true;
}

} // namespace

bool inflateHeldPart(const DeflatedText &held, const std::string &file, const std::string &name,
                     const std::function<bool(std::string_view)> &take) {
  char out[1 << 16];
  return inflateHeldText(
      held, file, name, [&](std::uint64_t) { return std::span<char>(out, sizeof out); }, take);
}

std::string inflatedHeldPart(const DeflatedText &held, const std::string &file,
                             const std::string &name) {
  // Inflated straight into the text a piece at a time, as read() does, the room reserved at its
  // size up to a bound: the size is the directory's, which a damaged file may overstate. What
  // comes past it goes to scratch, to be told apart from corrupt data.
  constexpr std::uint64_t kPiece = std::uint64_t{1} << 20;
  constexpr std::uint64_t kReservedAtMost = std::uint64_t{32} << 20;
  std::string text;
  text.reserve(std::min(held.size, kReservedAtMost));
  char scratch[1 << 16];
  inflateHeldText(
      held, file, name,
      [&](std::uint64_t filled) {
        if (filled >= held.size)
          return std::span<char>(scratch, sizeof scratch);
        const std::size_t want = std::min(kPiece, held.size - filled);
        text.resize(filled + want);
        return std::span<char>(text.data() + filled, want);
      },
      [](std::string_view) { return true; });
  text.resize(std::min<std::uint64_t>(text.size(), held.size));
  return text;
}

std::vector<ZipEntry> readZipEntries(const std::filesystem::path &path,
                                     const PackageLimits &limits) {
  ZipReader zip(path, limits);
  MemoryBudget budget(path.string(), limits.maxMemory);
  std::vector<ZipEntry> entries;
  entries.reserve(zip.entries().size());
  for (const ZipReader::Entry &entry : zip.entries())
    entries.push_back({entry.name, zip.read(entry, budget)});
  return entries;
}

void checkWrittenZip(int fd, const std::string &file, const PackageLimits &limits) {
  const int own = ::dup(fd);
  int code = 0;
  zip_t *archive = own < 0 ? nullptr : zip_fdopen(own, ZIP_CHECKCONS, &code);
  if (!archive) {
    if (own >= 0)
      ::close(own);
    throw DocxError(file, "cannot read back the package (" + libzipMessage(code) + ")");
  }
  PackageLimits unbounded = limits;
  unbounded.maxTotalUncompressed = std::numeric_limits<std::uint64_t>::max();
  unbounded.maxMemory = std::numeric_limits<std::uint64_t>::max();
  try {
    checkedDirectory(archive, file, unbounded);
  } catch (const DocxError &refused) {
    zip_discard(archive);
    throw DocxError(file, "not saved, since it could not be opened again: " + refused.problem());
  }
  zip_discard(archive);
}

} // namespace host::word::docx
