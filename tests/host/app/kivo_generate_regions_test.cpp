// Reports whose every region holds its own record's values, through the real program: regions
// nested under many others, records that share a key, in-place runs repeated, tables that find
// no object, and one template mistake over many records.
#include "host/app/kivo_program.h"
#include "host/app/template_text.h"
#include "host/word/docx/docx_document.h"
#include "support/test_paths.h"

#include <fstream>
#include <sstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

class ReportRegions : public KivoProgramTest {
protected:
  void writeFile(const std::string &name, const std::string &content) {
    std::ofstream(folder_.path() / name, std::ios::binary) << content;
  }
  // Writes the template and generates it as a new report.
  KivoRun generate(const std::string &spec) {
    writeTemplate(folder_.path() / "plan.docx", spec);
    fs::remove(folder_.path() / "planRpt.docx");
    fs::remove(folder_.path() / "planRptLog.docx");
    return run({"generate", (folder_.path() / "plan.docx").string()});
  }
  // Generates the document in place (the menu's Generate), keeping what it wrote.
  KivoRun generateInPlace() {
    return run({"run", "GenerateBatch", (folder_.path() / "plan.docx").string(), "--save"});
  }
  // The document's main text as its file holds it: "\n" ends a paragraph, "|" a cell or a row,
  // marks and fields' codes left out.
  std::string mainText(const std::string &document) {
    const auto opened = host::word::docx::openDocx(folder_.path() / document);
    const host::word::Document &model = *opened.document;
    std::string letters;
    for (const char16_t c : model.rawText({0, model.length()}))
      if (c == host::word::wch::ParagraphMark)
        letters += '\n';
      else if (c == 7)
        letters += '|';
      else if (c >= u' ' && c < 0x7F)
        letters += static_cast<char>(c);
    return letters;
  }
  std::string text(const std::string &document) {
    const KivoRun opened = run({"open", (folder_.path() / document).string(), "--text"});
    EXPECT_EQ(opened.status, 0) << opened.err;
    return opened.out;
  }

  // The text without its empty lines: a document generated in place keeps hidden empty
  // paragraphs where its regions stood, which `kivo open --text` prints as empty lines.
  std::string linesWithText(const std::string &document) {
    std::string kept;
    std::istringstream lines(text(document));
    for (std::string line; std::getline(lines, line);)
      if (!line.empty())
        kept += line + "\n";
    return kept;
  }
};

// The lines "l1" .. "lN".
std::string numberedLines(int count, const std::string &prefix = "l") {
  std::string lines;
  for (int i = 1; i <= count; ++i)
    lines += prefix + std::to_string(i) + "\n";
  return lines;
}

TEST_F(ReportRegions, ARegionKeepsItsOwnRecordHoweverManyRegionsNestInTheOneBefore) {
  const Records outer("Row", "People");
  const Records inner("Line", "Lines");
  const std::string spec = openFile("People", "people.csv") + openFile("Lines", "lines.csv") +
                           "People\n" + outer.start() + "Outer " + outer.field(1) + " " +
                           outer.field(2) + "\n" + inner.start() + inner.field(1) + "\n" +
                           inner.end() + outer.end() + "End\n";
  struct Case {
    const char *people;
    const char *keys[3];
  };
  // The first field is the records' key: a record rebuilt from its region's key would be the
  // first of that key, or none for an empty one.
  const Case cases[] = {{"#FIELD_DELIMITER ,\na,first\nb,second\na,third\n", {"a", "b", "a"}},
                        {"#FIELD_DELIMITER ,\n,first\n,second\n,third\n", {"", "", ""}}};
  const char *values[] = {"first", "second", "third"};
  for (const Case &test : cases) {
    writeFile("people.csv", test.people);
    // Around the first pass's look-ahead of 64 objects.
    for (const int lines : {63, 64, 65}) {
      SCOPED_TRACE(std::string(test.people) + " with " + std::to_string(lines) + " lines");
      writeFile("lines.csv", numberedLines(lines));
      const KivoRun generated = generate(spec);
      ASSERT_EQ(generated.status, 0) << generated.err;
      std::string expected = "People\n";
      for (int record = 0; record < 3; ++record) {
        expected += "Outer " + std::string(test.keys[record]) + " " + values[record] + "\n";
        expected += numberedLines(lines);
      }
      EXPECT_EQ(text("planRpt.docx"), expected + "End\n");
    }
  }
}

