#include "host/word/docx/zip_archive.h"

#include "host/win32/atomic_file.h"
#include "host/word/docx/docx_error.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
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
  return "the file is not a Word document (not a zip package)";
}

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

std::string readProblem(const std::string &name, zip_file_t *entry) {
  const int code = zip_error_code_zip(zip_file_get_error(entry));
  if (code == ZIP_ER_ZLIB || code == ZIP_ER_COMPRESSED_DATA)
    return "part " + name + " is damaged: its compressed data is corrupt";
  if (code == ZIP_ER_CRC)
    return "part " + name + " is damaged: its data does not match its checksum";
  if (code == ZIP_ER_INCONS)
    return "part " + name + " is damaged: its data does not match its header";
  return "part " + name + " is damaged (" + zip_file_strerror(entry) + ")";
}

// After an entry gave more data than its header says: corrupt compressed data often inflates
// to garbage before the decompressor notices, so a little more is read to tell the two apart.
std::string oversizeProblem(const std::string &name, zip_file_t *entry) {
  char scratch[1 << 16];
  for (int piece = 0; piece < 16; ++piece) {
    const zip_int64_t got = zip_fread(entry, scratch, sizeof scratch);
    if (got < 0)
      return readProblem(name, entry);
    if (got == 0)
      break;
  }
  return "part " + name + " is damaged: it holds more data than its header says";
}

std::string writeArchiveTo(int fd, zip_source_t *archive) {
  if (zip_source_open(archive) != 0)
    return "cannot read back the package";
  char chunk[1 << 16];
  std::string problem;
  for (;;) {
    const zip_int64_t got = zip_source_read(archive, chunk, sizeof chunk);
    if (got <= 0) {
      if (got < 0)
        problem = "cannot read back the package";
      break;
    }
    for (std::size_t done = 0; done < static_cast<std::size_t>(got);) {
      const ssize_t written = ::write(fd, chunk + done, static_cast<std::size_t>(got) - done);
      if (written < 0 && errno == EINTR)
        continue;
      if (written < 0) {
        problem = std::string("cannot write the package (") + std::strerror(errno) + ")";
        break;
      }
      done += static_cast<std::size_t>(written);
    }
    if (!problem.empty())
      break;
  }
  zip_source_close(archive);
  return problem;
}

// The source of an entry whose bytes are made when libzip first asks for them (its size comes
// before its data) and dropped when it has read them; its size stays known for the stat libzip
// makes after reading. libzip may open it again, which makes the bytes again.
class MadeBytes {
public:
  explicit MadeBytes(const std::function<ZipBytes()> &make) : make_(make) {
    zip_error_init(&error_);
  }
  ~MadeBytes() { zip_error_fini(&error_); }
  MadeBytes(const MadeBytes &) = delete;
  MadeBytes &operator=(const MadeBytes &) = delete;

  static zip_int64_t callback(void *state, void *data, zip_uint64_t length,
                              zip_source_cmd_t command) {
    return static_cast<MadeBytes *>(state)->handle(data, length, command);
  }

private:
  bool make() {
    if (made_)
      return true;
    try {
      bytes_ = make_();
    } catch (const std::bad_alloc &) {
      zip_error_set(&error_, ZIP_ER_MEMORY, 0);
      return false;
    } catch (...) { // nothing may leave through libzip
      zip_error_set(&error_, ZIP_ER_INTERNAL, 0);
      return false;
    }
    zip_uint64_t size = 0;
    for (const std::string_view piece : bytes_.pieces)
      size += piece.size();
    size_ = size;
    made_ = true;
    return true;
  }

  zip_int64_t read(char *data, zip_uint64_t length) {
    zip_uint64_t count = 0;
    while (count < length && piece_ < bytes_.pieces.size()) {
      const std::string_view piece = bytes_.pieces[piece_];
      const zip_uint64_t some = std::min<zip_uint64_t>(length - count, piece.size() - offset_);
      std::memcpy(data + count, piece.data() + offset_, some);
      count += some;
      offset_ += some;
      if (offset_ == piece.size()) {
        ++piece_;
        offset_ = 0;
      }
    }
    return static_cast<zip_int64_t>(count);
  }

  zip_int64_t handle(void *data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
    case ZIP_SOURCE_OPEN:
      piece_ = 0;
      offset_ = 0;
      return make() ? 0 : -1;
    case ZIP_SOURCE_READ:
      return read(static_cast<char *>(data), length);
    case ZIP_SOURCE_CLOSE:
      bytes_ = {};
      made_ = false;
      return 0;
    case ZIP_SOURCE_STAT: {
      auto *stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
      if (!stat || (!size_ && !make()))
        return -1;
      zip_stat_init(stat);
      stat->size = *size_;
      stat->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&error_, data, length);
    case ZIP_SOURCE_FREE:
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
      return -1;
    }
  }

  const std::function<ZipBytes()> &make_;
  ZipBytes bytes_;
  bool made_ = false;
  std::optional<zip_uint64_t> size_;
  std::size_t piece_ = 0;
  zip_uint64_t offset_ = 0;
  zip_error_t error_;
};

