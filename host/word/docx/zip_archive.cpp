#include "host/word/docx/zip_archive.h"

#include "host/word/docx/docx_error.h"

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace host::word::docx {

namespace {

struct ZipCloser {
  void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
  void operator()(zip_file_t *file) const { zip_fclose(file); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

std::string libzipMessage(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// libzip says "Not a zip archive" both for other files and for a zip cut short; the first bytes
// tell them apart, which is what a user needs to know.
std::string openProblem(const std::filesystem::path &path, int code) {
  if (code == ZIP_ER_NOENT)
    return "the file does not exist";
  if (code == ZIP_ER_OPEN || code == ZIP_ER_READ)
    return std::string("the file cannot be read (") + libzipMessage(code) + ")";
  char magic[4] = {};
  std::ifstream in(path, std::ios::binary);
  in.read(magic, sizeof magic);
  if (in.gcount() == 4 && std::memcmp(magic, "PK\3\4", 4) == 0)
    return "the file is truncated or damaged (" + libzipMessage(code) + ")";
  if (in.gcount() == 0)
    return "the file is empty, not a Word document";
  return "the file is not a Word document (not a zip package)";
}

std::string readEntry(zip_t *archive, zip_uint64_t index, const zip_stat_t &stat,
                      const std::string &file) {
  std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(archive, index, 0));
  if (!entry)
    throw DocxError(file, "part " + std::string(stat.name) + " cannot be read (" +
                              zip_strerror(archive) + ")");
  std::string data(stat.size, '\0');
  zip_uint64_t filled = 0;
  char probe;
  // Read one byte past the declared size: an entry that inflates to more than its header
  // says is damaged or hostile, and must not grow the buffer.
  for (;;) {
    const bool full = filled == stat.size;
    zip_int64_t got = full ? zip_fread(entry.get(), &probe, 1)
                           : zip_fread(entry.get(), data.data() + filled, stat.size - filled);
    if (got < 0)
      throw DocxError(file, "part " + std::string(stat.name) + " is damaged (" +
                                zip_file_strerror(entry.get()) + ")");
    if (got == 0)
      break;
    if (full)
      throw DocxError(file, "part " + std::string(stat.name) + " is larger than its header says");
    filled += static_cast<zip_uint64_t>(got);
  }
  if (filled != stat.size)
    throw DocxError(file, "part " + std::string(stat.name) + " is shorter than its header says");
  return data;
}

// The temporary file is private to us; the saved document gets the permissions of the file it
// replaces, or those a new file would get.
void keepPermissions(const std::string &temp, const std::filesystem::path &target) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  fs::perms perms = fs::status(target, ignored).permissions();
  if (perms == fs::perms::unknown) {
    const mode_t mask = umask(0);
    umask(mask);
    perms = static_cast<fs::perms>(0666 & ~mask);
  }
  fs::permissions(temp, perms, ignored);
}

std::string sizeText(std::uint64_t bytes) {
  if (bytes >= (1u << 30) && bytes % (1u << 30) == 0)
    return std::to_string(bytes >> 30) + " GiB";
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

} // namespace

std::vector<ZipEntry> readZipEntries(const std::filesystem::path &path,
                                     const PackageLimits &limits) {
  const std::string file = path.string();
  int code = 0;
  ZipHandle archive(zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!archive)
    throw DocxError(file, openProblem(path, code));

  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  std::vector<zip_stat_t> stats;
  std::set<std::string> names;
  std::uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0)
      throw DocxError(file, std::string("the zip directory is damaged (") +
                                zip_strerror(archive.get()) + ")");
    const std::string name = stat.name;
    if (name.empty() || name.back() == '/')
      continue;
    if (!names.insert(name).second)
      throw DocxError(file, "part " + name + " is stored twice");
    total += stat.size;
    if (total > limits.maxTotalUncompressed)
      throw DocxError(file, "the package is too large: its parts hold more than " +
                                sizeText(limits.maxTotalUncompressed) + " uncompressed");
    if (stat.size > 0 &&
        stat.size / limits.maxCompressionRatio >= std::max<zip_uint64_t>(stat.comp_size, 1))
      throw DocxError(file, "part " + name + " is compressed more than " +
                                std::to_string(limits.maxCompressionRatio) +
                                ":1, refused as a possible zip bomb");
    stat.index = static_cast<zip_uint64_t>(i);
    stats.push_back(stat);
  }

  std::vector<ZipEntry> entries;
  entries.reserve(stats.size());
  for (const zip_stat_t &stat : stats)
    entries.push_back({stat.name, readEntry(archive.get(), stat.index, stat, file)});
  return entries;
}

void writeZipEntries(const std::filesystem::path &path, const std::vector<ZipEntry> &entries,
                     int level) {
  const std::string file = path.string();
  if (level < 1 || level > 6)
    throw DocxError(file, "compression level " + std::to_string(level) + " is outside 1..6");
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0)
    throw DocxError(file,
                    std::string("cannot write beside the file (") + std::strerror(errno) + ")");
  close(fd);
  struct TempGuard {
    std::string name;
    bool keep = false;
    ~TempGuard() {
      if (!keep)
        std::remove(name.c_str());
    }
  } guard{temp};

  int code = 0;
  ZipHandle archive(zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
  if (!archive)
    throw DocxError(file, "cannot create the package (" + libzipMessage(code) + ")");
  for (const ZipEntry &entry : entries) {
    zip_source_t *source =
        zip_source_buffer(archive.get(), entry.data.data(), entry.data.size(), 0);
    zip_int64_t index = source ? zip_file_add(archive.get(), entry.name.c_str(), source,
                                              ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                               : -1;
    if (index < 0) {
      if (source)
        zip_source_free(source);
      throw DocxError(file,
                      "cannot add part " + entry.name + " (" + zip_strerror(archive.get()) + ")");
    }
    if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                 static_cast<zip_uint32_t>(level)) != 0)
      throw DocxError(file, "cannot compress part " + entry.name);
  }
  if (zip_close(archive.get()) != 0)
    throw DocxError(file,
                    std::string("cannot write the package (") + zip_strerror(archive.get()) + ")");
  archive.release();
  keepPermissions(temp, path);
  std::error_code renamed;
  std::filesystem::rename(temp, path, renamed);
  if (renamed)
    throw DocxError(file, "cannot replace the file (" + renamed.message() + ")");
  guard.keep = true;
}

} // namespace host::word::docx
