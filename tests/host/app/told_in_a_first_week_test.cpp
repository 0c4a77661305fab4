// What a newcomer meets in a first week with the README and the template guide alone, through
// the real `kivo generate`: a header line that names no delimiter, an empty or repeated argument,
// initials and command texts a letter off, patterns and conditions with a character or a colon
// too many, each told at its place in words that say what to write.
#include "host/app/kivo_program.h"
#include "host/app/template_text.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/zip_writer.h"
#include "support/test_paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

constexpr char kWeekPeople[] = "#FIELD_DELIMITER ,\nP1,Ann,Leeds\nP2,Bob,York\n";
constexpr char kWeekOpen[] = "{{OPEN C:People:FileSys:File:Filename=people.csv}}People\n";

class FirstWeekTold : public KivoProgramTest {
protected:
  KivoRun generate(const std::string &spec, const std::string &people = kWeekPeople,
                   const std::function<void(host::word::Document &)> &edit = {}) {
    std::ofstream(folder_.path() / "people.csv", std::ios::binary) << people;
    writeTemplate(templatePath(), spec);
    if (edit) {
      auto opened = host::word::docx::openDocx(templatePath());
      edit(*opened.document);
      host::word::docx::saveDocx(*opened.document, opened.package, templatePath());
    }
    fs::remove(folder_.path() / "weekRpt.docx");
    fs::remove(user_ / "logs/kivo.log");
    return run({"generate", templatePath().string()},
               {{"KIVO_TEST_ROOT", folder_.path().string()}});
  }

  fs::path templatePath() const { return folder_.path() / "week.docx"; }
  std::string file(const char *name) const { return (folder_.path() / name).string(); }

  std::string reportText() {
    const KivoRun text = run({"open", file("weekRpt.docx"), "--text"});
    EXPECT_EQ(text.status, 0) << text.err;
    return text.out;
  }

  // What a run that wrote only these lines to kivo.log says on standard error.
  std::string logged(const std::vector<std::string> &lines) const {
    std::string told = "kivo: the run of " + templatePath().string() + " wrote " +
                       std::to_string(lines.size()) +
                       (lines.size() == 1 ? " warning or message" : " warnings or messages") +
                       " to the log " + (user_ / "logs/kivo.log").string() + ":\n";
    for (const std::string &line : lines)
      told += "  " + templatePath().string() + ": *** " + line + "\n";
    return told;
  }
  std::string warned(const std::string &warning) const { return logged({"Warning: " + warning}); }

  // The standard error of a run that wrote no report for the log's first message.
  std::string failed(const std::string &line) const {
    const std::string named = templatePath().string() + ": ";
    return "kivo: message: " + named + "The run wrote messages to its log. Show the log? [Yes]\n" +
           "kivo: " + named + "no report was written: Kivo: " + line + " (the log is " +
           file("weekLog.docx") + ")\n";
  }

  // The records of people.csv, each a paragraph showing the field.
  static std::string records(const std::string &open, const std::string &field) {
    const Records rows("Row", "People");
    return open + rows.start() + rows.field(std::stoi(field.substr(5))) + "\n" + rows.end() +
           "End\n";
  }
};

// A header line that names the field delimiter without a value it can take leaves the file split
// at blanks, as a file without the line is; it is told as such a file is, naming the line.
TEST_F(FirstWeekTold, AFieldDelimiterLineWithoutAValueIsToldNamingTheLine) {
  const char *lines[] = {"#FIELD_DELIMITER", "#FIELD_DELIMITER ", "#FIELD_DELIMITER \\q",
                         "#FIELD_DELIMITER \\0"};
  for (const std::string line : lines) {
    SCOPED_TRACE(line);
    const KivoRun result =
        generate(records(kWeekOpen, "Field01"), line + "\nP1,Ann,Leeds\nP2,Bob,York\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err,
              warned("The file " + file("people.csv") + " names no field delimiter: its line \"" +
                     line +
                     "\" gives none it can take, so its records are split at blanks, yet its "
                     "first record holds \",\": if that separates its fields, write that line "
                     "\"#FIELD_DELIMITER ,\"."));
    EXPECT_EQ(reportText(), "People\nP1,Ann,Leeds\nP2,Bob,York\nEnd\n");
  }
  // A line that does name it, after one that did not, is the file's delimiter, and nothing is told.
  const KivoRun named = generate(records(kWeekOpen, "Field02"),
                                 "#FIELD_DELIMITER\n#FIELD_DELIMITER ,\nP1,Ann,Leeds\n");
  EXPECT_EQ(named.err, "");
  EXPECT_EQ(reportText(), "People\nAnn\nEnd\n");
}

