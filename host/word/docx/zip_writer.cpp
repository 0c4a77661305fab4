#include "host/word/docx/zip_writer.h"

#include "host/win32/atomic_file.h"
#include "host/word/docx/docx_error.h"
#include "host/word/docx/package_weight.h"
#include "host/word/docx/zip_archive.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <unistd.h>

namespace host::word::docx {

namespace {

// Why the package could not be written; a save stops at the first.
struct WriteProblem {
  std::string text;
};

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kZip64EndOfDirectory = 0x06064b50;
constexpr std::uint32_t kZip64Locator = 0x07064b50;
constexpr std::uint16_t kStored = 0, kDeflated = 8;
// Past these the fields move to the zip64 extra field and records.
constexpr std::uint64_t kMax32 = 0xffffffff;
constexpr std::uint64_t kMax16 = 0xffff;
// Unix, zip format 6.3; entries readable as files with mode 0666.
constexpr std::uint16_t kMadeBy = (3 << 8) | 63;
constexpr std::uint32_t kFileAttributes = 0100666u << 16;
constexpr std::uint16_t kUtf8Name = 1 << 11;
// 1980-01-01 00:00:00 in the zip format's date and time fields: parts carry the format's
// earliest date, as Word writes them, so one document saved twice gives the same bytes.
constexpr std::uint16_t kPartDate = (0 << 9) | (1 << 5) | 1;
constexpr std::uint16_t kPartTime = 0;

class LittleEndian {
public:
  LittleEndian &u16(std::uint64_t value) { return put(value, 2); }
  LittleEndian &u32(std::uint64_t value) { return put(value, 4); }
  LittleEndian &u64(std::uint64_t value) { return put(value, 8); }
  LittleEndian &text(std::string_view value) {
    bytes_.append(value);
    return *this;
  }
  const std::string &bytes() const { return bytes_; }

private:
  LittleEndian &put(std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i)
      bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    return *this;
  }
  std::string bytes_;
};

// Writes to the file through a buffer, counting where it is.
class FileOut {
public:
  explicit FileOut(int fd) : fd_(fd) { buffer_.reserve(kBuffer); }
  void write(std::string_view bytes) {
    offset_ += bytes.size();
    if (buffer_.size() + bytes.size() > kBuffer)
      flush();
    if (bytes.size() >= kBuffer)
      writeAll(bytes);
    else
      buffer_.append(bytes);
  }
  void flush() {
    writeAll(buffer_);
    buffer_.clear();
  }
  std::uint64_t offset() const { return offset_; }

private:
  static constexpr std::size_t kBuffer = std::size_t{1} << 20;
  void writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR)
        continue;
      if (written < 0)
        throw WriteProblem{std::string("cannot write the package (") + std::strerror(errno) + ")"};
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }
  int fd_;
  std::string buffer_;
  std::uint64_t offset_ = 0;
};

struct DirectoryEntry {
  std::string name;
  std::uint16_t flags = 0, method = kDeflated;
  std::uint32_t crc = 0;
  std::uint64_t size = 0, deflated = 0, offset = 0;
};

bool asciiOnly(std::string_view name) {
  for (const char c : name)
    if (static_cast<unsigned char>(c) >= 0x80)
      return false;
  return true;
}

// An entry's data deflated, in stretches: the made pieces around the text held deflated.
struct EntryData {
  std::vector<DeflatedText> own;
  std::vector<const DeflatedText *> stretches;
  std::uint32_t crc = 0;
  std::uint64_t size = 0, deflated = kFinalDeflateBlock.size();
};

DeflatedText deflatePieces(const std::vector<std::string_view> &pieces, std::size_t from,
                           std::size_t to, int level) {
  TextDeflater deflater(level);
  for (std::size_t i = from; i < to; ++i)
    deflater.append(pieces[i]);
  return deflater.finish();
}

// Held text deflated at another level than the save's is deflated again.
DeflatedText atLevel(const DeflatedText &held, int level) {
  TextDeflater deflater(level);
  inflateText(held, [&](std::string_view text) { deflater.append(text); });
  return deflater.finish();
}

EntryData deflateEntry(const ZipBytes &bytes, int level) {
  EntryData data;
  const std::size_t split = bytes.deflated ? bytes.deflatedBefore : bytes.pieces.size();
  // Reserved first: the stretches point into it.
  data.own.reserve(3);
  data.own.push_back(deflatePieces(bytes.pieces, 0, split, level));
  data.stretches.push_back(&data.own.back());
  if (bytes.deflated) {
    if (bytes.deflated->level == level) {
      data.stretches.push_back(bytes.deflated);
    } else {
      data.own.push_back(atLevel(*bytes.deflated, level));
      data.stretches.push_back(&data.own.back());
    }
    data.own.push_back(deflatePieces(bytes.pieces, split, bytes.pieces.size(), level));
    data.stretches.push_back(&data.own.back());
  }
  for (const DeflatedText *stretch : data.stretches) {
    data.crc = static_cast<std::uint32_t>(
        crc32_combine(data.crc, stretch->crc, static_cast<z_off_t>(stretch->size)));
    data.size += stretch->size;
    data.deflated += stretch->deflated;
  }
  return data;
}

