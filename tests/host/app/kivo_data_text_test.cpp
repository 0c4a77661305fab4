// What a run makes of the text it reads, through the real program over the smallest templates:
// the patterns of conditions, a data file's byte-order mark and bytes that are no UTF-8, and the
// capitalised words of a DISPLAY. Each report is read back as a person reads it.
#include "host/app/kivo_program.h"
#include "host/app/template_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class DataText : public KivoProgramTest {
protected:
  void writeData(const std::string &bytes) {
    std::ofstream(folder_.path() / "people.csv", std::ios::binary) << bytes;
  }

  KivoRun generate(const std::string &text) {
    writeTemplate(folder_.path() / "guide.docx", text);
    fs::remove(report_);
    return run({"generate", (folder_.path() / "guide.docx").string()});
  }

  // The report's non-empty lines, as `kivo open --text` prints them.
  std::vector<std::string> reportLines() {
    const KivoRun text = run({"open", report_.string(), "--text"});
    EXPECT_EQ(text.status, 0) << text.err;
    std::vector<std::string> lines;
    std::istringstream read(text.out);
    for (std::string line; std::getline(read, line);)
      if (!line.empty())
        lines.push_back(line);
    return lines;
  }

  // A REPEAT over the records of people.csv, whose condition (stored form) may be empty, with
  // a DISPLAY of a field in the format given.
  static std::string listing(const std::string &condition, const std::string &field = "Field01",
                             const std::string &format = "SAAA",
                             const std::string &title = "Staff") {
    const std::string repeat =
        "R:Row:FileSys:FileRecord:People:FileSys:File:N=Records:" + condition;
    const std::string master = "M" + repeat.substr(1);
    const std::string display = "F:Row:FileSys:FileRecord::" + field + ":" + format + ":";
    return title + "\n{{MASTER " + master + "}}{{REPEAT " + repeat + "}}{{DISPLAY " + display +
           "}}NAME{{ENDDISP " + display + "}}\n{{ENDREP " + repeat + "}}{{ENDMAST " + master +
           "}}\n";
  }

  static constexpr char kOpen[] = "{{OPEN C:People:FileSys:File:Filename=people.csv}}People\n";
  const fs::path report_ = folder_.path() / "guideRpt.docx";
};

constexpr char kPeopleRows[] = "#FIELD_DELIMITER ,\nAnn,Cook\nBob,Baker\nLeo,Lee\n";

// A pattern that does not compile fails its command with one message that names the command,
// its place, and what is wrong at which character, however many records there are; the run
// writes no report instead of listing nobody (LIKE) or everybody (NOT LIKE).
TEST_F(DataText, APatternThatDoesNotCompileFailsItsCommandOnceSayingWhatAndWhere) {
  writeData(kPeopleRows);
  const struct {
    const char *condition;
    const char *pattern;
  } cases[] = {
      {"=~A:FileSys:FileRecord::Field02:S\\x5BLe", "[Le"},
      {"!~A:FileSys:FileRecord::Field02:S\\x5Babc", "[abc"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.condition);
    const KivoRun result = generate(std::string(kOpen) + listing(c.condition) + "End\n");
    const std::string told =
        "Kivo: The REPEAT over the Records of People cannot be evaluated: The pattern \"" +
        std::string(c.pattern) +
        "\" cannot be used: the [ at character 1 opens a bracket class that "
        "no ] closes (write \\[ for the bracket itself). (guide.docx, "
        "paragraph 3: \"NAME\")";
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("kivo: " + runOf(folder_.path() / "guide.docx") +
                                      "no report was written: " + told + " (the log is "));
    const KivoRun log = run({"open", (folder_.path() / "guideLog.docx").string(), "--text"});
    EXPECT_EQ(log.out, "Messages of the generation of " + (folder_.path() / "guide.docx").string() +
                           "\n\n" + told + "\n\n");
  }
}