// An argument left empty is asked for before the run; nobody answering it ends the run, and the
// log names the argument and what to write. One given twice is warned of: only its first value
// counts.
TEST_F(FirstWeekTold, AnArgumentLeftEmptyOrGivenTwiceIsNamed) {
  const KivoRun empty =
      generate(records("{{OPEN C:People:FileSys:File:Filename=}}People\n", "Field02"));
  EXPECT_EQ(empty.status, 1);
  const std::string named = templatePath().string() + ": ";
  EXPECT_EQ(empty.err,
            "kivo: dialog: " + named +
                "OPEN People: FileSys File [Cancel]: nobody was there to answer it; run kivo at a "
                "terminal or answer it with --script FILE\nkivo: " +
                named +
                "no report was written: the dialog \"OPEN People: FileSys File\" was "
                "cancelled\n" +
                logged({"The OPEN People gives no value to Filename, and the question for it was "
                        "cancelled, so the generation was not started: write the value after the = "
                        "in the OPEN's text, or answer the question when it is asked. "
                        "(week.docx, paragraph 1: \"People\")"}));
  std::ofstream(folder_.path() / "other.csv", std::ios::binary) << "#FIELD_DELIMITER ,\nP9,Cy\n";
  const KivoRun twice = generate(records(
      "{{OPEN C:People:FileSys:File:Filename=people.csv,Filename=other.csv}}People\n", "Field02"));
  EXPECT_EQ(twice.status, 0);
  EXPECT_EQ(twice.err, warned("The OPEN People gives its argument Filename more than once, and "
                              "only its first value is taken: give it once, with the value meant. "
                              "(week.docx, paragraph 1: \"People\")"));
  EXPECT_EQ(reportText(), "People\nAnn\nBob\nEnd\n");
}

// Initials that a blank ends are quoted, as they are no keyword for it; a command's text that
// starts with another letter than its keyword's is told which letter it takes.
TEST_F(FirstWeekTold, InitialsAndLettersAOneCharacterOffAreToldAsWritten) {
  // The template's text parts initials from the command at a blank: "_" stands for one.
  const auto blankInInitials = [](host::word::Document &document) {
    for (std::size_t index = 1; index <= document.commentCount(); ++index) {
      const host::word::Comment &comment = document.commentByIndex(index);
      if (comment.initials == u"DISPLAY_")
        document.setCommentInitials(comment, u"DISPLAY ");
    }
  };
  const Records rows("Row", "People");
  const std::string shown = "F:Row:FileSys:FileRecord::Field02:SAAA:";
  struct Case {
    const char *mistake;
    std::string spec;
    std::string err;
  };
  const Case cases[] = {
      {"initials with a blank after them",
       std::string(kWeekOpen) + rows.start() + "{{DISPLAY_ " + shown + "}}X{{ENDDISP " + shown +
           "}}\n" + rows.end() + "End\n",
       warned("The comment with the initials \"DISPLAY \" holds a command, yet its initials are "
              "no keyword, so it is read as a command's start: a command's initials are its "
              "keyword in capitals, DISPLAY; write them so. (week.docx, paragraph 2: \"X\")")},
      {"a DISPLAY's text starting D:",
       std::string(kWeekOpen) + rows.start() + "{{DISPLAY D" + shown.substr(1) + "}}X{{ENDDISP D" +
           shown.substr(1) + "}}\n" + rows.end() + "End\n",
       logged({"Warning: The comment with the initials DISPLAY holds no command: its text starts "
               "with \"D:\", and the text of its command starts with \"F:\": write that in its "
               "place. (week.docx, paragraph 2: \"X\")",
               "Warning: The comment with the initials ENDDISP holds no command: its text starts "
               "with \"D:\", and the text of its command starts with \"F:\": write that in its "
               "place. (week.docx, paragraph 2: \"X\")"})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mistake);
    const KivoRun result = generate(c.spec, kWeekPeople, blankInInitials);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, c.err);
  }
}