// 1980-01-01 00:00:00 in the zip format's date and time fields.
constexpr zip_uint16_t kPartDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kPartTime = 0;

// The package as zip bytes in a libzip buffer source, which the caller frees.
zip_source_t *buildArchive(const std::string &file, const std::vector<ZipPart> &entries, int level,
                           const std::set<std::string> &stored) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t *archive =
      buffer ? zip_open_from_source(buffer, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
  if (!archive) {
    const std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (buffer)
      zip_source_free(buffer);
    throw DocxError(file, "cannot create the package (" + message + ")");
  }
  zip_error_fini(&error);
  zip_source_keep(buffer);
  auto fail = [&](const std::string &problem) {
    zip_discard(archive);
    zip_source_free(buffer);
    throw DocxError(file, problem);
  };
  // libzip reads every source when the archive is closed: the made ones live until then.
  std::vector<std::unique_ptr<MadeBytes>> made;
  for (const ZipPart &entry : entries) {
    zip_source_t *source = nullptr;
    if (entry.make) {
      made.push_back(std::make_unique<MadeBytes>(entry.make));
      source = zip_source_function(archive, MadeBytes::callback, made.back().get());
    } else {
      source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
    }
    const zip_int64_t index = source ? zip_file_add(archive, entry.name.c_str(), source,
                                                    ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                                     : -1;
    if (index < 0) {
      if (source)
        zip_source_free(source);
      fail("cannot add part " + entry.name + " (" + zip_strerror(archive) + ")");
    }
    const bool store = stored.contains(entry.name);
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 store ? 0 : static_cast<zip_uint32_t>(level)) != 0)
      fail("cannot compress part " + entry.name);
    // Parts carry the zip format's earliest date, as Word writes them, so one document saved
    // twice gives the same bytes whatever the clock says.
    if (zip_file_set_dostime(archive, static_cast<zip_uint64_t>(index), kPartTime, kPartDate, 0) !=
        0)
      fail("cannot date part " + entry.name);
  }
  if (zip_close(archive) != 0)
    fail(std::string("cannot write the package (") + zip_strerror(archive) + ")");
  return buffer;
}

bool isXmlName(std::string name) {
  for (char &c : name)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name.ends_with(".xml") || name.ends_with(".rels");
}

// Before anything is inflated: the least the parts will take, by the sizes the directory gives.
// The message names the part that weighs most.
void checkLeastMemory(const std::vector<ZipReader::Entry> &entries, const std::string &file,
                      const PackageLimits &limits) {
  std::uint64_t least = 0, all = 0, heaviest = 0;
  const ZipReader::Entry *largest = nullptr;
  for (const ZipReader::Entry &entry : entries) {
    const std::uint64_t weight = entry.size * (isXmlName(entry.name) ? kLeastMemoryPerXmlByte : 1);
    least += weight;
    all += entry.size;
    if (!largest || weight > heaviest) {
      largest = &entry;
      heaviest = weight;
    }
  }
  if (least > limits.maxMemory)
    throw DocxError(file, "opening it would take more than the " + sizeText(limits.maxMemory) +
                              " of memory a document may use: its parts hold " +
                              std::to_string(all) + " bytes, " + largest->name + " " +
                              std::to_string(largest->size) + " of them");
}

// The file entries of the archive's directory, checked against `limits` as a reader checks
// them. Throws DocxError naming the file.
std::vector<ZipReader::Entry> checkedDirectory(zip_t *archive, const std::string &file,
                                               const PackageLimits &limits) {
  std::vector<ZipReader::Entry> entries;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  std::map<std::string, std::string> byFoldedName;
  std::uint64_t total = 0;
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
    total += stat.size;
    if (total > limits.maxTotalUncompressed)
      throw DocxError(file, "the package is too large: its parts hold more than " +
                                sizeText(limits.maxTotalUncompressed) + " uncompressed");
    if (stat.size > 0 &&
        stat.size / limits.maxCompressionRatio >= std::max<zip_uint64_t>(stat.comp_size, 1))
      throw DocxError(file, "part " + name + " is compressed more than " +
                                std::to_string(limits.maxCompressionRatio) +
                                ":1, refused as a possible zip bomb");
    entries.push_back({name, stat.size, static_cast<std::uint64_t>(i)});
  }
  checkLeastMemory(entries, file, limits);
  return entries;
}