// A brace escaped at the start of a pattern is the brace itself, which a star repeats like any
// other character, instead of refusing the pattern as a star that follows nothing.
TEST_F(DataText, AnEscapedBraceAtTheStartIsACharacterAStarRepeats) {
  writeData("#FIELD_DELIMITER ,\nAnn,{Cook\nBob,{{Baker\nLeo,Lee\n");
  const struct {
    const char *condition;
    std::vector<std::string> lines;
  } cases[] = {
      {"=~A:FileSys:FileRecord::Field02:S^\\x5C\\x7B*B", {"People", "Staff", "Bob", "End"}},
      {"=~A:FileSys:FileRecord::Field02:S^\\x5C\\x7B*L", {"People", "Staff", "Leo", "End"}},
      {"!~A:FileSys:FileRecord::Field02:S\\x5C\\x7B*L", {"People", "Staff", "Ann", "Bob", "End"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.condition);
    const KivoRun result = generate(std::string(kOpen) + listing(c.condition) + "End\n");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(reportLines(), c.lines);
  }
}

// An empty pattern matches every text: it never takes the pattern a command before it used.
TEST_F(DataText, AnEmptyPatternListsEveryRecordWhateverPatternCameBefore) {
  writeData(kPeopleRows);
  const KivoRun result =
      generate(std::string(kOpen) +
               listing("=~A:FileSys:FileRecord::Field02:SCook", "Field01", "SAAA", "Cooks") +
               listing("=~A:FileSys:FileRecord::Field02:S", "Field01", "SAAA", "All") + "End\n");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(reportLines(), (std::vector<std::string>{"People", "Cooks", "Ann", "All", "Ann", "Bob",
                                                     "Leo", "End"}));
}

// A UTF-8 byte-order mark before the first line, as editors write it, is no part of the data:
// the header line still sets the delimiter, and without one the first field is the name alone.
TEST_F(DataText, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  const struct {
    std::string data;
    std::vector<std::string> lines;
  } cases[] = {
      {"\xEF\xBB\xBF#FIELD_DELIMITER ,\nAnn,Cook\nBob,Baker\n",
       {"People", "Staff", "Ann", "Bob", "End"}},
      {"\xEF\xBB\xBF"
       "Ann\nBob\n",
       {"People", "Staff", "Ann", "Bob", "End"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.data);
    writeData(c.data);
    const KivoRun result = generate(std::string(kOpen) + listing("") + "End\n");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(reportLines(), c.lines);
  }
}

// Capitalised words end at Unicode's white space and punctuation, and the typographic
// apostrophes follow the rule of "'"; compacting white space keeps a no-break space.
TEST_F(DataText, CapitalisedWordsEndAtUnicodeSpaceAndPunctuation) {
  writeData("#FIELD_DELIMITER ,\n"
            "JEAN\u00a0PAUL  SARTRE\n"
            "jean\u2009paul\u3000x\u2013y\n"
            "DON\u2019T STOP\n"
            "don\u02bct \u2019quote\n");
  const KivoRun result = generate(std::string(kOpen) + listing("", "Field01", "SCAP") + "End\n");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(reportLines(),
            (std::vector<std::string>{"People", "Staff", "Jean\u00a0Paul Sartre",
                                      "Jean\u2009Paul\u3000X\u2013Y", "Don\u2019T Stop",
                                      "Don\u02bct \u2019Quote", "End"}));
}

// Bytes that are no UTF-8 (a file saved as Latin-1) reach the report as U+FFFD: the run says
// so once for the file, naming it and the first line that holds them.
TEST_F(DataText, BytesThatAreNoUtf8AreToldOncePerFileWithTheFirstLine) {
  writeData("#FIELD_DELIMITER ,\nAnn,Cook\nJos\xE9,Baker\nRen\xE9"
            "e,Smith\n");
  const KivoRun result = generate(std::string(kOpen) + listing("") + listing("") + "End\n");
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string warning =
      "*** Warning: The file " + (folder_.path() / "people.csv").string() +
      " is not UTF-8 text throughout: line 3 is the first to hold bytes that are no UTF-8 "
      "character (as Latin-1 letters are), and the report shows each as \ufffd. Save the file "
      "as UTF-8.";
  EXPECT_THAT(result.err, HasSubstr(" wrote 1 warning"));
  EXPECT_THAT(result.err, HasSubstr("  " + runOf(folder_.path() / "guide.docx") + warning + "\n"));
  EXPECT_EQ(result.err.find(warning), result.err.rfind(warning)) << result.err;
  EXPECT_THAT(reportLines(), testing::Contains("Jos\ufffd"));
}

} // namespace
} // namespace kivo_test
