// What a newcomer meets on a first day with the README and the template guide, through the real
// `kivo generate`: a Word document or a file name that is not there, a repository class's
// attributes, names and command texts left empty or written with a blank or a small letter, an
// OMIT or OTHERWISE that finds no MASTER, a file that is no picture; each is told at its place with
// what to write. And the guide says what Kivo does where it said otherwise.
#include "host/app/kivo_program.h"
#include "host/app/template_text.h"
#include "support/test_paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

constexpr char kFirstDayPeople[] = "#FIELD_DELIMITER ,\nP1,Ann,Leeds\nP2,Bob,York\n";
constexpr char kPeopleOpen[] = "{{OPEN C:People:FileSys:File:Filename=people.csv}}People\n";
constexpr char kFirstDayName[] = "F:Row:FileSys:FileRecord::Field02:SAAA:";

class FirstDayTold : public KivoProgramTest {
protected:
  KivoRun generate(const std::string &spec, const std::string &people = kFirstDayPeople) {
    std::ofstream(folder_.path() / "people.csv", std::ios::binary) << people;
    writeTemplate(templatePath(), spec);
    fs::remove(folder_.path() / "guideRpt.docx");
    fs::remove(user_ / "logs/kivo.log");
    return run({"generate", templatePath().string()},
               {{"KIVO_TEST_ROOT", folder_.path().string()},
                {"TALQ_DATA", (folder_.path() / "talq").string()}});
  }

  fs::path templatePath() const { return folder_.path() / "guide.docx"; }
  std::string file(const char *name) const { return (folder_.path() / name).string(); }

  std::string reportText() {
    const KivoRun text = run({"open", file("guideRpt.docx"), "--text"});
    EXPECT_EQ(text.status, 0) << text.err;
    return text.out;
  }

  // The standard error of a run that ended with the log's first message, its place included.
  std::string ended(const char *how, const std::string &line, const char *log) const {
    const std::string named = templatePath().string() + ": ";
    return "kivo: message: " + named + "The run wrote messages to its log. Show the log? [Yes]\n" +
           "kivo: " + named + how + ": Kivo: " + line + " (the log is " + file(log) + ")\n";
  }
  std::string notWritten(const std::string &line) const {
    return ended("no report was written", line, "guideLog.docx");
  }
  std::string withErrors(const std::string &line) const {
    return ended("the report has errors", line, "guideRptLog.docx");
  }

  // The standard error of a run that did not start for the OPEN's message.
  std::string notStarted(const std::string &line) const {
    const std::string named = templatePath().string() + ": ";
    return "kivo: message: " + named + line + " [OK]\nkivo: message: " + named +
           "The generation was not started. [OK]\nkivo: " + named +
           "no report was written: The generation was not started.\nkivo: the run of " +
           templatePath().string() + " wrote 1 warning or message to the log " +
           (user_ / "logs/kivo.log").string() + ":\n  " + named + "*** " + line + "\n";
  }

  // What a run that wrote only these warnings to kivo.log says on standard error.
  std::string warned(const std::vector<std::string> &warnings) const {
    std::string told = "kivo: the run of " + templatePath().string() + " wrote " +
                       std::to_string(warnings.size()) + " warnings or messages to the log " +
                       (user_ / "logs/kivo.log").string() + ":\n";
    for (const std::string &warning : warnings)
      told += "  " + templatePath().string() + ": *** Warning: " + warning + "\n";
    return told;
  }

  // The records of people.csv, each a paragraph showing the DISPLAY of the text `shown`.
  static std::string records(const std::string &open, const std::string &shown) {
    const std::string repeat = "R:Row:FileSys:FileRecord:People:FileSys:File:N=Records:";
    const std::string master = "M" + repeat.substr(1);
    return open + "{{MASTER " + master + "}}{{REPEAT " + repeat + "}}{{DISPLAY " + shown +
           "}}X{{ENDDISP " + shown + "}}\n{{ENDREP " + repeat + "}}{{ENDMAST " + master + "}}End\n";
  }
};

// A Word document that is not there is told as a data file that is not there: the name as the
// OPEN gives it, where it was looked for and how a relative name is read, not the name with
// ".doc" that was tried after it. A blank at the end of a name is shown between quotes.
TEST_F(FirstDayTold, AFileThatIsNotThereIsToldByTheNameTheOpenGives) {
  struct Case {
    const char *open;
    std::string spec;
    std::string told;
  };
  const auto shownOf = [](const std::string &open, const std::string &attribute) {
    return open + "{{DISPLAY " + attribute + "}}X{{ENDDISP " + attribute + "}}\nEnd\n";
  };
  const Case cases[] = {
      {"a Word document",
       shownOf("{{OPEN C:Doc:Word:WordFile:Filename=missing.docx}}Doc\n",
               "F:Doc:Word:WordFile::SimpleName:SAAA:"),
       withErrors("The OPEN command cannot be evaluated: The file missing.docx was not found at " +
                  file("missing.docx") +
                  "; a relative name starts at the template's folder. (guide.docx, paragraph 1: "
                  "\"Doc\")")},
      {"a data file",
       records("{{OPEN C:People:FileSys:File:Filename=missing.csv}}People\n", kFirstDayName),
       notWritten("The OPEN command cannot be evaluated: The file missing.csv was not found at " +
                  file("missing.csv") +
                  "; a relative name starts at the template's folder. (guide.docx, paragraph 1: "
                  "\"People\")")},
      {"a data file named with a blank after it",
       records("{{OPEN C:People:FileSys:File:Filename=people.csv }}People\n", kFirstDayName),
       notWritten("The OPEN command cannot be evaluated: The file \"people.csv \" was not found at "
                  "\"" +
                  file("people.csv ") +
                  "\"; a relative name starts at the template's folder. (guide.docx, paragraph 1: "
                  "\"People\")")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.open);
    const KivoRun result = generate(c.spec);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.told);
  }
}

