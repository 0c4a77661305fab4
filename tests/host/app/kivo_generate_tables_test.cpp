// Table shapes past the flat table through the real program, on both of the generator's roads
// (the filled copy refused and allowed): repeated rows of tables in cells of other tables, tables
// in a repeated row, a REPEAT inside a cell, an ENDREP before the row's last cell, and a table in
// a cell generated in place. Each gives the report the template shows, with as many tables, or a
// template error at the command saying how to write it; never a report that lost rows.
#include "host/app/kivo_program.h"
#include "host/app/table_layout.h"
#include "host/app/table_shapes.h"
#include "host/app/template_text.h"
#include "host/word/docx/docx_document.h"
#include "support/package_parts.h"

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

// What a run gave: its exit status and standard error, and the report's layout and tables.
struct Outcome {
  int status = -1;
  std::string err;
  std::string layout;
  std::size_t tables = 0;
};

class TableShapes : public KivoProgramTest {
protected:
  void SetUp() override {
    KivoProgramTest::SetUp();
    writeTableShapesData(folder_.path());
  }

  // Generates the template on both roads, expects the same outcome and report from each, and
  // gives the outcome.
  Outcome generate(const std::string &spec) {
    const fs::path templatePath = folder_.path() / "plan.docx";
    const fs::path reportPath = folder_.path() / "planRpt.docx";
    writeTemplate(templatePath, spec);
    Outcome outcomes[2];
    std::string written[2];
    for (int road = 0; road < 2; ++road) {
      fs::remove(reportPath);
      fs::remove(folder_.path() / "planRptLog.docx");
      std::map<std::string, std::string> settings;
      if (road == 0)
        settings.emplace("KIVO_FILLED_COPY", "refuse");
      const KivoRun run = this->run({"generate", templatePath.string()}, settings);
      outcomes[road].status = run.status;
      outcomes[road].err = run.err;
      if (run.status != 0 || !fs::exists(reportPath))
        continue;
      written[road] = readFile(reportPath);
      const auto opened = host::word::docx::openDocx(reportPath);
      const TableLayout layout(*opened.document);
      outcomes[road].layout = layout.text();
      outcomes[road].tables = layout.tableCount();
    }
    EXPECT_EQ(outcomes[0].status, outcomes[1].status);
    EXPECT_EQ(outcomes[0].layout, outcomes[1].layout);
    for (const std::string &line : partDifferences(reportPath.string(), written[0], written[1]))
      ADD_FAILURE() << "the roads differ: " << line;
    return outcomes[1];
  }
};

TEST_F(TableShapes, EachShapeGivesItsReportOrATemplateErrorSayingHowToWriteIt) {
  for (const TableShape &shape : tableShapes()) {
    SCOPED_TRACE(shape.name);
    const Outcome outcome = generate(shape.spec);
    if (shape.error.empty()) {
      EXPECT_EQ(outcome.status, 0) << outcome.err;
      EXPECT_EQ(outcome.layout, shape.report);
      EXPECT_EQ(outcome.tables, shape.tables);
      continue;
    }
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find(shape.error), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("(plan.docx, paragraph"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find("failed unexpectedly"), std::string::npos) << outcome.err;
  }
}

// Text after the ENDREP in the repeated row's last cell is in no row: the run tells it once, at
// the ENDREP, however many objects there are.
TEST_F(TableShapes, TextAfterTheEndRepeatInTheRowsLastCellIsToldOnceAtTheEndRepeat) {
  const Outcome outcome = generate(kPeople + people.masterStart() + "\n|" + people.repeatStart() +
                                   people.field(1) + "|" + people.field(2) + people.repeatEnd() +
                                   " units\n" + people.masterEnd() + "After");
  EXPECT_EQ(outcome.status, 1);
  const std::string told = "Kivo: The text after the ENDREP in the repeated table row's last cell "
                           "is left out of every row: move the ENDREP to the end of the cell to "
                           "repeat the text, or put the text after the table. (plan.docx, "
                           "paragraph 3: \"units\")";
  EXPECT_NE(outcome.err.find("the report has errors: " + told), std::string::npos) << outcome.err;
  const KivoRun log = run({"open", (folder_.path() / "planRptLog.docx").string(), "--text"});
  const std::size_t first = log.out.find(told);
  EXPECT_NE(first, std::string::npos) << log.out;
  EXPECT_EQ(log.out.find(told, first + 1), std::string::npos) << log.out;
}