// A bar or a colon inside a text of a condition ends the text there; the message names the
// character and its escape.
TEST_F(FirstWeekTold, ABarOrAColonInsideAConditionsTextIsToldWithItsEscape) {
  struct Case {
    const char *mistake;
    std::string spec;
    std::string err;
  };
  const auto repeatWith = [](const std::string &condition) {
    const Records rows("Row", "People", condition);
    return std::string(kWeekOpen) + rows.start() + rows.field(2) + "\n" + rows.end() + "End\n";
  };
  const std::string limit = "S:Local:FileSys:FileRecord:Row:FileSys:FileRecord::==A:FileSys:"
                            "FileRecord::Field03:SLe:eds";
  const Records rows("Row", "People");
  const Case cases[] = {
      {"a bar in a REPEAT's pattern", repeatWith("=~A:FileSys:FileRecord::Field03:SLeeds|York"),
       failed("The REPEAT's text goes on after a | with \"York\", which is no REPEAT's text: a | "
              "there starts a nested REPEAT. A | inside a text is written \\x7C, as in "
              "SLeeds\\x7CYork. (week.docx, paragraph 2: \"X\")")},
      {"a colon in a REPEAT's text", repeatWith("==A:FileSys:FileRecord::Field03:SLe:eds"),
       failed("The text SLe in the condition ends at a colon, and \"eds\" after it is left over: "
              "a colon inside a text is written \\x3A, as in SLe\\x3Aeds. (week.docx, paragraph "
              "2: \"X\")")},
      {"a colon in a LIMIT's text",
       std::string(kWeekOpen) + rows.start() + rows.field(2) + "{{LIMIT " + limit +
           "}}, local{{ENDLIM " + limit + "}}\n" + rows.end() + "End\n",
       failed("The text SLe in the condition ends at a colon, and \"eds\" after it is left over: "
              "a colon inside a text is written \\x3A, as in SLe\\x3Aeds. (week.docx, paragraph "
              "2: \", local\")")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mistake);
    const KivoRun result = generate(c.spec);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
  }
}

