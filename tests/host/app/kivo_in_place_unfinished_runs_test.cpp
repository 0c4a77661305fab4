// A run in place that does not end with its report saved, through the real program: whatever ends
// it (a failure, a fault inside the run, a cancel at any step up to the save, a signal), the
// document and the copy of its previous state beside it keep their bytes, and nothing is left
// beside them; a run that saves puts the document as it was in the previous copy's place, a
// Ctrl-C once its save began too. The document process leaves a template whose REPEAT is a table
// row as it found it.
#include "host/app/kivo_program.h"
#include "host/app/template_text.h"
#include "host/com/bstr.h"
#include "host/word/docx/docx_document.h"

#include <gmock/gmock.h>

#include <csignal>
#include <fstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

const Records kUnfinishedPeople("Row", "People");
// The REPEAT's row under a heading row of the table.
const std::string kUnfinishedHeaded = kUnfinishedPeople.master + "TABLEINFO:A:1:";
const std::string kUnfinishedTemplate =
    "People" + openFile("People", "people.csv") + "{{MASTER " + kUnfinishedHeaded +
    "}}\n|Id|Name\n|{{REPEAT " + kUnfinishedPeople.repeat + "}}" + kUnfinishedPeople.field(1) +
    "|" + kUnfinishedPeople.field(2) + "{{ENDREP " + kUnfinishedPeople.repeat + "}}\n{{ENDMAST " +
    kUnfinishedHeaded + "}}After";

class InPlaceUnfinishedRuns : public KivoProgramTest {
protected:
  void SetUp() override {
    KivoProgramTest::SetUp();
    writePeople("P1,Ann\nP2,Bob\nP3,Cleo\n");
  }
  void writePeople(const std::string &records) {
    std::ofstream(folder_.path() / "people.csv", std::ios::binary)
        << "#FIELD_DELIMITER ,\n" + records;
  }
  // The document generated in place twice over changing data, so that it and its previous copy
  // differ; the data then changes again (P3 gone, P4 new), so that a run would change both.
  void generateTwice() {
    writeTemplate(document_, kUnfinishedTemplate);
    ASSERT_EQ(run(generate_).status, 0);
    writePeople("P1,Ann\nP2,Bob\nP3,Cleo\nP5,Eve\n");
    const KivoRun second = run(generate_);
    ASSERT_EQ(second.status, 0) << second.err;
    ASSERT_NE(readFile(document_), readFile(previous_));
    writePeople("P1,Ann\nP2,Bob\nP4,Dan\nP5,Eve\n");
  }

  const fs::path document_ = folder_.path() / "plan.docx";
  const fs::path previous_ = folder_.path() / "planPrev.docx";
  const std::vector<std::string> generate_{"run", "GenerateBatch", document_.string(), "--save"};
};

// Each end before the save, with the answers kept: the document and its previous copy as they were.
TEST_F(InPlaceUnfinishedRuns, AnyEndBeforeTheSaveLeavesTheDocumentAndItsPreviousCopyAsTheyWere) {
  generateTwice();
  struct End {
    const char *name;
    std::function<KivoRun()> run;
  };
  const std::map<std::string, std::string> faulty{{"KIVO_FAIL_IN_RESTORE", "1"}};
  // The second pass writes the report, above the first pass's 10%.
  const std::string kWritingFirst = "record 1 of 4 ([2-9][0-9]|100)%";
  const auto cancelAt = [&](const std::string &step) {
    return [this, step] { return runSignalledAtStep(generate_, step, SIGINT, "kivo: Ctrl-C"); };
  };
  const End ends[] = {
      {"a failure: the data file gone",
       [&] {
         fs::rename(folder_.path() / "people.csv", folder_.path() / "people.kept");
         const KivoRun failed = run(generate_);
         fs::rename(folder_.path() / "people.kept", folder_.path() / "people.csv");
         return failed;
       }},
      {"a fault inside the restore of the table regions", [&] { return run(generate_, faulty); }},
      {"a cancel while preparing", cancelAt("Preparing the generation")},
      {"a cancel while reading the commands", cancelAt("Reading the commands")},
      {"a cancel at the first record read", cancelAt("record 1 of 4")},
      {"a cancel at the first record written", cancelAt(kWritingFirst)},
      {"a cancel after the last record", cancelAt("record 4 of 4 100%")},
      {"SIGTERM at the first record read",
       [&] { return runSignalledAtStep(generate_, "record 1 of 4", SIGTERM, "never said"); }},
      {"SIGTERM after the last record",
       [&] { return runSignalledAtStep(generate_, "record 4 of 4 100%", SIGTERM, "never said"); }},
  };
  for (const End &end : ends) {
    SCOPED_TRACE(end.name);
    const std::string document = readFile(document_);
    const std::string previous = readFile(previous_);
    const KivoRun ended = end.run();
    EXPECT_NE(ended.status, 0) << ended.err;
    // A failure's log may be written, beside the document.
    EXPECT_THAT(ended.out, testing::Not(HasSubstr(document_.string() + "\n")));
    EXPECT_TRUE(readFile(document_) == document) << "the document changed\n" << ended.err;
    EXPECT_TRUE(readFile(previous_) == previous) << "the previous copy changed\n" << ended.err;
    EXPECT_EQ(hiddenFiles(), std::vector<std::string>{});
  }
}