// A repository's classes are read from the container its OPEN names, so `kivo schema` answers
// that they do not exist: an attribute a class lacks is told with the class's attributes.
TEST_F(FirstDayTold, AnAttributeARepositoryClassLacksIsToldWithItsAttributes) {
  fs::copy_file(std::string(KIVO_BINARY_DIR) + "/examples/talq/Holmex/sample.talq",
                folder_.path() / "sample.talq");
  const std::string repeat = "R:Req:Holmex:Requirement:Prj:Holmex:Project:N=Requirements:";
  const std::string master = "M" + repeat.substr(1);
  const std::string shown = "F:Req:Holmex:Requirement::Nme:SAAA:";
  const KivoRun result =
      generate("{{OPEN C:Prj:Holmex:Project:Path=${KIVO_TEST_ROOT}/sample.talq}}Open\n{{MASTER " +
               master + "}}{{REPEAT " + repeat + "}}{{DISPLAY " + shown + "}}P{{ENDDISP " + shown +
               "}}\n{{ENDREP " + repeat + "}}{{ENDMAST " + master + "}}End\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            withErrors("The DISPLAY command cannot be read. [" + shown +
                       "]: The class has no attribute named Nme. Did you mean Due? The class's "
                       "attributes are Image, Approved, Document, Due, Priority, Status (kivo "
                       "schema cannot list a repository's "
                       "classes: the OPEN of its container reads them). (guide.docx, paragraph "
                       "2: \"P\") (the same in 3 records)"));
  // What the hint no longer sends the person to.
  const KivoRun schema = run({"schema", "Holmex", "Requirement"});
  EXPECT_EQ(schema.status, 1);
  EXPECT_THAT(schema.err, HasSubstr("The class Requirement does not exist in the domain Holmex"));
}