// A LIMIT's text or a condition a colon short or long puts another field in the path's place,
// or in the condition's: the message says to count the colons, and names no internal tag.
TEST_F(FirstWeekTold, AColonTooFewOrTooManyIsToldToCountTheColons) {
  const Records rows("Row", "People");
  const std::string head = "S:Local:FileSys:FileRecord:Row:FileSys:FileRecord:";
  const std::string comparison = "==A:FileSys:FileRecord::Field03:SLeeds";
  const auto limited = [&](const std::string &limit) {
    return std::string(kWeekOpen) + rows.start() + rows.field(2) + "{{LIMIT " + limit +
           "}}, local{{ENDLIM " + limit + "}}\n" + rows.end() + "End\n";
  };
  const auto repeatWith = [](const std::string &condition) {
    const Records filtered("Row", "People", condition);
    return std::string(kWeekOpen) + filtered.start() + filtered.field(2) + "\n" + filtered.end() +
           "End\n";
  };
  const std::string counted = " Most often a colon too few or too many moved another field "
                              "there: count the colons.";
  const std::string noAttribute =
      "The attribute operand names no attribute: the place of its name, after its path, is "
      "empty. Most often a colon too many moved the name one place on: count the colons, as in "
      "A:FileSys:FileRecord::Field03. kivo schema FileSys FileRecord lists its attributes and "
      "relationships.";
  struct Case {
    const char *mistake;
    std::string spec;
    std::string err;
  };
  const Case cases[] = {
      {"a LIMIT a colon short", limited(head + comparison),
       failed("A step of the path is not one this command takes: a step is S= and a superclass, "
              "or U= and a relationship to one object; N= and one to many only last in a "
              "REPEAT's path." +
              counted + " (week.docx, paragraph 2: \", local\")")},
      {"a LIMIT a colon long", limited(head + "::" + comparison),
       failed("The condition is not in prefix form: its operator comes first, then its two "
              "operands, each with its kind (==A:FileSys:FileRecord::Field03:SLeeds)." +
              counted + " (week.docx, paragraph 2: \", local\")")},
      {"an attribute operand a colon short", repeatWith("==A:FileSys:FileRecord:Field03:SLeeds"),
       failed("A step of the path has no =: a step is S= and a superclass or U= and a "
              "relationship (a REPEAT's last, N= and one), separated by dots: "
              "S=DirectoryObject.U=ParentDirectory." +
              counted + " (week.docx, paragraph 2: \"X\")")},
      {"an attribute operand a colon long", repeatWith("==A:FileSys:FileRecord:::Field03:SLeeds"),
       failed(noAttribute + " (week.docx, paragraph 2: \"X\")")},
      {"a LIMIT's attribute operand a colon long",
       limited(head + ":==A:FileSys:FileRecord:::Field03:SLeeds"),
       failed(noAttribute + " (week.docx, paragraph 2: \", local\")")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mistake);
    const KivoRun result = generate(c.spec);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
  }
}

// A REPEAT that cannot be evaluated is named by the relationship it reads and the OPEN it starts
// from, as the template writes them.
TEST_F(FirstWeekTold, ARepeatThatCannotBeEvaluatedIsNamedInWords) {
  const Records rows("Row", "People", ">=A:FileSys:FileRecord::Field02:N30");
  const KivoRun result =
      generate(std::string(kWeekOpen) + rows.start() + rows.field(2) + "\n" + rows.end() + "End\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            failed("The REPEAT over the Records of People cannot be evaluated: The condition "
                   "compares a text with a number: write the constant as the attribute's kind, "
                   "S30 for a text, N30 for a number. (week.docx, paragraph 2: \"X\")"));
}

// Slips of a template's shape and names get the precise words there are: an ENDMAST before its
// ENDREP, sort flags a colon too far (in the domain's place), a repository class misspelt (the
// classes known are listed, as kivo schema lists only the top one).
TEST_F(FirstWeekTold, ShapeAndNameSlipsGetTheirPreciseWords) {
  const Records rows("Row", "People");
  const Records slid("Row", "People", ":::nr:FileSys:FileRecord::Field02");
  fs::copy_file(std::string(KIVO_BINARY_DIR) + "/examples/talq/Holmex/sample.talq",
                folder_.path() / "sample.talq");
  const std::string repeat = "R:Req:Holmex:Requiremnt:Prj:Holmex:Project:N=Requirements:";
  const std::string master = "M" + repeat.substr(1);
  const std::string masterEnd = "The MASTER END does not follow the END of its REPEAT. (week.docx, "
                                "paragraph 2: \"X\")";
  struct Case {
    const char *mistake;
    std::string spec;
    std::string err;
  };
  const Case cases[] = {
      {"an ENDMAST before its ENDREP",
       std::string(kWeekOpen) + rows.start() + rows.field(2) + "\n{{ENDMAST " + rows.master +
           "}}{{ENDREP " + rows.repeat + "}}End\n",
       failed(masterEnd) + logged({masterEnd})},
      {"sort flags a colon too far",
       std::string(kWeekOpen) + slid.start() + slid.field(2) + "\n" + slid.end() + "End\n",
       failed(
           "A sort key is not written as it must be: a key is flags:domain:class:path:attribute, "
           "such as :FileSys:DirectoryObject::SimpleName after the sort order's own colon; count "
           "the colons before it (Key). (week.docx, paragraph 2: \"X\")")},
      {"a repository class misspelt",
       "{{OPEN C:Prj:Holmex:Project:Path=${KIVO_TEST_ROOT}/sample.talq}}Open\n{{MASTER " + master +
           "}}{{REPEAT " + repeat + "}}P\n{{ENDREP " + repeat + "}}{{ENDMAST " + master + "}}End\n",
       failed("The class Requiremnt does not exist in the domain Holmex. Did you mean Requirement? "
              "The domain's classes are Person, Project, Requirement, SafetyRequirement, TestCase "
              "(kivo schema Holmex lists only the classes it knows before the OPEN of a container "
              "reads the rest). (week.docx, paragraph 2: \"P\")")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mistake);
    const KivoRun result = generate(c.spec);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
  }
}