// The fields the local and the central header share, from the version needed to the CRC.
void putSharedFields(LittleEndian &header, const DirectoryEntry &entry, bool zip64) {
  header.u16(zip64 ? 45 : 20)
      .u16(entry.flags)
      .u16(entry.method)
      .u16(kPartTime)
      .u16(kPartDate)
      .u32(entry.crc);
}

void writeLocalHeader(FileOut &out, const DirectoryEntry &entry) {
  const bool zip64 = entry.size >= kMax32 || entry.deflated >= kMax32;
  LittleEndian header;
  header.u32(kLocalHeader);
  putSharedFields(header, entry, zip64);
  header.u32(zip64 ? kMax32 : entry.deflated)
      .u32(zip64 ? kMax32 : entry.size)
      .u16(entry.name.size())
      .u16(zip64 ? 20 : 0)
      .text(entry.name);
  if (zip64)
    header.u16(1).u16(16).u64(entry.size).u64(entry.deflated);
  out.write(header.bytes());
}

// Writes one entry's header and data, and says what the directory holds of it.
DirectoryEntry writeEntry(FileOut &out, const std::string &name, const ZipBytes &bytes, int level,
                          const PackageLimits &limits) {
  DirectoryEntry entry;
  entry.name = name;
  entry.flags = asciiOnly(name) ? 0 : kUtf8Name;
  entry.offset = out.offset();
  EntryData data = deflateEntry(bytes, level);
  entry.crc = data.crc;
  entry.size = data.size;
  // Data so repetitive that it deflates beyond the ratio a reader allows looks like a zip bomb:
  // it is stored instead, so that it reads back.
  const bool store = data.size > 0 && data.size / limits.maxCompressionRatio >=
                                          std::max<std::uint64_t>(data.deflated, 1);
  entry.method = store ? kStored : kDeflated;
  entry.deflated = store ? data.size : data.deflated;
  writeLocalHeader(out, entry);
  if (!store) {
    for (const DeflatedText *stretch : data.stretches)
      for (const std::string &block : stretch->blocks)
        out.write(block);
    out.write(kFinalDeflateBlock);
    return entry;
  }
  const std::size_t split = bytes.deflated ? bytes.deflatedBefore : bytes.pieces.size();
  for (std::size_t i = 0; i < split; ++i)
    out.write(bytes.pieces[i]);
  if (bytes.deflated)
    inflateText(*bytes.deflated, [&](std::string_view text) { out.write(text); });
  for (std::size_t i = split; i < bytes.pieces.size(); ++i)
    out.write(bytes.pieces[i]);
  return entry;
}

void writeDirectory(FileOut &out, const std::vector<DirectoryEntry> &entries) {
  const std::uint64_t start = out.offset();
  for (const DirectoryEntry &entry : entries) {
    LittleEndian extra;
    if (entry.size >= kMax32)
      extra.u64(entry.size);
    if (entry.deflated >= kMax32)
      extra.u64(entry.deflated);
    if (entry.offset >= kMax32)
      extra.u64(entry.offset);
    const bool zip64 = !extra.bytes().empty();
    LittleEndian header;
    header.u32(kCentralHeader).u16(kMadeBy);
    putSharedFields(header, entry, zip64);
    header.u32(std::min(entry.deflated, kMax32))
        .u32(std::min(entry.size, kMax32))
        .u16(entry.name.size())
        .u16(zip64 ? extra.bytes().size() + 4 : 0)
        .u16(0) // comment
        .u16(0) // disk
        .u16(0) // internal attributes
        .u32(kFileAttributes)
        .u32(std::min(entry.offset, kMax32))
        .text(entry.name);
    if (zip64)
      header.u16(1).u16(extra.bytes().size()).text(extra.bytes());
    out.write(header.bytes());
  }
  const std::uint64_t size = out.offset() - start;
  const std::uint64_t count = entries.size();
  LittleEndian end;
  if (count >= kMax16 || size >= kMax32 || start >= kMax32) {
    const std::uint64_t record = out.offset();
    end.u32(kZip64EndOfDirectory)
        .u64(44)
        .u16(kMadeBy)
        .u16(45)
        .u32(0)
        .u32(0)
        .u64(count)
        .u64(count)
        .u64(size)
        .u64(start);
    end.u32(kZip64Locator).u32(0).u64(record).u32(1);
  }
  end.u32(kEndOfDirectory)
      .u16(0)
      .u16(0)
      .u16(std::min(count, kMax16))
      .u16(std::min(count, kMax16))
      .u32(std::min(size, kMax32))
      .u32(std::min(start, kMax32))
      .u16(0);
  out.write(end.bytes());
}

