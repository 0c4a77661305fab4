// The zip writer on real files, read back by libzip and by our reader: text deflated as it was
// written goes into a part between made pieces, at the save's level or deflated again, parts of
// many chunks round-trip, and a save that fails half-way leaves the previous file alone.
#include "host/word/docx/deflated_text.h"
#include "host/word/docx/docx_error.h"
#include "host/word/docx/zip_archive.h"
#include "host/word/docx/zip_writer.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace host::word::docx;

// Text that deflates well (repeated words) or hardly at all (a pseudo-random byte stream).
std::string sampleText(std::size_t size, bool repetitive) {
  std::string text;
  text.reserve(size);
  std::uint32_t state = 12345;
  while (text.size() < size) {
    state = state * 1103515245u + 12345u;
    if (repetitive)
      text += "<w:p><w:r><w:t>" + std::to_string(state % 1000) + " records</w:t></w:r></w:p>";
    else
      text.push_back(static_cast<char>(state >> 24));
  }
  text.resize(size);
  return text;
}

DeflatedText deflated(const std::string &text, int level) {
  TextDeflater deflater(level);
  // In uneven pieces, as a writer hands them over.
  for (std::size_t at = 0; at < text.size(); at += 7001)
    deflater.append(std::string_view(text).substr(at, 7001));
  return deflater.finish();
}

std::string inflated(const DeflatedText &text) {
  std::string whole;
  inflateText(text, [&](std::string_view piece) { whole.append(piece); });
  return whole;
}

zip_stat_t statOf(const std::filesystem::path &path, const char *name) {
  zip_t *archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, nullptr);
  EXPECT_NE(archive, nullptr);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (archive) {
    EXPECT_EQ(zip_stat(archive, name, 0, &stat), 0) << name;
    zip_discard(archive);
  }
  return stat;
}

// Around the chunk size and well past it, text held deflated reads back whole, in a part
// between made pieces, whether it is saved at the level it was deflated at or another.
TEST(ZipWriter, TextHeldDeflatedGoesIntoItsPartWholeAtAnyLevel) {
  kivo_test::TempDir dir;
  const std::size_t chunk = TextDeflater::kChunk;
  const struct {
    std::size_t size;
    bool repetitive;
  } cases[] = {{0, true},
               {1, true},
               {chunk - 1, true},
               {chunk, false},
               {chunk + 1, true},
               {3 * chunk + 17, false},
               {5 * chunk + 3, true}};
  for (const auto &c : cases) {
    const std::string text = sampleText(c.size, c.repetitive);
    const DeflatedText held = deflated(text, kSaveCompressionLevel);
    ASSERT_EQ(held.size, text.size());
    EXPECT_EQ(inflated(held), text) << c.size;
    EXPECT_EQ(deflated(text, kSaveCompressionLevel).blocks, held.blocks)
        << "the same text gives the same bytes";
    for (const int level : {kSaveCompressionLevel, 6}) {
      const auto path = dir.path() / ("held" + std::to_string(c.size) + ".zip");
      writeZipEntries(path,
                      std::vector<ZipPart>{{"before.txt", "ahead", {}},
                                           {"word/document.xml",
                                            {},
                                            [&] {
                                              ZipBytes bytes = ownedBytes("<w:body>");
                                              bytes.pieces.push_back("</w:body>");
                                              bytes.deflated = &held;
                                              bytes.deflatedBefore = 1;
                                              return bytes;
                                            }}},
                      level);
      const std::vector<ZipEntry> read = readZipEntries(path);
      ASSERT_EQ(read.size(), 2u);
      EXPECT_EQ(read[0].data, "ahead");
      EXPECT_EQ(read[1].data, "<w:body>" + text + "</w:body>") << c.size << " at " << level;
      EXPECT_EQ(statOf(path, "word/document.xml").comp_method, ZIP_CM_DEFLATE);
    }
  }
}

// Held text that deflates beyond the ratio a reader allows is stored, as made bytes are, and
// reads back under that ratio.
TEST(ZipWriter, HeldTextThatLooksLikeABombIsStored) {
  kivo_test::TempDir dir;
  const std::string zeros(3 * TextDeflater::kChunk, '\0');
  const DeflatedText held = deflated(zeros, kSaveCompressionLevel);
  const auto path = dir.path() / "zeros.zip";
  PackageLimits strict;
  strict.maxCompressionRatio = 100;
  writeZipEntries(path,
                  std::vector<ZipPart>{{"word/document.xml",
                                        {},
                                        [&] {
                                          ZipBytes bytes;
                                          bytes.deflated = &held;
                                          return bytes;
                                        }}},
                  kSaveCompressionLevel, strict);
  EXPECT_EQ(statOf(path, "word/document.xml").comp_method, ZIP_CM_STORE);
  EXPECT_EQ(readZipEntries(path, strict).front().data, zeros);
}

// Names are written as given (UTF-8 ones flagged so); an entry named again replaces the earlier
// one in its place, and every entry carries the same date.
TEST(ZipWriter, WritesNamesAsGivenAndAnEntryNamedAgainInItsPlace) {
  kivo_test::TempDir dir;
  const auto path = dir.path() / "names.zip";
  writeZipEntries(path, std::vector<ZipEntry>{{"a.xml", "first"},
                                              {"word/m\xC3\xA9"
                                               "dia/b\xC3\xA9.bin",
                                               "\xC3\xA9"},
                                              {"a.xml", "second"}});
  const std::vector<ZipEntry> read = readZipEntries(path);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].name, "a.xml");
  EXPECT_EQ(read[0].data, "second");
  EXPECT_EQ(read[1].name, "word/m\xC3\xA9"
                          "dia/b\xC3\xA9.bin");
  EXPECT_EQ(statOf(path, "a.xml").mtime, statOf(path, "word/m\xC3\xA9"
                                                      "dia/b\xC3\xA9.bin")
                                             .mtime);
}

// A part that cannot be made half-way through the save: the error names the file, the
// previous file stays as it was and no temporary file is left beside it.
TEST(ZipWriter, APartThatFailsHalfWayLeavesThePreviousFile) {
  kivo_test::TempDir dir;
  const auto path = dir.path() / "report.docx";
  writeZipEntries(path, std::vector<ZipEntry>{{"word/document.xml", "previous"}});
  const std::string before = kivo_test::readFile(path);
  const std::string big = sampleText(2 * TextDeflater::kChunk, false);
  const std::vector<ZipPart> parts{
      {"word/document.xml", big, {}},
      {"word/comments.xml", {}, []() -> ZipBytes { throw std::runtime_error("writer broke"); }}};
  try {
    writeZipEntries(path, parts);
    ADD_FAILURE() << "saved";
  } catch (const DocxError &error) {
    EXPECT_EQ(error.file(), path.string());
    EXPECT_EQ(error.problem(), "cannot write the package (writer broke)");
  }
  EXPECT_EQ(kivo_test::readFile(path), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A process made by fork after the workers started has none of their threads: text deflated
// there is deflated all the same.
TEST(ZipWriter, AForkedChildDeflatesWithWorkersOfItsOwn) {
#ifdef __SANITIZE_THREAD__
  GTEST_SKIP() << "ThreadSanitizer cannot start threads in a child of a threaded process";
#endif
  const std::string text = sampleText(4 * TextDeflater::kChunk, true);
  ASSERT_EQ(inflated(deflated(text, kSaveCompressionLevel)), text);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0)
    _exit(inflated(deflated(text, kSaveCompressionLevel)) == text ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