// Generated in place, a REPEAT over the rows of a table in a cell would leave its own row a
// hidden row of that table: the run stops at the REPEAT and the document stays as it was.
TEST_F(TableShapes, ATableRepeatInACellGeneratedInPlaceIsATemplateError) {
  const fs::path document = folder_.path() / "plan.docx";
  writeTemplate(document, kPeople + "\n|Outer left|" + kInnerTable + "\n|second|row\nAfter");
  const std::string before = readFile(document);
  const KivoRun generated = run({"run", "GenerateBatch", document.string(), "--save"});
  EXPECT_EQ(generated.status, 1);
  EXPECT_NE(generated.err.find("The REPEAT repeats the rows of a table that stands in a cell of "
                               "another table, which a document generated in place cannot hold "
                               "yet. Generate a separate report"),
            std::string::npos)
      << generated.err;
  EXPECT_NE(generated.err.find("(plan.docx, paragraph"), std::string::npos) << generated.err;
  EXPECT_EQ(readFile(document), before);
}

// Generated in place, the REPEAT's own rows are kept as text for the next run, which holds no
// table: a table in the repeated rows where a separate report holds it stops the run at the REPEAT
// before anything is written, the document as it was and no previous copy made, while a separate
// report of the same template gives every object's row its table. A table where no report holds
// it keeps the message any report gives it.
TEST_F(TableShapes, ATableInTheRepeatedRowsGeneratedInPlaceIsATemplateError) {
  // At the REPEAT's paragraph.
  const std::string inPlace = "The repeated table row holds a table in a cell, which a document "
                              "generated in place cannot keep for the next run yet. Generate a "
                              "separate report (Generate Report), or put the table after the "
                              "repeated table (template guide: The table command). (plan.docx, "
                              "paragraph 2";
  const std::string beforeLast = "The repeated table row holds a table in a cell before its last";
  const auto oneRow = [](const std::string &cells) {
    return kPeople + people.masterStart() + "\n|" + people.repeatStart() + cells +
           people.repeatEnd() + "\n" + people.masterEnd() + "After";
  };
  const std::string table = "\\^s1^s2\\";
  struct Case {
    const char *name;
    std::string spec;
    std::string error;
    std::string report; // as a separate report gives it; none where any report stops
  };
  const Case cases[] = {
      {"after the text of the last cell",
       oneRow(people.field(1) + "|" + people.field(2) + table + "tail"), inPlace,
       "|P1|Ann / {|s1|s2|} / tail|\n|P2|Bob / {|s1|s2|} / tail|\n|P3|Cleo / {|s1|s2|} / tail|\n"},
      {"ending the last cell", oneRow(people.field(1) + "|" + people.field(2) + table), inPlace,
       "|P1|Ann / {|s1|s2|}|\n|P2|Bob / {|s1|s2|}|\n|P3|Cleo / {|s1|s2|}|\n"},
      {"after the text of a row of one cell", oneRow(people.field(1) + table + "tail"), inPlace,
       "|P1 / {|s1|s2|} / tail|\n|P2 / {|s1|s2|} / tail|\n|P3 / {|s1|s2|} / tail|\n"},
      {"in the last cell of the second of two rows",
       twoRepeatedRows(people.field(1) + "|first", people.field(2) + "|second" + table + "tail"),
       inPlace,
       "|P1|first|\n|Ann|second / {|s1|s2|} / tail|\n|P2|first|\n|Bob|second / {|s1|s2|} / "
       "tail|\n|P3|first|\n|Cleo|second / {|s1|s2|} / tail|\n"},
      {"after the text of a middle cell",
       oneRow(people.field(1) + table + "tail|" + people.field(2)), beforeLast, ""},
      {"starting the last cell", oneRow(people.field(1) + "|" + table.substr(1) + people.field(2)),
       beforeLast, ""},
      {"in the last cell of the first of two rows",
       twoRepeatedRows(people.field(1) + "|first" + table + "tail", people.field(2) + "|second"),
       beforeLast, ""},
  };
  const fs::path document = folder_.path() / "plan.docx";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    writeTemplate(document, c.spec);
    const std::string before = readFile(document);
    const KivoRun generated = run({"run", "GenerateBatch", document.string(), "--save"});
    EXPECT_EQ(generated.status, 1);
    EXPECT_NE(generated.err.find(c.error), std::string::npos) << generated.err;
    EXPECT_NE(generated.err.find("(plan.docx, paragraph"), std::string::npos) << generated.err;
    EXPECT_TRUE(readFile(document) == before) << "the document changed";
    EXPECT_FALSE(fs::exists(folder_.path() / "planPrev.docx"));
    EXPECT_EQ(hiddenFiles(), std::vector<std::string>{});
    if (c.report.empty())
      continue;
    const Outcome separate = generate(c.spec);
    EXPECT_EQ(separate.status, 0) << separate.err;
    EXPECT_EQ(separate.layout, "People\n" + c.report + "After\n");
  }
}

} // namespace
} // namespace kivo_test