// The words a message quotes of its paragraph are those a person reads there, which a search
// finds: the comments' marks inside them part nothing.
TEST_F(FirstWeekTold, TheParagraphQuotedIsItsTextAsItReads) {
  const Records rows("Row", "People");
  const std::string typo = "F:Row:FileSys:FileRecord::Feild02:SAAA:";
  const std::string local = "S:Local:FileSys:FileRecord:Row:FileSys:FileRecord::==A:FileSys:"
                            "FileRecord::Field03:SLeeds";
  const KivoRun result =
      generate(std::string(kWeekOpen) + rows.start() + "{{DISPLAY " + typo + "}}NAME{{ENDDISP " +
               typo + "}} of " + rows.field(3, "CITY") + "{{LIMIT " + local + "}}, local{{ENDLIM " +
               local + "}}.\n" + rows.end() + "End\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.err, HasSubstr("(week.docx, paragraph 2: \"NAME of CITY, local.\")"));
}

// What a person would not understand is told in words: a file of another kind than .docx, the
// warnings of a run in place with their document's name before them.
TEST_F(FirstWeekTold, AnotherKindOfFileAndARunsWarningsAreToldInWords) {
  host::word::docx::writeZipEntries(
      folder_.path() / "t.odt",
      std::vector<host::word::docx::ZipEntry>{
          {"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "<x/>"}});
  const KivoRun odt = run({"generate", file("t.odt")});
  EXPECT_EQ(odt.status, 1);
  EXPECT_EQ(odt.err,
            "kivo: " + file("t.odt") +
                ": the file is not a Word document (a zip package "
                "without [Content_Types].xml, as an OpenDocument file is): save it as a Word "
                "document (.docx), as soffice --headless --convert-to docx t.odt does\n");

  // A later run in place finds the regions written before by their records' keys.
  writeTemplate(templatePath(), records(kWeekOpen, "Field02"));
  std::ofstream(folder_.path() / "people.csv", std::ios::binary) << kWeekPeople;
  const std::vector<std::string> inPlace{"run", "GenerateBatch", templatePath().string(), "--save"};
  ASSERT_EQ(run(inPlace).status, 0);
  std::ofstream(folder_.path() / "people.csv", std::ios::binary)
      << "#FIELD_DELIMITER ,\nP1,Ann\nP1,Bob\n";
  const KivoRun batch = run(inPlace);
  EXPECT_EQ(batch.status, 0);
  EXPECT_EQ(
      batch.err,
      "kivo: message: The document " + file("weekPrev.docx") +
          " already exists. Continue? [Yes]\n" +
          logged({"Warning: the key of " + file("people.csv") +
                  " is not unique (lines 2 and 3): a report generated again shows the first of "
                  "them for both; a #KEY_FIELDS header line naming the fields that tell its "
                  "records apart makes the key unique"}));
}

} // namespace
} // namespace kivo_test
