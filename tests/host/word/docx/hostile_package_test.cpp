// Packages built to hurt the reader: each is refused with a message that names the fault (and
// the entry), in a child process whose memory grows by a few megabytes at most, however much
// the package claims; the file is left as it was.
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_error.h"
#include "host/word/docx/docx_file.h"
#include "host/word/docx/docx_fixtures.h"
#include "host/word/docx/package.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace host::word::docx;
using host::word::Document;
using host::word::PictureData;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

void writeEntries(const std::filesystem::path &path, const std::vector<ZipEntry> &entries) {
  docx_test::writeRawZip(path, entries);
}

void writeBytes(const std::filesystem::path &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::uint32_t readLe32(const std::string &bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

void writeLe32(std::string &bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// Rewrites a field that the local and the central header of `name` share, at `localAt` and
// `centralAt` from their starts.
std::string rewriteHeaders(std::string zip, const std::string &name, std::size_t localAt,
                           std::size_t centralAt, std::uint32_t value) {
  struct Header {
    const char *signature;
    std::size_t fieldAt, nameLengthAt, nameAt;
  };
  for (const Header header :
       {Header{"PK\3\4", localAt, 26, 30}, Header{"PK\1\2", centralAt, 28, 46}})
    for (std::size_t at = zip.find(header.signature); at != std::string::npos;
         at = zip.find(header.signature, at + 4)) {
      const std::size_t length = readLe32(zip, at + header.nameLengthAt) & 0xFFFF;
      if (zip.compare(at + header.nameAt, length, name) == 0)
        writeLe32(zip, at + header.fieldAt, value);
    }
  return zip;
}

// A zip whose directory lies about what the data of `name` inflates to.
std::string claimSize(std::string zip, const std::string &name, std::uint32_t size) {
  return rewriteHeaders(std::move(zip), name, 22, 24, size);
}

// A zip whose directory gives the data of `name` another checksum.
std::string claimChecksum(std::string zip, const std::string &name) {
  return rewriteHeaders(std::move(zip), name, 14, 16, 0x12345678);
}

// Letters no deflater can squeeze much: a part of this text keeps its compressed size close to
// its own, so that a large claimed size stays under the zip bomb ratio.
std::string randomLetters(std::size_t count) {
  std::mt19937 random(7);
  std::string text(count, 'a');
  for (char &c : text)
    c = static_cast<char>('a' + random() % 26);
  return text;
}

// Bytes no deflater can squeeze at all.
std::string noise(std::size_t count) {
  std::mt19937 random(11);
  std::string bytes(count, '\0');
  for (char &c : bytes)
    c = static_cast<char>(random());
  return bytes;
}

std::string run(const std::string &text) { return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"; }

auto withEntries(std::function<void(std::vector<ZipEntry> &)> change) {
  return [change](const std::filesystem::path &path) {
    auto entries = docx_test::minimalEntries();
    change(entries);
    writeEntries(path, entries);
  };
}

auto withBody(const std::string &body) {
  return withEntries([body](auto &entries) {
    docx_test::replaceEntry(entries, "word/document.xml", docx_test::documentXml(body));
  });
}

auto withExtraEntry(const std::string &name) {
  return withEntries([name](auto &entries) { entries.push_back({name, "x"}); });
}

// One hyperlink target of `length` characters, shown `links` times: a small file whose text
// multiplies.
auto repeatedHyperlink(std::size_t length, int links) {
  return withEntries([=](auto &entries) {
    std::string body = "<w:p>";
    for (int i = 0; i < links; ++i)
      body += "<w:hyperlink r:id=\"rId9\"><w:r><w:t>x</w:t></w:r></w:hyperlink>";
    docx_test::replaceEntry(entries, "word/document.xml", docx_test::documentXml(body + "</w:p>"));
    docx_test::replaceEntry(
        entries, "word/_rels/document.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/hyperlink\" TargetMode=\"External\" Target=\"http://example.com/" +
            std::string(length, 'p') + "\"/></Relationships>");
  });
}

// A valid package rewritten as raw bytes: `change` gets the zip and returns what is written.
auto patchedZip(std::function<void(std::vector<ZipEntry> &)> entries,
                std::function<std::string(std::string)> change) {
  return [=](const std::filesystem::path &path) {
    withEntries(entries)(path);
    writeBytes(path, change(kivo_test::readFile(path)));
  };
}

std::string withAllReplaced(std::string bytes, const std::string &from, const std::string &to) {
  for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at))
    bytes.replace(at, from.size(), to);
  return bytes;
}

// Flips bits in the middle of the deflated data of the entry named `name`.
std::string corruptData(std::string zip, const std::string &name) {
  for (std::size_t at = zip.find("PK\3\4"); at != std::string::npos;
       at = zip.find("PK\3\4", at + 4)) {
    const std::size_t length = readLe32(zip, at + 26) & 0xFFFF;
    const std::size_t extra = readLe32(zip, at + 28) & 0xFFFF;
    if (zip.compare(at + 30, length, name) != 0)
      continue;
    const std::size_t data = at + 30 + length + extra;
    const std::size_t size = readLe32(zip, at + 18);
    for (std::size_t i = data + size / 4; i < data + size / 2; ++i)
      zip[i] = static_cast<char>(zip[i] ^ 0x5A);
  }
  return zip;
}

// A main part of a megabyte and a half, which the reader holds deflated until it reads it, in
// a zip that `change` rewrites.
auto largeMainPart(std::function<std::string(std::string)> change) {
  return patchedZip(
      [](auto &entries) {
        docx_test::replaceEntry(entries, "word/document.xml",
                                docx_test::documentXml(run(randomLetters(1'500'000))));
      },
      std::move(change));
}

auto wrongChecksumOfALargePartNobodyReads() {
  return patchedZip(
      [](auto &entries) {
        entries.push_back({"word/media/noise.bin", randomLetters(1'500'000)});
      },
      [](std::string zip) { return claimChecksum(zip, "word/media/noise.bin"); });
}

struct Hostile {
  const char *name;
  // Makes the file at the given path.
  std::function<void(const std::filesystem::path &)> make;
  const char *problem;
  PackageLimits limits = {};
};

void PrintTo(const Hostile &row, std::ostream *out) { *out << row.name; }

PackageLimits budget(std::uint64_t bytes) {
  PackageLimits limits;
  limits.maxMemory = bytes;
  return limits;
}

const Hostile kHostile[] = {
    // A run of 10^9 characters deflates to a few megabytes; here the directory only claims
    // that size, which is enough for a refusal before anything is inflated.
    {"huge run claimed",
     patchedZip(
         [](auto &entries) {
           docx_test::replaceEntry(entries, "word/document.xml",
                                   docx_test::documentXml(run(randomLetters(2'000'000))));
         },
         [](std::string zip) { return claimSize(zip, "word/document.xml", 1'000'000'000); }),
     "opening it would take more than the 2 GiB of memory a document may use: its parts "
     "hold 10000"},
    {"huge run", withBody(run(std::string(300'000, 'a'))),
     "opening it would take more than the 1 MiB of memory a document may use: its parts "
     "hold",
     budget(kMiB)},
    {"text past the budget", withBody(run(std::string(150'000, 'a'))),
     "opening it would take more than the 1 MiB of memory a document may use (reading the "
     "document's text)",
     budget(kMiB)},
    {"hyperlink shown many times", repeatedHyperlink(4000, 400),
     "opening it would take more than the 2 MiB of memory a document may use (reading the "
     "document's text)",
     budget(2 * kMiB)},
    {"dense XML tree",
     [](const auto &path) {
       std::string body;
       for (int i = 0; i < 100'000; ++i)
         body += "<w:p/>";
       withBody(body)(path);
     },
     "opening it would take more than the 4 MiB of memory a document may use (reading part "
     "word/document.xml)",
     budget(4 * kMiB)},
    {"lying header",
     patchedZip(
         [](auto &entries) {
           entries.push_back({"word/media/noise.bin", noise(1'200'000)});
         },
         [](std::string zip) { return claimSize(zip, "word/media/noise.bin", 1000 * kMiB); }),
     "part word/media/noise.bin is damaged: it holds 1200000 bytes where its header says "
     "1048576000"},
    // The part is read to its stated size and one byte past it, into the part's own memory.
    {"header claiming less",
     patchedZip(
         [](auto &entries) {
           entries.push_back({"word/media/noise.bin", noise(1'200'000)});
         },
         [](std::string zip) { return claimSize(zip, "word/media/noise.bin", 1'000'000); }),
     "part word/media/noise.bin is damaged: it holds more data than its header says"},
    {"header claiming less of a large part",
     patchedZip(
         [](auto &entries) {
           entries.push_back({"word/media/noise.bin", noise(1'500'000)});
         },
         [](std::string zip) { return claimSize(zip, "word/media/noise.bin", 1'200'000); }),
     "part word/media/noise.bin is damaged: it holds more data than its header says"},
    {"corrupt deflate data",
     patchedZip(
         [](auto &entries) {
           entries.push_back({"word/media/noise.bin", randomLetters(200'000)});
         },
         [](std::string zip) { return corruptData(zip, "word/media/noise.bin"); }),
     "part word/media/noise.bin is damaged: its compressed data is corrupt"},
    // A part this large is held deflated once opened: it is inflated to be checked all the same.
    {"corrupt deflate data in a large part",
     patchedZip(
         [](auto &entries) {
           entries.push_back({"word/media/noise.bin", randomLetters(1'500'000)});
         },
         [](std::string zip) { return corruptData(zip, "word/media/noise.bin"); }),
     "part word/media/noise.bin is damaged: its compressed data is corrupt"},
    // Held deflated, it is checked when it is read, or once the document is read when nobody
    // reads it.
    {"corrupt deflate data in a large part read",
     largeMainPart([](std::string zip) { return corruptData(zip, "word/document.xml"); }),
     "part word/document.xml is damaged: its compressed data is corrupt"},
    {"wrong checksum of a large part read",
     largeMainPart([](std::string zip) { return claimChecksum(zip, "word/document.xml"); }),
     "part word/document.xml is damaged: its data does not match its checksum"},
    {"wrong checksum of a large part nobody reads", wrongChecksumOfALargePartNobodyReads(),
     "part word/media/noise.bin is damaged: its data does not match its checksum"},
    {"entry named twice",
     patchedZip(
         [](auto &entries) {
           entries.push_back({"word/documenX.xml", "<a/>"});
         },
         [](std::string zip) {
           return withAllReplaced(zip, "word/documenX.xml", "word/document.xml");
         }),
     "the package holds two entries named word/document.xml"},
    {"names differing in case", withExtraEntry("WORD/DOCUMENT.XML"),
     "the package holds parts whose names differ only in case: word/document.xml and "
     "WORD/DOCUMENT.XML"},
    {"parent folder", withExtraEntry("../../x"),
     "the entry name ../../x leads outside the package, refused"},
    {"parent folder inside", withExtraEntry("word/../../x"),
     "the entry name word/../../x leads outside the package, refused"},
    {"backslash parent folder", withExtraEntry("word\\..\\..\\x"),
     "the entry name word\\..\\..\\x leads outside the package, refused"},
    {"absolute path", withExtraEntry("/tmp/x"),
     "the entry name /tmp/x is an absolute path, refused"},
    {"drive path", withExtraEntry("C:/x"), "the entry name C:/x is an absolute path, refused"},
};

long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct ChildOutcome {
  std::string message; // the error's text, or "opened"
  long grownKiB = 0;   // peak memory of the child beyond what it started with
};

// Opens the file the way the engine does, in a child process, so that its peak memory is its
// own to measure.
ChildOutcome openInChild(const std::filesystem::path &path, const PackageLimits &limits) {
  int channel[2];
  if (pipe(channel) != 0)
    return {"no pipe", 0};
  const long before = residentKiB();
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    std::string message = "opened";
    try {
      Package package = Package::open(path, limits);
      documentFrom(readDocxContent(package));
    } catch (const DocxError &error) {
      message = error.file() == path.string() ? error.problem() : "wrong file: " + error.file();
    }
    const ssize_t written = write(channel[1], message.data(), message.size());
    _exit(written == static_cast<ssize_t>(message.size()) ? 0 : 1);
  }
  close(channel[1]);
  std::string message;
  char buffer[4096];
  for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, static_cast<std::size_t>(got));
  close(channel[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return {message, usage.ru_maxrss - before};
}

class HostilePackage : public testing::TestWithParam<Hostile> {};

TEST_P(HostilePackage, IsRefusedNamingTheFaultWithMemoryBounded) {
  kivo_test::TempDir dir;
  const auto path = dir.path() / "input.docx";
  GetParam().make(path);
  const std::string before = kivo_test::readFile(path);
  const ChildOutcome outcome = openInChild(path, GetParam().limits);
  EXPECT_TRUE(outcome.message.starts_with(GetParam().problem)) << outcome.message;
  EXPECT_LT(outcome.grownKiB, 64 * 1024);
  EXPECT_EQ(kivo_test::readFile(path), before);
}

INSTANTIATE_TEST_SUITE_P(Packages, HostilePackage, testing::ValuesIn(kHostile),
                         [](const auto &info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// A package saved without being read has its held parts checked first: a damaged one is told,
// and nothing written.
TEST(HostilePackage, ADamagedPartNobodyReadIsNotSaved) {
  kivo_test::TempDir dir;
  wrongChecksumOfALargePartNobodyReads()(dir.path() / "input.docx");
  const Package package = Package::open(dir.path() / "input.docx");
  try {
    package.save(dir.path() / "saved.docx");
    ADD_FAILURE() << "saved";
  } catch (const DocxError &error) {
    EXPECT_EQ(error.problem(), "part word/media/noise.bin is damaged: its data does not match its "
                               "checksum");
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "saved.docx"));
}

// The budget refuses what passes it, not documents near it: the same run as above, with room.
TEST(HostilePackage, ADocumentWithinTheBudgetOpens) {
  kivo_test::TempDir dir;
  const auto path = dir.path() / "input.docx";
  withBody(run(std::string(150'000, 'a')))(path);
  EXPECT_EQ(openInChild(path, budget(4 * kMiB)).message, "opened");
}

// Each picture of the document once in memory and once in the saved file, however many times
// it is shown: a small file cannot make the reader copy one picture thousands of times.
TEST(HostilePackage, APictureShownManyTimesIsKeptOnce) {
  kivo_test::TempDir dir;
  Document document;
  PictureData picture;
  picture.bytes = std::make_shared<const std::vector<std::uint8_t>>(64 * 1024, 0x42);
  picture.contentType = "image/png";
  picture.width = picture.height = 10;
  for (int i = 0; i < 300; ++i)
    document.insertPicture(0, picture);
  Package created = newDocxPackage();
  saveDocx(document, created, dir.path() / "first.docx");

  Package package = Package::open(dir.path() / "first.docx");
  const auto reopened = documentFrom(readDocxContent(package));
  EXPECT_LT(package.memoryBudget().used(), 4 * kMiB);
  saveDocx(*reopened, package, dir.path() / "second.docx");
  const std::vector<std::string> names = Package::open(dir.path() / "second.docx").partNames();
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string &name) { return name.starts_with("word/media/"); }),
            1);
}

} // namespace
