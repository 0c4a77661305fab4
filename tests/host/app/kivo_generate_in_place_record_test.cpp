// The record a table REPEAT's MASTER keeps of its region, read the same by every road of a
// document generated in place: whatever kind word a person left in it, whatever characters the
// settings named when its text was written, and by the document process too.
#include "host/app/in_place_runs.h"
#include "host/app/in_place_sequences.h"
#include "host/app/table_shapes.h"
#include "support/test_paths.h"

#include <regex>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

const FileRecords kTwo = {{"P1", "Ann"}, {"P2", "Bob"}};
const FileRecords kLastTwo = {{"P2", "Bob"}, {"P3", "Cleo"}};

// "People", a one-row table whose second cell holds the characters that stand for marks while
// the region is text, and a line break, repeated over the people; "End." after it.
const std::string kMarkCharsRow = people.repeatStart() + people.field(1) + "|" + people.field(2) +
                         " a^b`c~d\vline" + people.repeatEnd();
const std::string kMarkCharsTable =
    kPeople + people.masterStart() + "\n|" + kMarkCharsRow + "\n" + people.masterEnd() + "End.";

// Each MASTER comment's record gets the kind word given.
void setKindWord(const fs::path &path, const std::string &word) {
  auto opened = host::word::docx::openDocx(path);
  host::word::Document &document = *opened.document;
  const std::regex kind("(TABLEINFO:A:[01]:)[^:]*:");
  for (std::size_t index = 1; index <= document.commentCount(); ++index) {
    const host::word::Comment &comment = document.commentByIndex(index);
    const std::string text = host::com::utf8FromUtf16(document.commentText(comment));
    if (text.rfind("M:", 0) == 0)
      document.setCommentText(
          comment, host::com::utf16FromUtf8(std::regex_replace(text, kind, "$1" + word + ":")));
  }
  host::word::docx::saveDocx(document, opened.package, path);
}

class InPlaceRecord : public InPlaceRunsTest {
protected:
  fs::path document() const { return folder_.path() / "plan.docx"; }
  void writeTemplate(const fs::path &path) const { writeMergedTemplate(path, kMarkCharsTable); }
  void writeSettings(const std::string &lines) {
    fs::create_directories(user_);
    std::ofstream(user_ / "kivo.ini", std::ios::binary) << "[Settings]\n" << lines;
  }

  // Runs the document in place over the records; it must give what a first run of a fresh copy
  // of the template gives.
  void expectFirstRunOver(const FileRecords &records) {
    writeData("people.csv", csvText(records));
    const InPlaceRun kept = generateInPlace(document(), "");
    const InPlaceRun first =
        firstRunOfFreshCopy([&](const fs::path &path) { writeTemplate(path); }, document(), "");
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(kept.shown, first.shown);
  }
};

// A person editing the comment may leave any word where the record names its kind.
TEST_F(InPlaceRecord, AnyKindWordReadsAsTheRegionHoldsIt) {
  for (const std::string word : {"row", "TABLE", "Row ", "", "Other", "Table"}) {
    for (const FileRecords &before : {kTwo, FileRecords{}}) {
      SCOPED_TRACE("kind word \"" + word + "\" after a run over " + std::to_string(before.size()) +
                   " records");
      writeTemplate(document());
      writeData("people.csv", csvText(before));
      ASSERT_EQ(generateInPlace(document(), "").status, 0);
      setKindWord(document(), word);
      expectFirstRunOver(kThreePeople);
      expectFirstRunOver(kTwo);
    }
  }
}

// The characters a region's text stands for marks with are settings: a run after they changed
// reads the text with those it was written with.
TEST_F(InPlaceRecord, TextWrittenWithOtherCharactersReadsWithThose) {
  const std::vector<std::pair<std::string, std::string>> changes = {
      {"", "SoftReturnAliasChar=~\n"},
      {"", "FieldSeparatorChar=|\n"},
      {"FieldSeparatorChar=#\nSoftReturnAliasChar=~\n", ""},
      {"FieldSeparatorChar=#\n", "SoftReturnAliasChar=%\nFieldSeparatorChar=;\n"},
  };
  for (const auto &[written, read] : changes) {
    SCOPED_TRACE("written with \"" + written + "\", read with \"" + read + "\"");
    writeSettings(written);
    writeTemplate(document());
    writeData("people.csv", csvText(kTwo));
    ASSERT_EQ(generateInPlace(document(), "").status, 0);
    writeSettings(read);
    expectFirstRunOver(kThreePeople);
    expectFirstRunOver(kLastTwo);
  }
}