// The parts of the built archive that deflate beyond the ratio a reader allows: their data is
// so repetitive that it looks like a zip bomb, and they are stored instead.
std::set<std::string> partsBeyondRatio(zip_source_t *built, const PackageLimits &limits) {
  std::set<std::string> names;
  zip_source_keep(built);
  zip_t *archive = zip_open_from_source(built, ZIP_RDONLY, nullptr);
  if (!archive) {
    zip_source_free(built);
    return names;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0 && stat.size > 0 &&
        stat.size / limits.maxCompressionRatio >= std::max<zip_uint64_t>(stat.comp_size, 1))
      names.insert(stat.name);
  }
  zip_discard(archive);
  return names;
}

// Refuses to write a package whose directory does not read back. Its size is not held to the
// reader's bounds, which guard against documents from outside: a package we made is written
// whatever it holds, memory being the only limit.
void checkReadable(zip_source_t *built, const std::string &file, const PackageLimits &limits) {
  zip_source_keep(built);
  zip_error_t error;
  zip_error_init(&error);
  zip_t *archive = zip_open_from_source(built, ZIP_RDONLY, &error);
  if (!archive) {
    const std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    zip_source_free(built);
    throw DocxError(file, "cannot read back the package (" + message + ")");
  }
  zip_error_fini(&error);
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

} // namespace

ZipBytes ownedBytes(std::string bytes) {
  ZipBytes made;
  made.owned.push_back(std::move(bytes));
  made.pieces.push_back(made.owned.back());
  return made;
}

void ZipReader::Closer::operator()(zip *archive) const { zip_discard(archive); }

ZipReader::ZipReader(const std::filesystem::path &path, const PackageLimits &limits)
    : file_(path.string()) {
  int code = 0;
  archive_.reset(zip_open(file_.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!archive_)
    throw DocxError(file_, openProblem(path, code));

  entries_ = checkedDirectory(archive_.get(), file_, limits);
}

ZipReader::~ZipReader() = default;

std::string ZipReader::read(const Entry &entry, MemoryBudget &budget) const {
  std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive_.get(), entry.index, 0));
  if (!file)
    throw DocxError(file_, "part " + entry.name + " cannot be read (" +
                               zip_strerror(archive_.get()) + ")");
  // The directory's sizes were checked against the limits when the package was opened, so the
  // stated size is charged once and the buffer reserved at it, up to a bound past which it grows
  // with the data: a header may lie, and memory the data never fills is not taken for it.
  // Reading goes on to the end, to catch an entry that holds more.
  if (!budget.tryCharge(entry.size))
    budget.refuse("part " + entry.name);
  constexpr std::uint64_t kReservedAtMost = std::uint64_t{32} << 20;
  std::string data;
  data.reserve(std::min(entry.size, kReservedAtMost));
  char piece[1 << 16];
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), piece, sizeof piece);
    if (got < 0)
      throw DocxError(file_, readProblem(entry.name, file.get()));
    if (got == 0)
      break;
    if (data.size() + static_cast<std::uint64_t>(got) > entry.size)
      throw DocxError(file_, oversizeProblem(entry.name, file.get()));
    data.append(piece, static_cast<std::size_t>(got));
  }
  if (data.size() != entry.size)
    throw DocxError(file_, "part " + entry.name + " is damaged: it holds " +
                               std::to_string(data.size()) + " bytes where its header says " +
                               std::to_string(entry.size));
  return data;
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

void writeZipEntries(const std::filesystem::path &path, const std::vector<ZipEntry> &entries,
                     int level, const PackageLimits &limits) {
  std::vector<ZipPart> views;
  views.reserve(entries.size());
  for (const ZipEntry &entry : entries)
    views.push_back({entry.name, entry.data, {}});
  writeZipEntries(path, views, level, limits);
}

void writeZipEntries(const std::filesystem::path &path, const std::vector<ZipPart> &entries,
                     int level, const PackageLimits &limits) {
  const std::string file = path.string();
  if (level < 1 || level > 6)
    throw DocxError(file, "compression level " + std::to_string(level) + " is outside 1..6");
  std::unique_ptr<zip_source_t, SourceFreer> archive(buildArchive(file, entries, level, {}));
  if (std::set<std::string> stored = partsBeyondRatio(archive.get(), limits); !stored.empty())
    archive.reset(buildArchive(file, entries, level, stored));
  checkReadable(archive.get(), file, limits);
  const std::optional<std::string> failure =
      host::win32::replaceFileWith(file, [&](int fd) -> std::optional<std::string> {
        std::string problem = writeArchiveTo(fd, archive.get());
        return problem.empty() ? std::nullopt : std::optional(problem);
      });
  if (failure)
    throw DocxError(file, *failure);
}

} // namespace host::word::docx