// A recursive REPEAT over a folder tree, each level's name beside its LIMIT's, the LIMIT over
// the level's own folder.
std::string treeTemplate() {
  const std::string repeat = "R:Sub:FileSys:Directory:Dir:FileSys:Directory:N=Contents:|Sub2:"
                             "FileSys:Directory:Sub:FileSys:Directory:N=Contents:";
  const std::string master = "M" + repeat.substr(1);
  const std::string name = "F:Sub:FileSys:Directory::SimpleName:SAAA:";
  const std::string limit = "S:Own:FileSys:Directory:Sub:FileSys:Directory::";
  const std::string own = "F:Own:FileSys:Directory::SimpleName:SAAA:";
  return "{{OPEN C:Dir:FileSys:Directory:Filename=tree}}Tree\n{{MASTER " + master + "}}{{REPEAT " +
         repeat + "}}{{DISPLAY " + name + "}}N{{ENDDISP " + name + "}} ({{LIMIT " + limit +
         "}}{{DISPLAY " + own + "}}O{{ENDDISP " + own + "}}{{ENDLIM " + limit + "}})\n{{ENDREP " +
         repeat + "}}{{ENDMAST " + master + "}}End\n";
}

TEST_F(ReportRegions, EveryLevelOfARecursiveRepeatKeepsItsLimitWhenGeneratedInPlaceAgain) {
  for (const char *folder : {"tree/w", "tree/x/y/z"})
    fs::create_directories(folder_.path() / folder);
  writeTemplate(folder_.path() / "plan.docx", treeTemplate());
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const KivoRun generated = generateInPlace();
    ASSERT_EQ(generated.status, 0) << generated.err;
    EXPECT_EQ(linesWithText("plan.docx"), "Tree\nw (w)\nx (x)\ny (y)\nz (z)\nEnd\n");
  }
}

// Names and their numbers, one paragraph a record.
std::string numbersTemplate(const Records &people) {
  return openFile("People", "people.csv") + "People\n" + people.start() + people.field(1) + " = " +
         people.field(2) + "\n" + people.end() + "End\n";
}

TEST_F(ReportRegions, RecordsThatShareAKeyAreToldOnceAFileWhenGeneratedInPlace) {
  const Records people("Row", "People");
  const std::string records = "a,one\nb,two\na,three\nb,four\n";
  struct Case {
    const char *header;
    const char *again;   // the report generated in place a second time
    std::string warning; // on the second run
  };
  const std::string file = (folder_.path() / "people.csv").string();
  const Case cases[] = {
      // Without #KEY_FIELDS the first field is the key: a and b stand for two records each.
      {"#FIELD_DELIMITER ,\n", "People\na = one\nb = two\na = one\nb = two\nEnd\n",
       "*** Warning: the key of " + file +
           " is not unique (lines 2 and 4): a report generated again shows the first of them "
           "for both; a #KEY_FIELDS header line naming the fields that tell its records apart "
           "makes the key unique\n"},
      {"#FIELD_DELIMITER ,\n#KEY_FIELDS 1 2\n",
       "People\na = one\nb = two\na = three\nb = four\nEnd\n", ""},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.header);
    writeFile("people.csv", test.header + records);
    writeTemplate(folder_.path() / "plan.docx", numbersTemplate(people));
    const KivoRun first = generateInPlace();
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(linesWithText("plan.docx"), "People\na = one\nb = two\na = three\nb = four\nEnd\n");
    const KivoRun second = generateInPlace();
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(linesWithText("plan.docx"), test.again);
    const std::size_t told = second.err.find("*** Warning: the key of");
    EXPECT_EQ(told == std::string::npos
                  ? ""
                  : second.err.substr(told, second.err.find('\n', told) + 1 - told),
              test.warning)
        << second.err;
    EXPECT_EQ(second.err.find("*** Warning: the key of", told + 1), std::string::npos);
  }
}

