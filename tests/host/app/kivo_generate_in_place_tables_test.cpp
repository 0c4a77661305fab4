// Table regions generated in place again and again through the real program (the menu's
// Generate, kept): the REPEAT's own row, kept hidden under the object rows as text between runs,
// becomes a row of the report's table again, never a table of its own; each run gives the
// document the first gave.
#include "host/app/in_place_runs.h"
#include "host/app/table_layout.h"
#include "host/app/table_shapes.h"
#include "host/app/template_text.h"
#include "host/word/docx/docx_document.h"

#include <fstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

// The document as a run left it: what it shows, and its layout with its tables.
struct InPlace {
  std::string shown;
  std::string layout;
  std::size_t tables = 0;
  std::size_t mergedCells = 0; // merged with the cell above or below
};

class InPlaceTables : public KivoProgramTest {
protected:
  void SetUp() override {
    KivoProgramTest::SetUp();
    writeFile("people.csv", "#FIELD_DELIMITER ,\nP1,Ann\nP2,Bob\nP3,Cleo\n");
    writeFile("lines.csv", "#FIELD_DELIMITER ,\nl1,x\nl2,y\n");
  }
  void writeFile(const std::string &name, const std::string &content) {
    std::ofstream(folder_.path() / name, std::ios::binary) << content;
  }
  fs::path document() const { return folder_.path() / "plan.docx"; }

  // Generates the document in place and keeps it; the run must succeed.
  InPlace generateInPlace() {
    const KivoRun generated = run({"run", "GenerateBatch", document().string(), "--save"});
    EXPECT_EQ(generated.status, 0) << generated.err;
    const KivoRun opened = run({"open", document().string(), "--text"});
    EXPECT_EQ(opened.status, 0) << opened.err;
    const auto read = host::word::docx::openDocx(document());
    const TableLayout layout(*read.document);
    std::size_t merged = 0;
    for (const host::word::Table *table : read.document->tables())
      for (std::size_t r = 0; r < table->rowCount(); ++r)
        for (std::size_t c = 0; c < table->row(r).cellCount(); ++c)
          merged += table->row(r).cell(c).properties().keptXml.find("vMerge") != std::string::npos;
    return {opened.out, layout.text(), layout.tableCount(), merged};
  }
};

TEST_F(InPlaceTables, EachRunGivesTheDocumentTheFirstGaveWithAsManyTables) {
  const Records lines("Line", "Lines");
  const std::string twoRows = kPeople + people.masterStart() + "\n|" + people.repeatStart() +
                              people.field(1) + "|first\n|" + people.field(2) + "|second" +
                              people.repeatEnd() + "\n" + people.masterEnd() + "After";
  struct Shape {
    const char *name;
    std::string spec;
    std::string layout; // of the first run: the REPEAT's own rows hidden, its last kept as text
    std::size_t tables;
    bool merged = false;
  };
  // A cell whose paragraph REPEAT spans two paragraphs: the REPEAT's own row kept as text holds
  // them in one line.
  const std::string twoParagraphsRow = people.repeatStart() + people.field(1) + "|" +
                                       lines.start() + lines.field(1) + "\\" + lines.field(2) +
                                       "\\" + lines.end() + people.repeatEnd();
  const std::string twoParagraphsRows = "|P1|l1 / x / l2 / y / X / X / |\n"
                                        "|P2|l1 / x / l2 / y / X / X / |\n"
                                        "|P3|l1 / x / l2 / y / X / X / |\nX`XX\nAfter\n";
  const std::string headed = people.master + "TABLEINFO:A:1:";
  const std::string twoRowsLayout = "People\n|P1|first|\n|Ann|second|\n|P2|first|\n|Bob|second|\n"
                                    "|P3|first|\n|Cleo|second|\n|X|first|\nX`second\nAfter\n";
  const Shape shapes[] = {
      {"a REPEAT over two rows", twoRows, twoRowsLayout, 1},
      {"a REPEAT over two rows whose first column is merged down", twoRows, twoRowsLayout, 1, true},
      {"a paragraph REPEAT in the repeated row",
       kPeople + openFile("Lines", "lines.csv") + people.masterStart() + "\n|" +
           people.repeatStart() + people.field(1) + "|" + lines.start() + lines.field(1) + " " +
           lines.end() + people.repeatEnd() + "\n" + people.masterEnd() + "After",
       "People\n|P1|l1 l2 X |\n|P2|l1 l2 X |\n|P3|l1 l2 X |\nX`X \nAfter\n", 1},
      {"a paragraph REPEAT over two paragraphs of a cell in the repeated row",
       kPeople + openFile("Lines", "lines.csv") + people.masterStart() + "\n|" + twoParagraphsRow +
           "\n" + people.masterEnd() + "After",
       "People\n" + twoParagraphsRows, 1},
      {"a paragraph REPEAT over two paragraphs of a cell in the row under a heading row",
       kPeople + openFile("Lines", "lines.csv") + "{{MASTER " + headed + "}}\n|Id|Lines\n|" +
           twoParagraphsRow + "\n{{ENDMAST " + headed + "}}After",
       "People\n|Id|Lines|\n" + twoParagraphsRows, 1},
      {"a table REPEAT in a paragraph REPEAT",
       kPeople + openFile("Lines", "lines.csv") + "\n" + lines.start() + "Line " + lines.field(1) +
           people.masterStart() + "\n|" + people.repeatStart() + people.field(1) + "|" +
           people.field(2) + people.repeatEnd() + "\n" + people.masterEnd() + "\n" + lines.end() +
           "After",
       "People\nLine l1\n|P1|Ann|\n|P2|Bob|\n|P3|Cleo|\nX`X\n\nLine l2\n|P1|Ann|\n|P2|Bob|\n"
       "|P3|Cleo|\nX`X\n\nLine X\nX`X\n\nAfter\n",
       2},
  };
  for (const Shape &shape : shapes) {
    SCOPED_TRACE(shape.name);
    writeTemplate(document(), shape.spec);
    if (shape.merged)
      mergeFirstColumnDown(document());
    const InPlace first = generateInPlace();
    EXPECT_EQ(first.layout, shape.layout);
    EXPECT_EQ(first.tables, shape.tables) << first.layout;
    EXPECT_EQ(first.mergedCells > 0, shape.merged);
    for (int again = 2; again <= 3; ++again) {
      SCOPED_TRACE("run " + std::to_string(again));
      const InPlace next = generateInPlace();
      EXPECT_EQ(next.shown, first.shown);
      EXPECT_EQ(next.layout, first.layout);
      EXPECT_EQ(next.tables, first.tables);
      EXPECT_EQ(next.mergedCells, first.mergedCells);
    }
  }
}

} // namespace
} // namespace kivo_test