// Names and command texts left empty, or written with a blank before them or a small letter, and
// an OMIT or OTHERWISE whose REPEAT has no MASTER where it looks: each is told at its command,
// with what to write there.
TEST_F(FirstDayTold, EmptyNamesAndMiswrittenTextsAreToldAtTheirCommand) {
  const std::string omitted =
      "{{LIMIT S:Omit_Row:FileSys:FileRecord:Row:FileSys:FileRecord:..OMIT}}Listed\n{{ENDLIM "
      "S:Omit_Row:FileSys:FileRecord:Row:FileSys:FileRecord:..OMIT}}";
  const std::string otherwise =
      "{{LIMIT S:Otherwise_Row:FileSys:FileRecord:Row:FileSys:FileRecord:..OTHERWISE}}None\n"
      "{{ENDLIM S:Otherwise_Row:FileSys:FileRecord:Row:FileSys:FileRecord:..OTHERWISE}}";
  struct Case {
    const char *mistake;
    std::string spec;
    int status;
    std::string err;
  };
  const std::string name = kFirstDayName;
  // The records over a name no OPEN has.
  std::string peple = records("", name);
  for (std::size_t at = peple.find("People:"); at != std::string::npos;
       at = peple.find("People:", at))
    peple.replace(at, 6, "Peple");
  const Case cases[] = {
      {"a DISPLAY without its source's name",
       records(kPeopleOpen, "F::FileSys:FileRecord::Field02:SAAA:"), 1,
       withErrors("The value cannot be evaluated: F::FileSys:FileRecord::Field02:SAAA: The "
                  "command names no OPEN or REPEAT: the name after its first colon is empty. "
                  "Write there the name of an OPEN before it or of a REPEAT around it, as Row in "
                  "F:Row:FileSys:FileRecord::Field02:SAAA: (guideRpt.docx, paragraph 2) (the "
                  "same in 2 records)")},
      {"an OPEN without its name",
       records("{{OPEN C::FileSys:File:Filename=people.csv}}People\n", name), 1,
       notStarted("The OPEN command cannot be evaluated: The OPEN's name is empty: write after "
                  "its C: the name the commands after it use for its object, as People in "
                  "C:People:FileSys:File:Filename=people.csv (Connector). (guide.docx, paragraph "
                  "1: \"People\")")},
      {"a command text after a blank", records(kPeopleOpen, " " + name), 0,
       warned({"The comment with the initials DISPLAY holds no command: its text starts with a "
               "blank, and a command's text starts with its letter and colon (F:). Take the "
               "blank out. (guide.docx, paragraph 2: \"X\")",
               "The comment with the initials ENDDISP holds no command: its text starts with a "
               "blank, and a command's text starts with its letter and colon (F:). Take the "
               "blank out. (guide.docx, paragraph 2: \"X\")"})},
      {"a command text with a small letter", records(kPeopleOpen, "f" + name.substr(1)), 0,
       warned({"The comment with the initials DISPLAY holds no command: its text starts with a "
               "small letter, and a command's letter is a capital. Write F: at its start. "
               "(guide.docx, paragraph 2: \"X\")",
               "The comment with the initials ENDDISP holds no command: its text starts with a "
               "small letter, and a command's letter is a capital. Write F: at its start. "
               "(guide.docx, paragraph 2: \"X\")"})},
      {"an OMIT with no MASTER after it", std::string(kPeopleOpen) + omitted + "End\n", 1,
       notWritten("The OMIT names the REPEAT Row, yet no MASTER of that name follows it: put the "
                  "OMIT's region around that MASTER and its name after the OMIT's class, as Files "
                  "in S:Omit_Files:FileSys:File:Files:FileSys:File:..OMIT (guide.docx, paragraph "
                  "2: \"Listed\")")},
      {"an OMIT whose REPEAT cannot be evaluated",
       std::string(kPeopleOpen) +
           "{{LIMIT S:Omit_Row:FileSys:FileRecord:Row:FileSys:FileRecord:..OMIT}}Listed\n" + peple +
           "{{ENDLIM S:Omit_Row:FileSys:FileRecord:Row:FileSys:FileRecord:..OMIT}}End\n",
       1,
       notWritten("The REPEAT that this OMIT or OTHERWISE refers to cannot be evaluated: No OPEN "
                  "command before this one, and no REPEAT around it, has the name Peple: write one "
                  "of their names in this command's text (an OPEN's name follows its C:, as People "
                  "in C:People:FileSys:File:), or add an OPEN of that name. (guide.docx, paragraph "
                  "3: \"X\")")},
      {"an OTHERWISE with no MASTER before it",
       std::string(kPeopleOpen) + otherwise + records("", name), 1,
       notWritten("The OTHERWISE names the REPEAT Row, yet no MASTER of that name comes before "
                  "it: put the OTHERWISE after that MASTER and its name after the class, as Files "
                  "in S:Otherwise_Files:FileSys:File:Files:FileSys:File:..OTHERWISE (guide.docx, "
                  "paragraph 2: \"None\")")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mistake);
    const KivoRun result = generate(c.spec);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
  }
}

// A picture DISPLAY over a file of another kind names the kinds a picture can be, and the
// troubleshooting page has its row.
TEST_F(FirstDayTold, AFileThatIsNoPictureIsToldWithTheKindsThereAre) {
  const std::string shown = "F:Pic:FileSys:File::Graphic:GAA:";
  const KivoRun result = generate("{{OPEN C:Pic:FileSys:File:Filename=people.csv}}Pic\n{{DISPLAY " +
                                  shown + "}}X{{ENDDISP " + shown + "}}\nEnd\n");
  const std::string kinds = "This file is not a picture of a known kind (PNG, JPEG, GIF, BMP, EMF, "
                            "or WMF with a placeable header), or its header is cut short: ";
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, withErrors("The picture cannot be evaluated: " + shown + " " + kinds +
                                   file("people.csv") + " (guideRpt.docx, paragraph 2)"));
  EXPECT_THAT(readFile(std::string(KIVO_SOURCE_DIR) + "/home/help/troubleshooting.html"),
              HasSubstr(kinds));
}

// The guide says what a run does: a GSA picture keeps its proportion, only a run that finds
// records by their key warns of a key that records share (kivo generate writes them all and says
// nothing), and a LIMIT added at an insertion point splits its line.
TEST_F(FirstDayTold, TheGuideSaysWhatARunDoes) {
  std::string guide = readFile(std::string(KIVO_SOURCE_DIR) + "/home/help/template-guide.html");
  for (char &c : guide)
    if (c == '\n')
      c = ' ';
  EXPECT_THAT(guide, HasSubstr("the report's picture is fitted into its width and height and keeps "
                               "its own proportion"));
  EXPECT_THAT(guide, testing::Not(HasSubstr("the report's picture gets its width and height")));
  EXPECT_THAT(guide, HasSubstr("Only a run that finds records by their key warns that the key is "
                               "not unique"));
  EXPECT_THAT(guide, HasSubstr("select the text it keeps or leaves out first. Added at an "
                               "insertion point in the middle of a line, its LIMIT and ENDLIM go "
                               "in there with a new paragraph mark after them, which splits the "
                               "line in two."));
  const KivoRun shared = generate(records(kPeopleOpen, kFirstDayName),
                                  "#FIELD_DELIMITER ,\nP1,Ann,Leeds\nP1,Bob,York\n");
  EXPECT_EQ(shared.status, 0);
  EXPECT_EQ(shared.err, "");
  EXPECT_EQ(reportText(), "People\nAnn\nBob\nEnd\n");
}

} // namespace
} // namespace kivo_test