// Two records that share a key stand for one object when a run in place finds their regions
// again: a region holding regions of its own cannot be rebuilt from it, so the run stops before
// it changes the document and says how the file tells its records apart; with that line added,
// each run gives the document the first gave.
TEST_F(ReportRegions, RecordsThatShareAKeyAroundANestedRegionStopARunInPlaceBeforeItChangesAny) {
  const Records outer("Row", "Outer");
  const Records inner("Line", "Inner");
  writeFile("inner.csv", "#FIELD_DELIMITER ,\ni0\ni1\n");
  const std::string spec = openFile("Outer", "outer.csv") + openFile("Inner", "inner.csv") +
                           "Records\n" + outer.start() + outer.field(2) + "\n" + inner.start() +
                           "- " + inner.field(1, "i") + "\n" + inner.end() + outer.end() + "End\n";
  const std::string generated = "Records\nfirst\n- i0\n- i1\nsecond\n- i0\n- i1\nthird\n- i0\n"
                                "- i1\nEnd\n";
  const std::string file = (folder_.path() / "outer.csv").string();
  const std::string refusal =
      "kivo: the run failed: Kivo: The records of " + file +
      " share a key, so two regions an earlier run wrote for them stand for one record, and the "
      "regions nested in them cannot be written again. Add a #KEY_FIELDS header line to the file "
      "naming the fields that tell its records apart. (plan.docx, paragraph 10: \"third\")";
  const std::string records = "a,first\nb,second\na,third\n";
  for (const bool keyFields : {false, true}) {
    SCOPED_TRACE(keyFields ? "with #KEY_FIELDS" : "without #KEY_FIELDS");
    writeFile("outer.csv", std::string("#FIELD_DELIMITER ,\n") +
                               (keyFields ? "#KEY_FIELDS 1 2\n" : "") + records);
    writeTemplate(folder_.path() / "plan.docx", spec);
    const KivoRun first = generateInPlace();
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(linesWithText("plan.docx"), generated);
    const std::string written = readFile(folder_.path() / "plan.docx");
    for (int again = 2; again <= 3; ++again) {
      SCOPED_TRACE("run " + std::to_string(again));
      const KivoRun next = generateInPlace();
      if (keyFields) {
        EXPECT_EQ(next.status, 0) << next.err;
        EXPECT_EQ(linesWithText("plan.docx"), generated);
        continue;
      }
      EXPECT_EQ(next.status, 1);
      EXPECT_NE(next.err.find(refusal), std::string::npos) << next.err;
      EXPECT_EQ(next.out.find("plan.docx\n"), std::string::npos) << next.out;
      EXPECT_TRUE(readFile(folder_.path() / "plan.docx") == written) << "the document changed";
    }
  }
  EXPECT_NE(readFile(std::string(KIVO_SOURCE_DIR) + "/home/help/troubleshooting.html")
                .find("<td>The records of a file share a key, so two regions an earlier run "),
            std::string::npos);
}

