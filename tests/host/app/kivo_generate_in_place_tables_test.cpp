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
#include <regex>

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

// Every character of the document, hidden ones too, but for the marks of comments and fields:
// paragraph marks end lines, a line break shows as "<br>" and a cell's or row's end as "|".
std::string storyText(const fs::path &path) {
  const auto read = host::word::docx::openDocx(path);
  std::u16string out;
  for (const char16_t c : read.document->rawText({0, read.document->length()}))
    if (c == host::word::wch::ParagraphMark)
      out += u"\n";
    else if (c == host::word::wch::LineBreak)
      out += u"<br>";
    else if (c == host::word::wch::CellMark)
      out += u"|";
    else if (c >= u' ')
      out += c;
  return host::com::utf8FromUtf16(out);
}

// The MASTER's text, as its START comment holds it.
std::string masterText(const fs::path &path) {
  const auto read = host::word::docx::openDocx(path);
  for (std::size_t index = 1; index <= read.document->commentCount(); ++index) {
    const std::string text =
        host::com::utf8FromUtf16(read.document->commentText(read.document->commentByIndex(index)));
    if (text.rfind("M:", 0) == 0)
      return text;
  }
  return "";
}

// The links of a document generated in another folder made to name the file of this folder's
// people, as a run here would have written them.
void linkToFolderOf(const fs::path &path) {
  auto opened = host::word::docx::openDocx(path);
  host::word::Document &document = *opened.document;
  std::string file;
  for (const unsigned char c : (path.parent_path() / "people.csv").string()) {
    static constexpr char digits[] = "0123456789ABCDEF";
    if (std::isalnum(c))
      file += static_cast<char>(c);
    else
      file += std::string("\\x") + digits[c >> 4] + digits[c & 0x0F];
  }
  const std::regex earlier("Filename=[^,]*,");
  for (std::size_t index = 1; index <= document.commentCount(); ++index) {
    const host::word::Comment &comment = document.commentByIndex(index);
    const std::string text = host::com::utf8FromUtf16(document.commentText(comment));
    const std::string linked = std::regex_replace(text, earlier, "Filename=" + file + ",");
    if (linked != text)
      document.setCommentText(comment, host::com::utf16FromUtf8(linked));
  }
  host::word::docx::saveDocx(document, opened.package, path);
}

// A document an earlier version generated in place from people.csv (P1, P2) and saved, whose
// repeated row holds a table after the text of its last cell: that version kept the REPEAT's own
// row as text, which made the table's row and the cell's last paragraph lines of their own, so a
// later run would make a record's row of them as rows of the report's table. Whatever the data
// now, the run stops at the first row that holds the table, the document and its previous copy as
// they were.
TEST_F(InPlaceTables, ARowHoldingATableKeptByAnEarlierVersionIsATemplateError) {
  const fs::path previous = folder_.path() / "planPrev.docx";
  const std::string refused = "The repeated table row holds a table in a cell, which a document "
                              "generated in place cannot keep for the next run yet. Generate a "
                              "separate report (Generate Report), or put the table after the "
                              "repeated table (template guide: The table command). (plan.docx, "
                              "paragraph 2";
  for (const std::string records : {"P1,Ann\nP2,Bob\n", "P1,Ann\nP2,Bob\nP3,Cleo\n", "P3,Cleo\n"}) {
    SCOPED_TRACE(records);
    fs::remove(document());
    copyFixture("in_place_row_holding_table_earlier.docx", document().filename().string());
    linkToFolderOf(document());
    fs::copy_file(document(), previous, fs::copy_options::overwrite_existing);
    writeFile("people.csv", "#FIELD_DELIMITER ,\n" + records);
    const std::string before = readFile(document());
    const KivoRun generated = run({"run", "GenerateBatch", document().string(), "--save"});
    EXPECT_EQ(generated.status, 1);
    EXPECT_NE(generated.err.find(refused), std::string::npos) << generated.err;
    EXPECT_TRUE(readFile(document()) == before) << "the document changed";
    EXPECT_TRUE(readFile(previous) == before) << "the previous copy changed";
  }
}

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

// A document an earlier version generated in place from people.csv (P1, P2) and saved: the
// REPEAT's own row kept as text holds its line breaks as "^", its cell's second paragraph as "¶"
// and its empty cell as "``", with nothing escaped. With a record added, the first run writes the
// new record's row from that text as the earlier version did, and the second, reading the text
// the first kept, gives the same document.
TEST_F(InPlaceTables, ARowKeptAsTextByAnEarlierVersionGivesTheSameDocumentAtEveryRun) {
  copyFixture("in_place_row_kept_as_text_earlier.docx", document().filename().string());
  linkToFolderOf(document());
  writeFile("people.csv", "#FIELD_DELIMITER ,\nP1,Ann\nP2,Bob\nP3,Cleo\n");
  std::string shown = "People\n";
  std::string layout = "People\n";
  std::string story = "People\n";
  for (const std::string person : {"P1\tAnn", "P2\tBob", "P3\tCleo"}) {
    const std::string id = person.substr(0, 2);
    const std::string name = person.substr(3);
    shown += id + "\nline two\n\nline four\t" + name + "\nsecond paragraph\t\tlast\n";
    layout += "|" + id + "line twoline four|" + name + " / second paragraph||last|\n";
    story += id + "<br>line two<br><br>line four|" + name + "\nsecond paragraph||last||";
  }
  shown += "\nEnd.\n";
  layout += "X^line two^^line four`Xsecond paragraph``last\nEnd.\n";
  story += "X^line two^^line four`X\u00B6second paragraph``last\nEnd.\n";
  for (int again = 1; again <= 2; ++again) {
    SCOPED_TRACE("run " + std::to_string(again));
    const InPlace next = generateInPlace();
    EXPECT_EQ(next.shown, shown);
    EXPECT_EQ(next.layout, layout);
    EXPECT_EQ(next.tables, 1U);
    EXPECT_EQ(storyText(document()), story);
    // The row is kept with escapes from the first run on, and its record says so, with the
    // codes of the separator and the soft-return alias it is written with, although the earlier
    // version recorded the table's kind already.
    EXPECT_EQ(
        masterText(document()),
        people.tableMaster() +
            "Row:.15\":0:0:0:0:0:0:0:0:0:0:0:0:0:0:1:0:0:1:0:0:96:94:0:0:0:4::0:0::0:0::0:0::0:0:");
  }
}

