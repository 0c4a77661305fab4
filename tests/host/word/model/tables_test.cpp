// Tables in the story: conversion both ways, cells at positions, rows inserted and deleted.
#include "host/word/model/document.h"
#include "host/word/model/model_invariants.h"

#include <gtest/gtest.h>

namespace {

using namespace host::word;
using word_test::brokenInvariant;
using word_test::visible;

// The whole story is shown, its final paragraph mark included, so expected strings end in "|".
// That sign stands for a paragraph mark and {7} for a cell mark or a row's end mark.
std::string storyText(const Document &doc) { return visible(doc.rawText({0, doc.length()})); }

// "intro|a,b|c,d|outro|" with the two middle paragraphs as a 2x2 table.
Table &twoByTwo(Document &doc) {
  // The first row's text starts at 6 and the second paragraph's mark is at 13. A range need only
  // reach into a paragraph for all of it to become a row. The reference returned is good only
  // while the document keeps the table.
  doc.insertText(0, u"intro\ra,b\rc,d\routro");
  return doc.convertTextToTable({6, 13}, u',');
}

TEST(TextToTable, EachParagraphARowLongerByOnePerRow) {
  Document doc;
  // The inserted text is 19 characters long. It is added to the empty document's length before the
  // helper runs, so only the two row end marks remain as growth.
  Position before = doc.length() + 19;
  Table &table = twoByTwo(doc);
  EXPECT_EQ(storyText(doc), "intro|a{7}b{7}{7}c{7}d{7}{7}outro|");
  EXPECT_EQ(doc.length(), before + 2);
  ASSERT_EQ(table.rowCount(), 2u);
  EXPECT_EQ(table.row(1).cellCount(), 2u);
  EXPECT_EQ(doc.columnCount(table), 2u);
  // Ranges include their closing marks. Each row takes five characters, 6 to 10 and 11 to 15, so
  // the table ends at 16, and cell (1,1) is "d" at 13 with its mark at 14.
  EXPECT_EQ(doc.tableRange(table), (TextRange{6, 16}));
  EXPECT_EQ(doc.rowRange(table, 1), (TextRange{11, 16}));
  EXPECT_EQ(doc.cellRange(table, 1, 1), (TextRange{13, 15}));
  // The view shows each cell or row mark as two characters, so the row's five story characters
  // become eight.
  EXPECT_EQ(doc.viewText({6, 11}, {}), u"a\r\ab\r\a\r\a");
  EXPECT_EQ(brokenInvariant(doc), "");
}

TEST(TableToText, EachRowAParagraphShorterByOnePerRow) {
  Document doc;
  Table &table = twoByTwo(doc);
  Position before = doc.length();
  // Inside a row the cell mark turns into the separator, the last cell's mark into a paragraph
  // mark, and the row's end mark goes. The returned range covers both new paragraphs of four
  // characters, 6 to 14, marks included.
  TextRange text = doc.convertTableToText(table, u'\t');
  EXPECT_EQ(storyText(doc), "intro|a{9}b|c{9}d|outro|");
  EXPECT_EQ(doc.length(), before - 2);
  EXPECT_EQ(text, (TextRange{6, 14}));
  EXPECT_TRUE(doc.tables().empty());
  EXPECT_EQ(brokenInvariant(doc), "");
}

TEST(TableToText, SelectedRowsOnlyTheRowsBelowATableOfTheirOwn) {
  struct Case {
    std::size_t first, count;
    const char *text;
    std::vector<TextRange> tables;
  };
  // Rows start at 2, 7 and 12 and shrink from five characters to four when converted. Converting
  // the middle one leaves a table at 2 to 7, text at 7 to 11 and the last row as a second table at
  // 11 to 16.
  const Case cases[] = {
      {2, 1, "x|a{7}1{7}{7}b{7}2{7}{7}c{9}3|y|", {{2, 12}}},
      {0, 1, "x|a{9}1|b{7}2{7}{7}c{7}3{7}{7}y|", {{6, 16}}},
      {1, 1, "x|a{7}1{7}{7}b{9}2|c{7}3{7}{7}y|", {{2, 7}, {11, 16}}},
      {0, 3, "x|a{9}1|b{9}2|c{9}3|y|", {}},
  };
  for (const Case &row : cases) {
    Document doc;
    doc.insertText(0, u"x\ra;1\rb;2\rc;3\ry");
    Table &table = doc.convertTextToTable({2, 13}, u';');
    TextRange text = doc.convertRowsToText(table, row.first, row.count, u'\t');
    std::vector<TextRange> tables;
    for (Table *left : doc.tables())
      tables.push_back(doc.tableRange(*left));
    EXPECT_EQ(storyText(doc), row.text) << row.first;
    EXPECT_EQ(tables, row.tables) << row.first;
    EXPECT_EQ(text.end - text.start, static_cast<Position>(row.count) * 4) << row.first;
    EXPECT_EQ(brokenInvariant(doc), "") << row.first;
  }
}

TEST(TextToTable, LastParagraphGetsAParagraphAfterTheTable) {
  Document doc;
  doc.insertText(0, u"x;y");
  // The story's last paragraph mark is used up as the cell mark after "y", and a table can't end
  // the story, so a fresh paragraph mark follows it.
  doc.convertTextToTable({0, 1}, u';');
  EXPECT_EQ(storyText(doc), "x{7}y{7}{7}|");
  EXPECT_EQ(brokenInvariant(doc), "");
}

TEST(TextToTable, RefusesTextThatIsAlreadyATableOrBreaksAField) {
  Document doc;
  Table &table = twoByTwo(doc);
  EXPECT_THROW(doc.convertTextToTable({0, 10}, u','), ModelError);
  EXPECT_THROW(doc.convertTextToTable(doc.cellRange(table, 0, 0), u','), ModelError)
      << "a cell's last paragraph ends with its cell mark";
  Document fields;
  fields.insertText(0, u"a\rb");
  fields.insertField(1, u"QUOTE", u"x\ry");
  // The field's result holds a paragraph mark, so a row made from the first paragraph would
  // contain only part of the field.
  EXPECT_THROW(fields.convertTextToTable({0, 4}, u','), ModelError);
}

TEST(TextToTable, SeparatorsInsideAFieldStayText) {
  Document doc;
  doc.insertText(0, u"a,b");
  // The field goes between the comma and "b", so the text has one comma outside the field and one
  // each in its code and result. Only the outer one splits, giving two cells.
  doc.insertField(2, u"QUOTE \"x,y\"", u"x,y");
  Table &table = doc.convertTextToTable({0, 1}, u',');
  EXPECT_EQ(table.row(0).cellCount(), 2u);
  EXPECT_EQ(brokenInvariant(doc), "");
}

TEST(CellAt, FindsInnermostCellRowMarkAndNothingOutside) {
  Document doc;
  Table &outer = twoByTwo(doc);
  // A nested table in cell (1,0): "c" becomes "c|p;q|" and its second paragraph a table
  // whose last cell mark takes the place of that paragraph's mark.
  doc.insertText(12, u"\rp;q\r");
  // The range starts at "p". The new row needs an end mark, which pushes the outer cell's own mark
  // from 17 to 18, and the probes below rely on that.
  Table &inner = doc.convertTextToTable({13, 14}, u';');
  EXPECT_EQ(inner.parentRow, &outer.row(1));
  EXPECT_EQ(inner.parentCell, 0);
  EXPECT_EQ(storyText(doc), "intro|a{7}b{7}{7}c|p{7}q{7}{7}{7}d{7}{7}outro|");

  struct Probe {
    Position at;
    const Table *table;
    std::size_t row;
    // A value of -1 means the position is the row's end mark, which belongs to the row but to no
    // cell.
    int cell;
  };
  const Probe probes[] = {
      {6, &outer, 0, 0},   // first cell's start
      {8, &outer, 0, 1},   // just after a cell mark
      {10, &outer, 0, -1}, // the row's end mark
      {12, &outer, 1, 0},  // in the outer cell before the nested table
      {13, &inner, 0, 0},  {15, &inner, 0, 1},
      {17, &inner, 0, -1}, {18, &outer, 1, 0}, // the outer cell's mark right after the nested table
      {19, &outer, 1, 1},
  };
  for (const Probe &p : probes) {
    auto at = doc.cellAt(p.at);
    ASSERT_TRUE(at) << p.at;
    EXPECT_EQ(at->table, p.table) << p.at;
    EXPECT_EQ(at->row, p.row) << p.at;
    EXPECT_EQ(at->cell, p.cell) << p.at;
  }
  EXPECT_FALSE(doc.cellAt(0));
  EXPECT_FALSE(doc.cellAt(doc.length() - 1));
  EXPECT_EQ(doc.nestedTables(outer), std::vector<Table *>{&inner});
  // Only tables standing directly in the story are listed here; the inner one is reached through
  // the outer.
  EXPECT_EQ(doc.tables(), std::vector<Table *>{&outer});
  EXPECT_EQ(brokenInvariant(doc), "");

  // The inner table becomes the paragraph "p,q|", and the outer cell's mark after it becomes a
  // comma, so the text ",d" starts a paragraph of its own.
  doc.convertTableToText(outer, u',');
  EXPECT_EQ(storyText(doc), "intro|a,b|c|p,q|,d|outro|") << "nested tables convert too";
  EXPECT_EQ(brokenInvariant(doc), "");
}

// Rows made alike share their cells' properties, as runs share formats; a cell changed gets
// its own, and the others keep theirs.
TEST(Rows, CellsMadeAlikeShareTheirPropertiesUntilOneIsChanged) {
  Document doc;
  Table &table = twoByTwo(doc);
  table.row(1).cell(1).editProperties().width = 72;
  doc.insertRowAbove(table, 1);
  doc.insertRowAbove(table, 1);
  ASSERT_EQ(table.rowCount(), 4u);
  // Addresses are compared, not values, since equal but separate copies would pass a comparison of
  // values.
  EXPECT_EQ(&table.row(1).cell(1).properties(), &table.row(2).cell(1).properties());
  EXPECT_EQ(&table.row(0).cell(0).properties(), &table.row(1).cell(0).properties());
  table.row(2).cell(1).editProperties().width = 36;
  EXPECT_EQ(table.row(1).cell(1).properties().width, 72);
  EXPECT_EQ(table.row(2).cell(1).properties().width, 36);
  EXPECT_EQ(table.row(3).cell(1).properties().width, 72);
  // The copied row goes in right at the table's end and must join that table as row 4, not start
  // another. Its properties must still be the shared object after passing through the fragment.
  const Fragment rows = doc.copy(doc.rowRange(table, 3));
  doc.insertFragment(doc.rowRange(table, 3).end, rows);
  ASSERT_EQ(table.rowCount(), 5u);
  EXPECT_EQ(&table.row(4).cell(1).properties(), &table.row(1).cell(1).properties());
  EXPECT_EQ(brokenInvariant(doc), "");
}

TEST(Rows, InsertAboveCopiesCellsAndDeleteTakesWholeRows) {
  Document doc;
  Table &table = twoByTwo(doc);
  table.row(1).cell(1).editProperties().width = 72;
  table.row(1).cell(1).editProperties().values[236] = 3;
  doc.insertRowAbove(table, 1);
  EXPECT_EQ(storyText(doc), "intro|a{7}b{7}{7}{7}{7}{7}c{7}d{7}{7}outro|");
  ASSERT_EQ(table.rowCount(), 3u);
  // This compares values: the new row takes its properties from the row it was inserted above, but
  // none of its text.
  EXPECT_EQ(table.row(1).cell(1).properties(), table.row(2).cell(1).properties());
  EXPECT_FALSE(table.row(1).heading);

  doc.insertText(doc.cellRange(table, 1, 0).start, u"new");
  EXPECT_EQ(doc.viewText(doc.rowRange(table, 1), {}), u"new\r\a\r\a\r\a");
  // The arguments are the first row and a count, so rows 0 and 1 go and the row with "c" and "d"
  // becomes row 0.
  doc.deleteRows(table, 0, 2);
  EXPECT_EQ(storyText(doc), "intro|c{7}d{7}{7}outro|");
  EXPECT_EQ(table.rowCount(), 1u);
  EXPECT_EQ(brokenInvariant(doc), "");

  // The id is read while the table exists, because deleting its last row removes the table and
  // leaves the reference unusable.
  std::uint64_t id = table.id;
  EXPECT_EQ(doc.tableById(id), &table);
  doc.deleteRows(table, 0, 1);
  EXPECT_TRUE(doc.tables().empty()) << "a table without rows goes";
  EXPECT_EQ(doc.tableById(id), nullptr);
  EXPECT_EQ(storyText(doc), "intro|outro|");
}

TEST(DeleteRange, AcrossCellsKeepsTheMarksOfRowsNotWhollyDeleted) {
  struct Case {
    const char *name;
    TextRange range;
    const char *text;
    std::size_t rows;
  };
  // A row goes only when the range covers its end mark along with all its cells; otherwise its
  // text goes and its marks stay. Range {6, 12} takes row 0 whole but only "c" from row 1. Range
  // {2, 7} also keeps the paragraph mark at 5, since "in" can't run into a cell, while {3, 18}
  // removes the table and joins "int" with "tro".
  const Case cases[] = {
      {"inside one cell", {6, 7}, "intro|{7}b{7}{7}c{7}d{7}{7}outro|", 2},
      {"across two cells", {6, 9}, "intro|{7}{7}{7}c{7}d{7}{7}outro|", 2},
      {"a whole row", {6, 11}, "intro|c{7}d{7}{7}outro|", 1},
      {"a row and part of the next", {6, 12}, "intro|{7}d{7}{7}outro|", 1},
      {"text before and part of the table", {2, 7}, "in|{7}b{7}{7}c{7}d{7}{7}outro|", 2},
      {"the whole table and around it", {3, 18}, "inttro|", 0},
      {"part of the table and after it", {13, 18}, "intro|a{7}b{7}{7}c{7}{7}{7}tro|", 2},
  };
  for (const Case &c : cases) {
    Document doc;
    twoByTwo(doc);
    doc.deleteRange(c.range);
    EXPECT_EQ(storyText(doc), c.text) << c.name;
    std::size_t rows = doc.tables().empty() ? 0 : doc.tables()[0]->rowCount();
    EXPECT_EQ(rows, c.rows) << c.name;
    EXPECT_EQ(brokenInvariant(doc), "") << c.name;
  }
}

TEST(DeleteRange, FromAParagraphIntoTheSecondOfTwoAdjacentTablesKeepsItsParagraphMark) {
  struct Case {
    const char *name;
    TextRange range;
    const char *text;
  };
  // "intro|", the tables "a|b" at 6 and "c|d" right after it at 11, "outro|".
  const Case cases[] = {
      {"into its first cell", {2, 12}, "in|{7}d{7}{7}outro|"},
      {"up to its start", {2, 11}, "in|c{7}d{7}{7}outro|"},
      {"from the first table's start", {6, 12}, "intro|{7}d{7}{7}outro|"},
  };
  for (const Case &c : cases) {
    Document doc;
    doc.insertText(0, u"intro\ra,b\rc,d\routro");
    doc.convertTextToTable({6, 9}, u',');
    // The first conversion added one row end mark, so the second paragraph has moved from 10 to
    // 11. Converting it must make a table of its own, not a second row of the first.
    doc.convertTextToTable({11, 14}, u',');
    ASSERT_EQ(storyText(doc), "intro|a{7}b{7}{7}c{7}d{7}{7}outro|");
    ASSERT_EQ(doc.tables().size(), 2u);
    doc.deleteRange(c.range);
    EXPECT_EQ(storyText(doc), c.text) << c.name;
    EXPECT_EQ(doc.tables().size(), 1u) << c.name;
    EXPECT_EQ(brokenInvariant(doc), "") << c.name;
  }
}

TEST(Tables, RefuseTextAtARowEndMark) {
  Document doc;
  Table &table = twoByTwo(doc);
  // The end mark is the row's last character, at 10 here. Text put there would fall after the last
  // cell's mark and so in no cell, whereas one position on is the start of the next row's first
  // cell.
  Position rowEnd = doc.rowRange(table, 0).end - 1;
  EXPECT_THROW(doc.insertText(rowEnd, u"x"), ModelError);
  doc.insertText(rowEnd + 1, u"x");
  EXPECT_EQ(doc.viewText(doc.cellRange(table, 1, 0), {}), u"xc\r\a");
}

} // namespace
