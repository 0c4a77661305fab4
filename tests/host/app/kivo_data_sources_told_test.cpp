// What a newcomer's data sources get told, through the real `kivo generate` and `kivo schema`:
// a delimited file whose records lack the fields asked for is warned of once, in words, however
// many records lack them; an OPEN that reads a file name from a text, or names a Word element
// that is none, is warned of at its place; a repository's attributes are said to be texts.
#include "host/app/kivo_program.h"
#include "host/app/template_text.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

class DataSourcesTold : public KivoProgramTest {
protected:
  KivoRun generate(const std::string &spec,
                   const std::vector<std::pair<std::string, std::string>> &files = {}) {
    for (const auto &[name, content] : files)
      std::ofstream(folder_.path() / name, std::ios::binary) << content;
    writeTemplate(templatePath(), spec);
    fs::remove(folder_.path() / "guideRpt.docx");
    fs::remove(user_ / "logs/kivo.log");
    return run({"generate", templatePath().string()},
               {{"KIVO_TEST_ROOT", folder_.path().string()}});
  }

  fs::path templatePath() const { return folder_.path() / "guide.docx"; }

  std::string reportText() {
    const KivoRun text = run({"open", (folder_.path() / "guideRpt.docx").string(), "--text"});
    EXPECT_EQ(text.status, 0) << text.err;
    return text.out;
  }

  // What a run that wrote only these warnings to the log says on standard error.
  std::string warned(const std::vector<std::string> &warnings) const {
    std::string told = "kivo: the run of " + templatePath().string() + " wrote " +
                       std::to_string(warnings.size()) +
                       (warnings.size() == 1 ? " warning or message" : " warnings or messages") +
                       " to the log " + (user_ / "logs/kivo.log").string() + ":\n";
    for (const std::string &warning : warnings)
      told += "  " + templatePath().string() + ": *** Warning: " + warning + "\n";
    return told;
  }

  std::string file(const char *name) const { return (folder_.path() / name).string(); }

  // The records of people.csv, each a paragraph showing the field.
  static std::string records(const std::string &field) {
    const std::string repeat = "R:Row:FileSys:FileRecord:People:FileSys:File:N=Records:";
    const std::string master = "M" + repeat.substr(1);
    const std::string shown = "F:Row:FileSys:FileRecord::" + field + ":SAAA:";
    return "{{OPEN C:People:FileSys:File:Filename=people.csv}}People\n{{MASTER " + master +
           "}}{{REPEAT " + repeat + "}}{{DISPLAY " + shown + "}}X{{ENDDISP " + shown +
           "}}\n{{ENDREP " + repeat + "}}{{ENDMAST " + master + "}}End\n";
  }
};

// Many records lacking a field, or a key field, are one warning of the file, which names it, its
// #KEY_FIELDS line or the character it is split at, and the fields of a record; a wrong delimiter
// already told is not told again record by record.
TEST_F(DataSourcesTold, RecordsThatLackTheirFieldsAreOneWarningOfTheFileInWords) {
  std::string fiveFields, semicolons, commas;
  for (int i = 1; i <= 10; ++i)
    fiveFields += "P" + std::to_string(i) + ",Ann,Leeds,9,x\n";
  for (int i = 1; i <= 200; ++i) {
    semicolons += "P" + std::to_string(i) + ";Ann;Leeds\n";
    commas += "P" + std::to_string(i) + ",Ann,Leeds\n";
  }
  const std::string people = file("people.csv");
  struct Case {
    const char *mistake;
    std::string field;
    std::string content;
    std::string warning;
    std::string shown;
  };
  const Case cases[] = {
      {"#KEY_FIELDS 9 on five-field records", "Field02",
       "#FIELD_DELIMITER ,\n#KEY_FIELDS 9\n" + fiveFields,
       "The file " + people +
           " keys its records by the header line \"#KEY_FIELDS 9\", yet one of its records has "
           "5 fields, so its key is <INVALID UNIQUE KEY>: name in #KEY_FIELDS only fields every "
           "record has (without the line, the first field is the key).",
       "Ann"},
      {"a field beyond five", "Field09", "#FIELD_DELIMITER ,\n" + fiveFields,
       "The file " + people +
           " is split at \",\", and one of its records has 5 fields, so Field09 shows <FIELD "
           "INDEX OUT OF RANGE> there: if another character parts its fields, name it in the "
           "header line #FIELD_DELIMITER; else show a field every record has.",
       "<FIELD INDEX OUT OF RANGE>"},
      {"a field beyond the one of a blank-split file", "Field02", "P1\nP2\n",
       "The file " + people +
           " is split at blanks, and one of its records has 1 field, so Field02 shows <FIELD "
           "INDEX OUT OF RANGE> there: if another character parts its fields, name it in the "
           "header line #FIELD_DELIMITER; else show a field every record has.",
       "<FIELD INDEX OUT OF RANGE>"},
      {"semicolons under a declared comma", "Field02", "#FIELD_DELIMITER ,\n" + semicolons,
       "The file " + people +
           " declares the field delimiter \",\", yet its first record holds none and seems "
           "split by \";\": if that separates its fields, make the header line "
           "\"#FIELD_DELIMITER ;\".",
       "<FIELD INDEX OUT OF RANGE>"},
      {"commas without a header line", "Field02", commas,
       "The file " + people +
           " names no field delimiter, so its records are split at blanks, yet its first "
           "record holds \",\": if that separates its fields, make \"#FIELD_DELIMITER ,\" the "
           "first line of the file.",
       "<FIELD INDEX OUT OF RANGE>"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mistake);
    const KivoRun result = generate(records(c.field), {{"people.csv", c.content}});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, warned({c.warning}));
    const std::string report = reportText();
    EXPECT_EQ(report.substr(0, report.find('\n', 7) + 1), "People\n" + c.shown + "\n");
  }
}