// The entries to write: one named again replaces the earlier one in its place.
std::vector<const ZipPart *> lastOfEachName(const std::vector<ZipPart> &entries) {
  std::vector<const ZipPart *> kept;
  std::map<std::string_view, std::size_t> at;
  for (const ZipPart &entry : entries) {
    auto [found, added] = at.try_emplace(entry.name, kept.size());
    if (added)
      kept.push_back(&entry);
    else
      kept[found->second] = &entry;
  }
  return kept;
}

// What was written opens again only within the reader's bounds on size and memory: a document
// past its size is never saved, nor one past its memory that Kivo must open again; the file under
// its name then stays as it was. One past its memory that need not be opened again is written,
// and the warning that Kivo could not open it comes back.
std::string checkOpensAgain(const std::vector<DirectoryEntry> &directory, const std::string &file,
                            const PackageLimits &limits, Reopening reopening) {
  PackageWeight weight;
  for (const DirectoryEntry &entry : directory)
    weight.add(entry.name, entry.size);
  const std::string bytes = std::to_string(weight.total()) + " bytes";
  const std::string refused =
      "not saved, since it could not be opened again: its parts would hold " + bytes;
  if (weight.passesTotal(limits))
    throw DocxTooLargeError(file, refused + ", more than the " +
                                      sizeText(limits.maxTotalUncompressed) +
                                      " a document may hold");
  if (!weight.passesMemory(limits))
    return {};
  const std::string beyondMemory =
      ", " + std::to_string(weight.xml()) + " of them XML (" + weight.heaviest() + " " +
      std::to_string(weight.heaviestSize()) + "), where a document opens within the " +
      sizeText(limits.maxMemory) + " of memory it may use only with at most " +
      std::to_string(weight.xmlThatFits(limits)) + " bytes of XML";
  if (reopening == Reopening::Required)
    throw DocxTooLargeError(file, refused + beyondMemory);
  return "written, but Kivo could not open it again: its parts hold " + bytes + beyondMemory +
         "; other word processors open it, but no run in place, studio or document process of "
         "Kivo's can";
}

std::function<void(const std::filesystem::path &)> &writtenPackageHold() {
  static std::function<void(const std::filesystem::path &)> hold;
  return hold;
}

std::string writePackage(int fd, const std::string &file, const std::vector<ZipPart> &entries,
                         int level, const PackageLimits &limits, Reopening reopening) {
  FileOut out(fd);
  std::vector<DirectoryEntry> directory;
  for (const ZipPart *entry : lastOfEachName(entries)) {
    // What is made is dropped once written.
    const ZipBytes bytes = entry->make ? entry->make() : ZipBytes{{}, {entry->data}, nullptr, 0};
    directory.push_back(writeEntry(out, entry->name, bytes, level, limits));
  }
  std::string warning = checkOpensAgain(directory, file, limits, reopening);
  writeDirectory(out, directory);
  out.flush();
  checkWrittenZip(fd, file, limits);
  return warning;
}

} // namespace

ZipBytes ownedBytes(std::string bytes) {
  ZipBytes made;
  made.owned.push_back(std::move(bytes));
  made.pieces.push_back(made.owned.back());
  return made;
}

void holdWrittenPackages(std::function<void(const std::filesystem::path &)> hold) {
  writtenPackageHold() = std::move(hold);
}

std::string writeZipEntries(const std::filesystem::path &path, const std::vector<ZipEntry> &entries,
                            int level, const PackageLimits &limits, Reopening reopening) {
  std::vector<ZipPart> views;
  views.reserve(entries.size());
  for (const ZipEntry &entry : entries)
    views.push_back({entry.name, entry.data, {}});
  return writeZipEntries(path, views, level, limits, reopening);
}

std::string writeZipEntries(const std::filesystem::path &path, const std::vector<ZipPart> &entries,
                            int level, const PackageLimits &limits, Reopening reopening) {
  const std::string file = path.string();
  if (level < 1 || level > 6)
    throw DocxError(file, "compression level " + std::to_string(level) + " is outside 1..6");
  // Nothing may leave the writer but its problem: the temporary file is then removed.
  bool tooLarge = false;
  std::string warning;
  const std::optional<std::string> failure =
      host::win32::replaceFileWith(file, [&](int fd) -> std::optional<std::string> {
        try {
          warning = writePackage(fd, file, entries, level, limits, reopening);
          if (writtenPackageHold())
            writtenPackageHold()(path);
        } catch (const DocxTooLargeError &error) {
          tooLarge = true;
          return error.problem();
        } catch (const WriteProblem &problem) {
          return problem.text;
        } catch (const DocxError &error) {
          return error.problem();
        } catch (const std::bad_alloc &) {
          return "cannot write the package (out of memory)";
        } catch (const std::exception &error) {
          return std::string("cannot write the package (") + error.what() + ")";
        }
        return std::nullopt;
      });
  if (failure && tooLarge)
    throw DocxTooLargeError(file, *failure);
  if (failure)
    throw DocxError(file, *failure);
  return warning;
}

} // namespace host::word::docx
