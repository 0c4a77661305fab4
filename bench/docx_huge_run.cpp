// A hostile .docx: one text run of N characters (default 10^7; the figure in the issue is 10^9),
// small when zipped (about 100:1). Opens it in a child process, once with the default limits and
// once with the memory budget lifted, and prints each open's time, peak memory and memory per
// uncompressed byte.
//   bench_docx_huge_run [characters] [--here]
// --here opens once, lifted, in this process (for a memory profiler, which follows no child).
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_error.h"
#include "host/word/docx/docx_file.h"
#include "host/word/docx/package.h"
#include "host/word/docx/relationships.h"

#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace host::word::docx;

// The document part streamed to libzip: head, N times 'a', tail; never whole in memory.
struct HugeRun {
  std::string head, tail;
  std::uint64_t characters = 0;
  std::uint64_t offset = 0;

  std::uint64_t size() const { return head.size() + characters + tail.size(); }

  // Mostly one letter, with a letter drawn at random every kSpacing characters, so that the
  // part deflates about 100:1, under the zip bomb ratio, as a real attack would.
  static constexpr std::uint64_t kSpacing = 200;
  static void fillText(char *into, std::uint64_t at, std::uint64_t n) {
    std::memset(into, 'a', n);
    for (std::uint64_t i = (at + kSpacing - 1) / kSpacing * kSpacing; i < at + n; i += kSpacing)
      into[i - at] = static_cast<char>('a' + (i * 0x9E3779B97F4A7C15ull >> 59) % 26);
  }

  zip_int64_t read(char *into, std::uint64_t room) {
    std::uint64_t written = 0;
    while (written < room && offset < size()) {
      std::uint64_t n;
      if (offset < head.size()) {
        n = std::min<std::uint64_t>(room - written, head.size() - offset);
        std::memcpy(into + written, head.data() + offset, n);
      } else if (offset < head.size() + characters) {
        n = std::min<std::uint64_t>(room - written, head.size() + characters - offset);
        fillText(into + written, offset - head.size(), n);
      } else {
        const std::uint64_t at = offset - head.size() - characters;
        n = std::min<std::uint64_t>(room - written, tail.size() - at);
        std::memcpy(into + written, tail.data() + at, n);
      }
      written += n;
      offset += n;
    }
    return static_cast<zip_int64_t>(written);
  }
};

zip_int64_t streamRun(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command) {
  auto *run = static_cast<HugeRun *>(state);
  switch (command) {
  case ZIP_SOURCE_OPEN:
    run->offset = 0;
    return 0;
  case ZIP_SOURCE_READ:
    return run->read(static_cast<char *>(data), length);
  case ZIP_SOURCE_CLOSE:
  case ZIP_SOURCE_FREE:
    return 0;
  case ZIP_SOURCE_STAT: {
    auto *stat = static_cast<zip_stat_t *>(data);
    zip_stat_init(stat);
    stat->size = run->size();
    stat->valid |= ZIP_STAT_SIZE;
    return sizeof(zip_stat_t);
  }
  case ZIP_SOURCE_ERROR:
    return 2 * sizeof(int);
  case ZIP_SOURCE_SUPPORTS:
    return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                          ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
  default:
    return -1;
  }
}

void addText(zip_t *archive, const char *name, const std::string &text) {
  zip_source_t *source = zip_source_buffer(archive, text.data(), text.size(), 0);
  if (!source || zip_file_add(archive, name, source, 0) < 0) {
    std::fprintf(stderr, "cannot add %s\n", name);
    std::exit(1);
  }
}

// Writes the package and returns the size of its document part.
std::uint64_t generate(const std::filesystem::path &path, std::uint64_t characters) {
  zip_t *archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
  if (!archive) {
    std::fprintf(stderr, "cannot create %s\n", path.c_str());
    std::exit(1);
  }
  const std::string types =
      "<?xml version=\"1.0\"?><Types "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
      "Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Override "
      "PartName=\"/word/document.xml\" "
      "ContentType=\"application/"
      "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
  const std::string rels =
      "<?xml version=\"1.0\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
      "Id=\"rId1\" Type=\"" +
      std::string(reltype::kOfficeDocument) + "\" Target=\"word/document.xml\"/></Relationships>";
  addText(archive, "[Content_Types].xml", types);
  addText(archive, "_rels/.rels", rels);
  static HugeRun run;
  run.head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document "
             "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
             "<w:p><w:r><w:t>";
  run.tail = "</w:t></w:r></w:p></w:body></w:document>";
  run.characters = characters;
  zip_source_t *source = zip_source_function(archive, streamRun, &run);
  const zip_int64_t index = source ? zip_file_add(archive, "word/document.xml", source, 0) : -1;
  if (index < 0 ||
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6) != 0 ||
      zip_close(archive) != 0) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
  return run.size();
}

struct Outcome {
  double seconds = 0;
  double cpuSeconds = 0; // user and system time, which other load on the machine leaves alone
  long peakKiB = 0;
  bool opened = false;
};

// 0 when the document opened; prints the error when it did not.
int open(const std::filesystem::path &path, const PackageLimits &limits) {
  try {
    Package package = Package::open(path, limits);
    const auto document = documentFrom(readDocxContent(package));
    return document->length() > 1 ? 0 : 2;
  } catch (const DocxError &error) {
    std::printf("  refused: %s\n", error.problem().c_str());
    std::fflush(stdout);
    return 3;
  }
}

// Opens the file in a child so that its peak memory is its own.
Outcome openInChild(const std::filesystem::path &path, const PackageLimits &limits) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0)
    _exit(open(path, limits));
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  auto seconds = [](const timeval &time) { return time.tv_sec + time.tv_usec / 1e6; };
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss,
          WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

void report(const char *label, const Outcome &outcome, std::uint64_t uncompressed) {
  std::printf("%-22s %s in %.2f s (%.2f s CPU), peak %.1f MB, %.2f bytes per uncompressed byte\n",
              label, outcome.opened ? "opened" : "not opened", outcome.seconds, outcome.cpuSeconds,
              outcome.peakKiB / 1024.0,
              outcome.peakKiB * 1024.0 / static_cast<double>(uncompressed));
}

} // namespace

int main(int argc, char **argv) {
  const std::uint64_t characters = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10'000'000;
  const auto folder =
      std::filesystem::temp_directory_path() / ("kivo_bench_huge_run_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const auto path = folder / "huge_run.docx";
  const std::uint64_t uncompressed = generate(path, characters);
  std::printf("one run of %llu characters: %.1f MB of XML, %.2f MB zipped\n",
              static_cast<unsigned long long>(characters), uncompressed / 1e6,
              std::filesystem::file_size(path) / 1e6);

  PackageLimits lifted;
  lifted.maxTotalUncompressed = ~std::uint64_t{0};
  lifted.maxMemory = ~std::uint64_t{0};
  if (argc > 2 && std::string_view(argv[2]) == "--here") {
    open(path, lifted);
  } else {
    report("default limits:", openInChild(path, PackageLimits{}), uncompressed);
    report("memory budget lifted:", openInChild(path, lifted), uncompressed);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