// A "#" line with a blank after its "#" is the file's first record, as the guide says; the run
// says it was meant as a header line, instead of telling the file as if it had none.
TEST_F(DataSourcesTold, AHeaderLineWithABlankAfterItsHashIsToldAsSuch) {
  const KivoRun result =
      generate(records("Field01"), {{"people.csv", "# FIELD_DELIMITER ,\nP1,Ann\nP2,Bob\n"}});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, warned({"The file " + file("people.csv") +
                                " starts its records with the line \"# FIELD_DELIMITER ,\", "
                                "which is meant as a header line, yet a header line has no blank "
                                "after \"#\": write it \"#FIELD_DELIMITER ,\"."}));
  EXPECT_EQ(reportText(), "People\n#\nP1,Ann\nP2,Bob\nEnd\n");
  // Written without the blank, it is the header, and nothing is told.
  const KivoRun header =
      generate(records("Field01"), {{"people.csv", "#FIELD_DELIMITER ,\nP1,Ann\nP2,Bob\n"}});
  EXPECT_EQ(header.err, "");
  EXPECT_EQ(reportText(), "People\nP1\nP2\nEnd\n");
}

// The guide's OPEN of each Word file of a folder takes the file's name from the text FullName:
// the report is right, and the run says once, at the OPEN, how it reads that text, however many
// files the REPEAT goes over.
TEST_F(DataSourcesTold, AFileNameTakenFromATextIsOneWarningInWordsAtTheOpen) {
  fs::create_directories(folder_.path() / "docs");
  fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/csv-report/people.docx",
                folder_.path() / "docs/people.docx");
  fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/templates/projects.docx",
                folder_.path() / "docs/projects.docx");
  const std::string repeat = "R:Files:FileSys:File:Dir:FileSys:Directory:N=Contents::::FileSys:"
                             "DirectoryObject::SimpleName";
  const std::string master = "M" + repeat.substr(1);
  const std::string name = "F:Doc:Word:WordFile::SimpleName:SAAA:";
  const KivoRun result = generate(
      "{{OPEN C:Dir:FileSys:Directory:Filename=docs}}Documents\n{{MASTER " + master +
      "}}{{REPEAT " + repeat +
      "}}{{OPEN C:Doc:Word:WordFile:Filename=^AFiles:FileSys:File::FullName}}{{DISPLAY " + name +
      "}}NAME{{ENDDISP " + name + "}}\n{{ENDREP " + repeat + "}}{{ENDMAST " + master + "}}End\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err,
            warned({"The OPEN Doc gives its argument Filename, a file name, the text FullName of "
                    "FileSys File, which is read as a file name: a whole path, or one from the "
                    "template's folder. (guide.docx, paragraph 2: \"NAME\")"}));
  EXPECT_EQ(reportText(), "Documents\npeople.docx\nprojects.docx\nEnd\n");
}