// A record's head is the last "TABLEINFO" that begins a field and has a flag after it: a REPEAT
// named so is no record.
TEST_F(InPlaceRecord, ARepeatNamedTableinfoGeneratesOnEveryRoad) {
  const TableRecords named("TABLEINFO", "People");
  const std::string spec = kPeople + named.masterStart() + "\n|" + named.repeatStart() +
                           named.field(1) + "|" + named.field(2) + named.repeatEnd() + "\n" +
                           named.masterEnd() + "End.";
  const auto write = [&](const fs::path &path) { writeMergedTemplate(path, spec); };
  writeData("people.csv", csvText(kTwo));
  write(folder_.path() / "report.docx");
  const KivoRun report = run({"generate", (folder_.path() / "report.docx").string()});
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(
      ShownLayout(*host::word::docx::openDocx(folder_.path() / "reportRpt.docx").document).text(),
      "People\n\n|P1|Ann|\n|P2|Bob|\nEnd.\n");
  write(document());
  for (const FileRecords &records : {kTwo, kThreePeople, FileRecords{}, kTwo}) {
    writeData("people.csv", csvText(records));
    const InPlaceRun kept = generateInPlace(document(), "");
    const InPlaceRun first = firstRunOfFreshCopy(write, document(), "");
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.shown, first.shown);
  }
}

// A record cut short is told once, in one sentence.
TEST_F(InPlaceRecord, ARecordCutShortIsToldOnce) {
  writeTemplate(document());
  writeData("people.csv", csvText(kTwo));
  ASSERT_EQ(generateInPlace(document(), "").status, 0);
  auto opened = host::word::docx::openDocx(document());
  for (std::size_t index = 1; index <= opened.document->commentCount(); ++index) {
    const host::word::Comment &comment = opened.document->commentByIndex(index);
    std::u16string text = opened.document->commentText(comment);
    if (text.rfind(u"M:", 0) == 0)
      opened.document->setCommentText(comment, text.substr(0, text.find(u".15") + 4) + u":0:0:");
  }
  host::word::docx::saveDocx(*opened.document, opened.package, document());
  const KivoRun generated = run({"run", "GenerateBatch", document().string(), "--save"});
  const std::string sentence = "The table information of this MASTER does not have the proper form";
  const std::size_t first = generated.err.find(sentence);
  ASSERT_NE(first, std::string::npos) << generated.err;
  EXPECT_EQ(generated.err.find(sentence, first + 1), std::string::npos) << generated.err;
}

// The document process ("Update the document in place") after a run in place hid the table's
// first record: the table is no table kept whole as text, and the document is left as found.
TEST_F(InPlaceRecord, TheDocumentProcessLeavesATableWhoseFirstRecordWentATable) {
  // The menu comes with the add-in's template.
  fs::copy_file(std::string(KIVO_BINARY_DIR) + "/home/kivo.dot", home_ / "kivo.dot");
  ASSERT_EQ(run({"register"}).status, 0);
  writeTemplate(document());
  writeData("people.csv", csvText(kThreePeople));
  ASSERT_EQ(generateInPlace(document(), "").status, 0);
  writeData("people.csv", csvText(kLastTwo));
  ASSERT_EQ(generateInPlace(document(), "").status, 0);
  const InPlaceRun before = readInPlace(document());
  const KivoRun processed =
      run({"menu", "3", document().string(), "--script",
           folder_.write("process.txt", "tick 1638\nclick 1\nanswer No\n").string(), "--save"});
  ASSERT_EQ(processed.status, 0) << processed.err;
  EXPECT_EQ(readInPlace(document()).shown, before.shown);
  expectFirstRunOver(kThreePeople);
}

} // namespace
} // namespace kivo_test