TEST_F(ReportRegions, ATableRepeatWithoutObjectsKeepsTheParagraphBeforeTheTable) {
  const Records people("Row", "People", "");
  const std::string master = people.master + "TABLEINFO:A:0:";
  const std::string spec = "Names" + openFile("People", "people.csv") + "{{MASTER " + master +
                           "}}\n|{{REPEAT " + people.repeat + "}}" + people.field(1) + "|" +
                           people.field(2) + "{{ENDREP " + people.repeat + "}}\n{{ENDMAST " +
                           master + "}}End.\n";
  struct Case {
    const char *records;
    const char *text;
  };
  const Case cases[] = {{"#FIELD_DELIMITER ,\n", "Names\nEnd.\n"},
                        {"#FIELD_DELIMITER ,\nP1,Ann\n", "Names\nP1|Ann||End.\n"}};
  for (const Case &test : cases) {
    SCOPED_TRACE(test.records);
    writeFile("people.csv", test.records);
    const KivoRun generated = generate(spec);
    ASSERT_EQ(generated.status, 0) << generated.err;
    EXPECT_EQ(mainText("planRpt.docx"), test.text);
  }
}

// A template as Kivo > Show Commands shows it, saved so by another program or by a version that
// saved the labels: each command's label ("[MASTER2]"), a COMMENTS field, right after its mark,
// a blank after it unless one follows already.
void labelCommands(const fs::path &path) {
  auto opened = host::word::docx::openDocx(path);
  host::word::Document &document = *opened.document;
  for (std::size_t index = document.commentCount(); index >= 1; --index) {
    const host::word::Comment &comment = document.commentByIndex(index);
    const host::word::Position after = document.commentMark(comment) + 1;
    const std::u16string label =
        u"[" + comment.initials.str() + host::com::utf16FromUtf8(std::to_string(index)) + u"]";
    if (document.charAt(after) != u' ')
      document.insertText(after, u" ");
    (void)document.insertField(after, u"COMMENTS  " + label, label);
  }
  host::word::docx::saveDocx(document, opened.package, path);
}

TEST_F(ReportRegions, ATemplateSavedWithItsCommandsShownGivesTheReportWithoutTheirLabels) {
  const Records people("Row", "People");
  writeFile("people.csv", "#FIELD_DELIMITER ,\nP1,Ann\nP2,Bob\n");
  // A person's own text that reads like a label stays.
  writeTemplate(folder_.path() / "plan.docx", "[DISPLAY4] " + numbersTemplate(people));
  labelCommands(folder_.path() / "plan.docx");
  ASSERT_NE(text("plan.docx").find("[MASTER2]"), std::string::npos) << text("plan.docx");
  fs::remove(folder_.path() / "planRpt.docx");
  const KivoRun generated = run({"generate", (folder_.path() / "plan.docx").string()});
  ASSERT_EQ(generated.status, 0) << generated.err;
  // The blanks saved after the labels are the file's text and stay.
  EXPECT_EQ(text("planRpt.docx"), "[DISPLAY4]  People\n  P1 = Ann \n  P2 = Bob \n End\n");
  const std::string warning = "*** Warning: plan.docx was saved with its commands shown";
  const std::size_t told = generated.err.find(warning);
  EXPECT_NE(told, std::string::npos) << generated.err;
  EXPECT_EQ(generated.err.find(warning, told + 1), std::string::npos) << generated.err;
  // The template keeps what the person saved.
  EXPECT_NE(text("plan.docx").find("[MASTER2]"), std::string::npos);
}

TEST_F(ReportRegions, ARepeatAcrossTwoCellsWithoutTableInfoIsATemplateErrorWithItsFix) {
  const Records people("Row", "People");
  writeFile("people.csv", "#FIELD_DELIMITER ,\nP1,Ann\nP2,Bob\nP3,Cid\n");
  const KivoRun generated =
      generate("Names" + openFile("People", "people.csv") + "\n|" + people.start() +
               people.field(1) + "|" + people.field(2) + people.end() + "\nEnd\n");
  EXPECT_EQ(generated.status, 1);
  EXPECT_NE(generated.err.find("The REPEAT starts in one table cell and ends outside it. To repeat "
                               "a table row, add TABLEINFO:A:0: to the MASTER"),
            std::string::npos)
      << generated.err;
  EXPECT_NE(generated.err.find("(plan.docx, paragraph 2"), std::string::npos) << generated.err;
  EXPECT_EQ(generated.err.find("failed unexpectedly"), std::string::npos) << generated.err;
}