// A Word element is opened through its image, as the guide shows: the document's whole path, "@"
// and the position of a command's start comment; an image that names no element is warned of
// at the OPEN, where it used to give empty values and nothing else.
TEST_F(DataSourcesTold, AWordElementIsOpenedByItsImageAndAnImageOfNoneIsWarnedOfAtTheOpen) {
  EXPECT_NE(
      readFile(std::string(KIVO_SOURCE_DIR) + "/home/help/template-guide.html")
          .find("<code>C:Part:Word:StructuredElement:WriteImage=/home/ann/outline.docx@20</code>"),
      std::string::npos);
  fs::copy_file(std::string(KIVO_SOURCE_DIR) +
                    "/tests/kivo/domains/word/fixtures/outline_libreoffice.docx",
                folder_.path() / "outline.docx");
  const std::string heading = "F:Part:Word:StructuredElement::Heading:SAAA:";
  const auto opening = [&](const std::string &image) {
    return generate("{{OPEN C:Part:Word:StructuredElement:WriteImage=" + image +
                    "}}Outline\n{{DISPLAY " + heading + "}}HEADING{{ENDDISP " + heading +
                    "}}\nEnd\n");
  };
  const KivoRun opened = opening("${KIVO_TEST_ROOT}/outline.docx@20");
  EXPECT_EQ(opened.status, 0) << opened.err;
  EXPECT_EQ(opened.err, "");
  EXPECT_EQ(reportText(), "Outline\nOverview\nEnd\n");
  for (const std::string &image :
       {std::string("nonsense"), folder_.path().string() + "/outline.docx@7"}) {
    SCOPED_TRACE(image);
    const KivoRun none = opening(image);
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.err,
              warned({"The WriteImage \"" + image +
                      "\" names no element of a document, so the OPEN stands for none "
                      "and its values are empty: write the document's whole path, \"@\" "
                      "and the position of a command's start comment in it, such as "
                      "/home/ann/chapter.docx@0. (guide.docx, paragraph 1: \"Outline\")"}));
    EXPECT_EQ(reportText(), "Outline\n\nEnd\n");
  }
}

// A repository's attributes are all texts: a number or truth format, or a comparison with a
// number, is told so in words; `kivo schema` of a repository domain says where its other classes
// come from and where to see them.
TEST_F(DataSourcesTold, ARepositorysAttributesAreSaidToBeTexts) {
  fs::copy_file(std::string(KIVO_BINARY_DIR) + "/examples/talq/Holmex/sample.talq",
                folder_.path() / "sample.talq");
  const std::string open = "{{OPEN C:Prj:Holmex:Project:Path=${KIVO_TEST_ROOT}/sample.talq}}Open\n";
  const auto requirements = [&](const std::string &condition, const std::string &format) {
    const std::string repeat =
        "R:Req:Holmex:Requirement:Prj:Holmex:Project:N=Requirements:" + condition;
    const std::string master = "M" + repeat.substr(1);
    const std::string shown = "F:Req:Holmex:Requirement::Priority:" + format + ":";
    return open + "{{MASTER " + master + "}}{{REPEAT " + repeat + "}}{{DISPLAY " + shown +
           "}}P{{ENDDISP " + shown + "}}\n{{ENDREP " + repeat + "}}{{ENDMAST " + master + "}}End\n";
  };
  const std::string named = templatePath().string() + ": ";
  const std::string asked =
      "kivo: message: " + named + "The run wrote messages to its log. Show the log? [Yes]\n";
  const std::string valueTold = asked + "kivo: " + named +
                                "the report has errors: Kivo: The value cannot be evaluated: "
                                "F:Req:Holmex:Requirement::Priority:";
  const std::string reportLog =
      " (guideRpt.docx, paragraph 2) (the same in 3 records) (the log is " +
      file("guideRptLog.docx") + ")\n";
  struct Case {
    const char *mistake;
    std::string spec;
    std::string err;
  };
  const Case cases[] = {
      {"a number format", requirements("", "NIA"),
       valueTold +
           "NIA: The attribute Priority is a text attribute of a repository, as all of them are, "
           "whatever they hold: write an S format, such as SAAA (NumberModifier)." +
           reportLog},
      {"a truth format", requirements("", "BA"),
       valueTold +
           "BA: The attribute Priority is a text attribute of a repository, as all of them are, "
           "whatever they hold: write an S format, such as SAAA (BooleanModifier)." +
           reportLog},
      {"a comparison with a number", requirements(">=A:Holmex:Requirement::Priority:N2", "SAAA"),
       asked + "kivo: " + named +
           "no report was written: Kivo: The REPEAT over the Requirements of Prj cannot be "
           "evaluated: The "
           "condition compares a text with a number: the attribute is a text attribute of a "
           "repository, as all of them are, whatever they hold; compare it with S and a text, "
           "such as S30. (guide.docx, paragraph 2: \"P\") (the log is " +
           file("guideLog.docx") + ")\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mistake);
    const KivoRun result = generate(c.spec);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
  }
  const std::string note =
      "Holmex is a repository domain: its other classes are the artifact types of the container "
      "an OPEN names (C:Name:Holmex:Project:Path=...), read when a run or an editor meets that "
      "OPEN. Add Command's REPEAT and DISPLAY dialogs on a template that holds it (kivo menu 8 "
      "Plan.docx) list them with their attributes, which are all texts.\n";
  const KivoRun domain = run({"schema", "Holmex"});
  EXPECT_EQ(domain.status, 0) << domain.err;
  EXPECT_EQ(domain.out, "Project\n" + note);
  const KivoRun container = run({"schema", "Holmex", "Project"});
  EXPECT_EQ(container.status, 0) << container.err;
  EXPECT_EQ(container.out.substr(container.out.size() - note.size()), note) << container.out;
}

} // namespace
} // namespace kivo_test