// The MASTER's table record, edited by hand in both its comments: its separator's code is the
// one given.
void recordSeparatorCode(const fs::path &path, const std::string &code) {
  auto opened = host::word::docx::openDocx(path);
  host::word::Document &document = *opened.document;
  for (std::size_t index = 1; index <= document.commentCount(); ++index) {
    const host::word::Comment &comment = document.commentByIndex(index);
    std::string text = host::com::utf8FromUtf16(document.commentText(comment));
    std::size_t at = text.find("TABLEINFO");
    if (text.rfind("M:", 0) != 0 || at == std::string::npos)
      continue;
    for (int field = 0; field < 25 && at != std::string::npos; ++field)
      at = text.find(':', at) + 1;
    text.replace(at, text.find(':', at) - at, code);
    document.setCommentText(comment, host::com::utf16FromUtf8(text));
  }
  host::word::docx::saveDocx(document, opened.package, path);
}

// A fault inside the run ends it failed, as such, and leaves no change to keep, whether the run
// keeps what it changed or a person is asked: nothing is said to be unsaved. The faults: the test
// switch's, and a record whose separator is a paragraph mark, which no run writes.
TEST_F(InPlaceUnfinishedRuns, AFaultInsideTheRunLeavesNothingToSave) {
  generateTwice();
  const std::map<std::string, std::string> faulty{{"KIVO_FAIL_IN_RESTORE", "1"}};
  const std::vector<std::string> asking{"run", "GenerateBatch", document_.string(), "--answer",
                                        "59100=Yes"};
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "the record edited" : "the test switch");
    if (edited)
      recordSeparatorCode(document_, "13");
    const std::string document = readFile(document_);
    const std::string previous = readFile(previous_);
    for (const auto &arguments : {generate_, asking}) {
      SCOPED_TRACE(arguments.back());
      const KivoRun failed = run(arguments, edited ? std::map<std::string, std::string>{} : faulty);
      EXPECT_EQ(failed.status, 1);
      EXPECT_THAT(failed.err, HasSubstr("failed unexpectedly"));
      EXPECT_THAT(failed.err, testing::Not(HasSubstr("were not saved")));
      EXPECT_TRUE(readFile(document_) == document) << "the document changed";
      EXPECT_TRUE(readFile(previous_) == previous) << "the previous copy changed";
      EXPECT_EQ(hiddenFiles(), std::vector<std::string>{});
    }
  }
}

// A run that saves its report puts the document as it was in the previous copy's place; so does
// one given a Ctrl-C once its save began, which ends saved.
TEST_F(InPlaceUnfinishedRuns, ASavedRunKeepsTheDocumentAsItWasAsItsPreviousCopy) {
  generateTwice();
  const std::string before = readFile(document_);
  const KivoRun saved =
      runSignalledAtStep(generate_, "Saving the report\\.\\.\\. 100%", SIGINT, "kivo: Ctrl-C");
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_THAT(saved.err, HasSubstr("can no longer be cancelled"));
  EXPECT_NE(readFile(document_), before);
  EXPECT_TRUE(readFile(previous_) == before) << "the previous copy is not the document before";
  EXPECT_EQ(hiddenFiles(), std::vector<std::string>{});

  const std::string again = readFile(document_);
  writePeople("P1,Ann\n");
  const KivoRun plain = run(generate_);
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_TRUE(readFile(previous_) == again);
  EXPECT_EQ(hiddenFiles(), std::vector<std::string>{});
}

class InPlaceDocumentProcess : public KivoMenuTest {
protected:
  void SetUp() override {
    KivoMenuTest::SetUp();
    ASSERT_EQ(run({"register"}).status, 0);
    std::ofstream(folder_.path() / "people.csv", std::ios::binary)
        << "#FIELD_DELIMITER ,\nP1,Ann\nP2,Bob\nP3,Cleo\n";
  }
  const fs::path document_ = folder_.path() / "plan.docx";
};

// Kivo > Generate..., "Update the document in place (document process)": a template never
// generated keeps its REPEAT's row a table row, byte for byte, and the change list is written.
TEST_F(InPlaceDocumentProcess, LeavesATemplateWhoseRepeatIsATableRowAsItFoundIt) {
  writeTemplate(document_, kUnfinishedTemplate);
  const std::string before = readFile(document_);
  const KivoRun processed =
      run({"menu", "3", document_.string(), "--script",
           folder_.write("ip.txt", "tick 1638\nclick 1\nanswer OK\n").string(), "--save"});
  EXPECT_EQ(processed.status, 0) << processed.err;
  EXPECT_TRUE(fs::exists(folder_.path() / "planChanges.docx")) << processed.out;
  EXPECT_TRUE(readFile(document_) == before) << "the template changed\n" << processed.err;
  // Generated from afterwards, it still gives a table row a person.
  const KivoRun generated = run({"generate", document_.string()});
  EXPECT_EQ(generated.status, 0) << generated.err;
  const KivoRun report = run({"open", (folder_.path() / "planRpt.docx").string(), "--text"});
  EXPECT_THAT(report.out, HasSubstr("P3\tCleo"));

  // Generated in place, its row kept as text, it reads as it did.
  ASSERT_EQ(run({"run", "GenerateBatch", document_.string(), "--save"}).status, 0);
  const std::string inPlace = run({"open", document_.string(), "--text"}).out;
  const KivoRun again = run(
      {"menu", "3", document_.string(), "--script", folder_.path().string() + "/ip.txt", "--save"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(run({"open", document_.string(), "--text"}).out, inPlace);
}

} // namespace
} // namespace kivo_test