TEST_F(ReportRegions, OneMistakeOfTheTemplateIsOneLineOfTheLogWhateverTheRecordsItCost) {
  const Records people("Row", "People");
  writeFile("people.csv", "#FIELD_DELIMITER ,\nP1,Ann\nP2,Bob\nP3,Cid\n");
  // An attribute's name mistyped, a format that does not exist, and one that does not fit.
  const std::string typo = "F:Row:FileSys:FileRecord::Fieldd01:SAAA:";
  const std::string format = "F:Row:FileSys:FileRecord::Field02:SQQ:";
  const std::string number = "F:Row:FileSys:FileRecord::Field02:NFA:";
  const auto display = [](const std::string &command) {
    return "{{DISPLAY " + command + "}}X{{ENDDISP " + command + "}}";
  };
  const KivoRun generated =
      generate(openFile("People", "people.csv") + "People\n" + people.start() + display(typo) +
               " " + display(format) + " " + display(number) + "\n" + people.end() + "End\n");
  EXPECT_EQ(generated.status, 1);
  EXPECT_EQ(text("planRptLog.docx"),
            "Messages of the generation of " + (folder_.path() / "plan.docx").string() +
                "\n\nKivo: The DISPLAY command cannot be read. [" + typo +
                "]: The class has no attribute named Fieldd01. Did you mean Field01, Field02 or "
                "Field03? kivo schema FileSys FileRecord lists its attributes and relationships. "
                "(plan.docx, paragraph 2: \"X X X\") (the same in 3 records)\n\nKivo: The "
                "DISPLAY command cannot be read. [" +
                format +
                "]: The format's letters are not those its kind takes: S takes case, punctuation "
                "and spacing (SAAA, SCAP), N a number form and a case (NIA), B a case (BA), G a "
                "mode and a case (GAA) (StringModifier). (plan.docx, paragraph 2: \"X X\") (the "
                "same in 3 records)\n\n"
                "Kivo: The value cannot be evaluated: " +
                number +
                " The format is not one for the attribute's kind of value: S formats show texts, "
                "N numbers, B true or false, G pictures; kivo schema DOMAIN CLASS lists each "
                "attribute's kind (NumberModifier). (planRpt.docx, paragraph 2) (the same in 3 "
                "records)\n\n");
}

// A generation in place that failed fails the run, as `kivo generate` does, and names no
// document but its log: the copy it kept of the document before is no report.
TEST_F(ReportRegions, AFailedGenerationInPlaceFailsTheRunAndNamesOnlyItsLog) {
  const std::string log = (folder_.path() / "planLog.docx").string();
  const Records unmatched("Row", "People", "=~A:FileSys:FileRecord::Field02:S\\x5BLe");
  writeFile("people.csv", "#FIELD_DELIMITER ,\nP1,Ann\nP2,Bob\n");
  writeTemplate(folder_.path() / "plan.docx", numbersTemplate(unmatched));
  const KivoRun refused = generateInPlace();
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, log + "\n");
  EXPECT_NE(
      refused.err.find("kivo: the run failed: Kivo: The REPEAT over the Records of People cannot "
                       "be evaluated: The pattern \"[Le\" cannot be used"),
      std::string::npos)
      << refused.err;

  // Run again once its data file is gone, a document generated in place is kept as it was
  // before the run (…Prev), which is still no report.
  fs::remove(log);
  writeTemplate(folder_.path() / "plan.docx", numbersTemplate(Records("Row", "People")));
  ASSERT_EQ(generateInPlace().status, 0);
  fs::remove(folder_.path() / "people.csv");
  const KivoRun failed = generateInPlace();
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, log + "\n");
  EXPECT_NE(failed.err.find("kivo: the run failed: "), std::string::npos) << failed.err;
}

} // namespace
} // namespace kivo_test