// The characters that stand for marks while the REPEAT's own row is kept as text (the backquote
// between cells, "^" for a line break, "¶" for a paragraph in a cell) and the escape the row
// keeps them with, held by the template's row as themselves: the rows written from the kept text
// for records added later hold them as the template's row does.
TEST_F(InPlaceTables, ARowsOwnSeparatorsAndAliasesComeBackAsThemselvesInRowsAddedLater) {
  const struct {
    const char *name;
    std::string left, right; // the texts of the row's two cells, around its fields
    std::string kept;        // the row kept as text, its fields shown as "X"
  } cases[] = {
      {"the field separator", " x`y", "`z", "X x\u241B\u241Fy`\u241B\u241FzX"},
      {"the aliases of a paragraph mark and a line break", " See \u00B6 4", "a^b ",
       "X See \u241B\u240D 4`a\u241B\u240Bb X"},
      {"the escape and a code", " \u241B\u241F", "\u241B ", "X \u241B\u2400\u241F`\u241B\u2400 X"},
  };
  // The letters the layout shows.
  const auto printable = [](const std::string &text) {
    std::string letters;
    for (const char c : text)
      if (c >= ' ' && c < 0x7F)
        letters += c;
    return letters;
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("people.csv", "#FIELD_DELIMITER ,\nP1,Ann\n");
    writeTemplate(document(), kPeople + people.masterStart() + "\n|" + people.repeatStart() +
                                  people.field(1) + c.left + "|" + c.right + people.field(2) +
                                  people.repeatEnd() + "\n" + people.masterEnd() + "End.");
    std::string shown = "People\n";
    std::string layout = "People\n";
    for (const auto &[id, name] :
         {std::pair<std::string, std::string>{"P1", "Ann"}, {"P2", "Bob"}}) {
      shown += id + c.left + "\t" + c.right + name + "\n";
      layout += "|" + id + printable(c.left) + "|" + printable(c.right) + name + "|\n";
    }
    generateInPlace();
    writeFile("people.csv", "#FIELD_DELIMITER ,\nP1,Ann\nP2,Bob\n");
    for (int again = 2; again <= 3; ++again) {
      SCOPED_TRACE("run " + std::to_string(again));
      const InPlace next = generateInPlace();
      EXPECT_EQ(next.shown, shown + "\nEnd.\n");
      EXPECT_EQ(next.layout, layout + printable(c.kept) + "\nEnd.\n");
      // Kept as text, each such character is the escape and a code of its own.
      const std::string story = storyText(document());
      EXPECT_NE(story.find("|" + c.kept + "\nEnd."), std::string::npos) << story;
    }
  }
}

// Text after the ENDREP in the repeated row's last cell, in a paragraph of its own there or
// after a blank: each run tells it at its own place, its paragraph and its words, not at the
// words before the ENDREP.
TEST_F(InPlaceTables, TextAfterTheEndRepeatInTheLastCellIsToldAtItsOwnPlace) {
  // The place at the first run, and at the second, where the first object's row stands above.
  const struct {
    const char *after;
    const char *first;
    const char *second;
  } cases[] = {
      {" units", "paragraph 3: \"units\"", "paragraph 6: \"units\""},
      {"\\units", "paragraph 4: \"units\"", "paragraph 7: \"units\""},
      {" \\units of \\stock", "paragraph 4: \"units of\"", "paragraph 7: \"units of\""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.after);
    writeFile("people.csv", "#FIELD_DELIMITER ,\nP1,Ann\n");
    writeTemplate(document(), kPeople + people.masterStart() + "\n|" + people.repeatStart() +
                                  people.field(1) + "|" + people.field(2, "x") +
                                  people.repeatEnd() + c.after + "\n" + people.masterEnd() +
                                  "End.");
    for (int again = 1; again <= 2; ++again) {
      SCOPED_TRACE("run " + std::to_string(again));
      const KivoRun generated = run({"run", "GenerateBatch", document().string(), "--save"});
      const std::string place = "(plan.docx, " + std::string(again == 1 ? c.first : c.second) + ")";
      EXPECT_NE(generated.err.find("put the text after the table. " + place), std::string::npos)
          << generated.err;
      writeFile("people.csv", "#FIELD_DELIMITER ,\nP1,Ann\nP2,Bob\n");
    }
  }
}

} // namespace
} // namespace kivo_test
