// The work `kivo open` does for a document it only reads, prints or saves, counted by callgrind
// through the real program: no copy of the story for an undo history that no edit follows, and a
// save that reads where each table starts once, not at every character before it, and a text
// printed that looks up what a table's marks end once a row.
#include "host/app/callgrind_counts.h"
#include "host/app/kivo_program.h"
#include "host/word/docx/zip_archive.h"
#include "support/sanitizer_runtime.h"
#include "support/test_paths.h"

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using host::word::docx::ZipEntry;

// What keeps a stretch of the story: the history's copy of the whole story goes through it.
constexpr const char *kStoryKept = "host::word::keepStretch(";
constexpr const char *kTableStart = "host::word::Document::StoryCopy::tableStart(";
constexpr const char *kCellLookedUp = "host::word::Document::cellAt(";

std::string paragraphs(int count, const std::string &text) {
  std::string xml;
  for (int i = 0; i < count; ++i)
    xml += "<w:p><w:r><w:t>" + text + " " + std::to_string(i) + "</w:t></w:r></w:p>";
  return xml;
}

std::string textCell(const std::string &text) {
  return "<w:tc><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:tc>";
}

std::string table(const std::string &firstCell) {
  const std::string cell = textCell("cell");
  return "<w:tbl><w:tr><w:tc>" + firstCell + "<w:p/></w:tc>" + cell + "</w:tr><w:tr>" + cell +
         cell + "</w:tr></w:tbl>";
}

class OpenedWork : public KivoProgramTest {
protected:
  void SetUp() override {
    KivoProgramTest::SetUp();
    if (underAddressSanitizer())
      GTEST_SKIP() << "valgrind does not run a program built with AddressSanitizer";
  }

  // The benchmark's records template with `blocks` before its end.
  fs::path templateWith(const std::string &blocks) {
    std::vector<ZipEntry> entries = host::word::docx::readZipEntries(
        fs::path(KIVO_SOURCE_DIR) / "bench/generate_report/records_report.docx");
    for (ZipEntry &entry : entries) {
      if (entry.name != "word/document.xml")
        continue;
      const std::size_t end = entry.data.find("<w:sectPr");
      EXPECT_NE(end, std::string::npos);
      entry.data.insert(end, blocks);
    }
    const fs::path path = folder_.path() / "tables.docx";
    host::word::docx::writeZipEntries(path, entries);
    return path;
  }

  // The records template with 400 paragraphs, a table with another in its first cell, 400
  // paragraphs more and a third table before its end.
  fs::path document() {
    return templateWith(paragraphs(400, "before") + table(table("")) + paragraphs(400, "between") +
                        table("") + "<w:p/>");
  }

  CallgrindCounts counted(const std::vector<std::string> &arguments, KivoRun &result) {
    const fs::path counts = folder_.path() / "callgrind.out";
    launcher_ = callgrindLauncher(counts);
    result = run(arguments);
    launcher_.clear();
    return readCallgrindCounts(counts);
  }
};

// A macro's run (a report kept in place included) is no person's editing either: nothing in it is
// a step to undo, and the copy would hold the whole document once more.
TEST_F(OpenedWork, ADocumentOnlyReadPrintedSavedOrRunTakesNoCopyForUndo) {
  const fs::path path = document();
  folder_.write("records.csv", "#FIELD_DELIMITER ,\n1,alder,1.00\n2,birch,2.00\n");
  const std::vector<std::vector<std::string>> commands = {
      {"open", path.string()},
      {"open", path.string(), "--text"},
      {"open", path.string(), "--save-as", (folder_.path() / "copy.docx").string()},
      {"run", "GenerateBatch", path.string(), "--save"},
  };
  for (const std::vector<std::string> &command : commands) {
    SCOPED_TRACE(command.back());
    KivoRun result;
    const CallgrindCounts counts = counted(command, result);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(counts.callsOf(kStoryKept), 0);
  }
}

TEST_F(OpenedWork, TheSaveReadsWhereEachTableStartsOnce) {
  const fs::path copy = folder_.path() / "copy.docx";
  KivoRun result;
  const CallgrindCounts counts =
      counted({"open", document().string(), "--save-as", copy.string()}, result);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(counts.callsOf(kTableStart), 3);
  // The copy holds the three tables, the nested one in its cell.
  for (const ZipEntry &entry : host::word::docx::readZipEntries(copy)) {
    if (entry.name != "word/document.xml")
      continue;
    std::vector<std::size_t> tables;
    for (std::size_t at = entry.data.find("<w:tbl>"); at != std::string::npos;
         at = entry.data.find("<w:tbl>", at + 1))
      tables.push_back(at);
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_GT(entry.data.find("</w:tbl>", tables[0]), tables[1]) << "the second is not nested";
  }
}

// What each table mark ends is looked up once a row, not at each mark, nor at each character:
// seven rows, one of them with a table in its second cell, and one with an empty cell.
TEST_F(OpenedWork, TheTextLooksUpWhatARowsMarksEndOnceARow) {
  const std::string nested = "<w:tbl><w:tr>" + textCell("n1") + textCell("n2") + "</w:tr><w:tr>" +
                             textCell("n3") + textCell("n4") + "</w:tr></w:tbl>";
  const std::string tables = "<w:tbl><w:tr>" + textCell("a1") + "<w:tc>" + nested +
                             "<w:p><w:r><w:t>after</w:t></w:r></w:p>" + "</w:tc>" + textCell("a3") +
                             "</w:tr><w:tr>" + textCell("b1") + textCell("b2") + textCell("b3") +
                             "</w:tr></w:tbl><w:tbl><w:tr>" + textCell("c1") +
                             "<w:tc><w:p/></w:tc></w:tr><w:tr>" + textCell("d1") + textCell("d2") +
                             "</w:tr><w:tr>" + textCell("e1") + textCell("e2") +
                             "</w:tr></w:tbl><w:p><w:r><w:t>End.</w:t></w:r></w:p>";
  const fs::path path = templateWith(tables);
  KivoRun opened;
  // Opening looks up where the file's content goes in.
  const long long openLookups = counted({"open", path.string()}, opened).callsOf(kCellLookedUp);
  EXPECT_EQ(opened.status, 0) << opened.err;
  KivoRun result;
  const CallgrindCounts counts = counted({"open", path.string(), "--text"}, result);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(counts.callsOf(kCellLookedUp) - openLookups, 7);
  ASSERT_NE(result.out.find("a1"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.substr(result.out.find("a1")),
            "a1\tn1\tn2\nn3\tn4\nafter\ta3\nb1\tb2\tb3\nc1\t\nd1\td2\ne1\te2\nEnd.\n");
}

} // namespace
} // namespace kivo_test
