// The table at the selection: Information values in cells, at a row's end mark and outside,
// selecting tables, rows and cells, next and previous cell, rows inserted and deleted, and
// line moves through a table.
#include "editing_fixture.h"

#include "host/word/editing/editing_error.h"
#include "host/word/editing/word_codes.h"

#include <array>
#include <gtest/gtest.h>

namespace {

using namespace host::word;
using word_test::Editing;

// "before|" then a 2x3 table, then "after|":
// b0..e5 |6, a7 {7}8 b9 {7}10 c11 {7}12 {7}13, d14 {7}15 e16 {7}17 f18 {7}19 {7}20, after 21..25
// |26
struct TableDoc : Editing {
  TableDoc() : Editing(u"before\ra,b,c\rd,e,f\rafter") {
    doc.convertTextToTable({7, 19}, u',');
    EXPECT_EQ(text(), "before|a{7}b{7}c{7}{7}d{7}e{7}f{7}{7}after|");
  }
};

TEST(SelectionTables, InformationValues) {
  struct Case {
    TextRange selection;
    std::array<int, 8> values; // 12, 13, 14, 15, 16, 17, 18, 31
  } cases[] = {
      {{9, 9}, {-1, 1, 1, 2, 2, 2, 3, 0}},      // in "b"
      {{13, 13}, {-1, 1, 1, 2, 4, 4, 3, -1}},   // at the first row's end mark
      {{9, 17}, {-1, 1, 2, 2, 2, 2, 3, 0}},     // "b" through "e"
      {{7, 21}, {-1, 1, 2, 2, 1, 4, 3, 0}},     // the whole table
      {{2, 2}, {0, -1, -1, -1, -1, -1, -1, 0}}, // before the table
      {{23, 23}, {0, -1, -1, -1, -1, -1, -1, 0}},
  };
  const int types[] = {12, 13, 14, 15, 16, 17, 18, 31};
  for (const Case &c : cases) {
    TableDoc t;
    t.sel.setRange(c.selection.start, c.selection.end);
    for (std::size_t i = 0; i < 8; ++i)
      EXPECT_EQ(t.sel.information(types[i]), c.values[i])
          << c.selection.start << "," << c.selection.end << " type " << types[i];
  }
  TableDoc t;
  EXPECT_THROW(t.sel.information(99), EditingError);
}

TEST(SelectionTables, SelectingAndWalkingCells) {
  using Verb = bool (*)(Selection &);
  struct Case {
    const char *name;
    Position from;
    Verb verb;
    bool result;
    TextRange to;
  } cases[] = {
      {"select the table",
       9,
       [](Selection &s) {
         s.selectTable();
         return true;
       },
       true,
       {7, 21}},
      {"select the row with its end mark",
       16,
       [](Selection &s) {
         s.selectRow();
         return true;
       },
       true,
       {14, 21}},
      {"select the cell with its end mark",
       9,
       [](Selection &s) {
         s.selectCell();
         return true;
       },
       true,
       {9, 11}},
      {"next cell selects its content",
       9,
       [](Selection &s) { return s.nextCell(); },
       true,
       {11, 12}},
      {"next cell wraps to the next row",
       11,
       [](Selection &s) { return s.nextCell(); },
       true,
       {14, 15}},
      {"next cell from the row's end mark",
       13,
       [](Selection &s) { return s.nextCell(); },
       true,
       {14, 15}},
      {"no next cell after the last",
       18,
       [](Selection &s) { return s.nextCell(); },
       false,
       {18, 18}},
      {"previous cell wraps to the row above",
       14,
       [](Selection &s) { return s.previousCell(); },
       true,
       {11, 12}},
      {"no previous cell before the first",
       7,
       [](Selection &s) { return s.previousCell(); },
       false,
       {7, 7}},
  };
  for (const Case &c : cases) {
    TableDoc t;
    t.sel.setRange(c.from, c.from);
    EXPECT_EQ(c.verb(t.sel), c.result) << c.name;
    EXPECT_EQ(t.range(), c.to) << c.name;
  }
  TableDoc t;
  t.sel.setRange(2, 2);
  EXPECT_THROW(t.sel.selectTable(), EditingError);
  t.sel.setRange(13, 13);
  EXPECT_THROW(t.sel.selectCell(), EditingError);
}

TEST(SelectionTables, RowsInsertedAndDeleted) {
  TableDoc t;
  t.sel.setRange(16, 16); // "e"
  t.sel.insertRowAbove();
  EXPECT_EQ(t.text(), "before|a{7}b{7}c{7}{7}{7}{7}{7}{7}d{7}e{7}f{7}{7}after|");
  EXPECT_EQ(t.range(), (TextRange{14, 18}));
  EXPECT_EQ(t.sel.information(information::MaximumNumberOfRows), 3);

  t.sel.setRange(9, 15); // from "b" into the new row
  t.sel.deleteRows();
  EXPECT_EQ(t.text(), "before|d{7}e{7}f{7}{7}after|");
  EXPECT_EQ(t.range(), (TextRange{7, 7}));

  t.sel.deleteRows(); // the last row: the table goes
  EXPECT_EQ(t.text(), "before|after|");
  EXPECT_EQ(t.range(), (TextRange{7, 7}));
  EXPECT_EQ(t.sel.information(information::WithInTable), 0);
}

TEST(SelectionTables, DeletingTheLastRowLeavesTheSelectionInTheRowAbove) {
  TableDoc t;
  t.sel.setRange(18, 18);
  t.sel.deleteRows();
  EXPECT_EQ(t.text(), "before|a{7}b{7}c{7}{7}after|");
  EXPECT_EQ(t.range(), (TextRange{7, 7}));
}

TEST(SelectionTables, LineMovesThroughATable) {
  const word_test::LineMove cases[] = {
      {9, true, 1, 1, 16},  // "b" to "e": the same column of the next row
      {16, false, 1, 1, 9}, // and back
      {16, true, 1, 1, 21}, // out of the table below
      {9, true, 2, 2, 21},
      {23, false, 1, 1, 19}, // from "after" into the last row, skipping the row mark
      {3, true, 1, 1, 8},    // from "before" into the first cell, column clamped
      {11, false, 1, 1, 0},  // out of the table above, column 0 of "before"
      {13, true, 1, 1, 18},  // from a row mark to the last cell of the next row
  };
  for (const word_test::LineMove &move : cases) {
    TableDoc t;
    word_test::expectLineMove(t.sel, move);
  }
}

TEST(SelectionTables, LinesInsideOneCellComeFirst) {
  Editing e(u"x\vy,z\rp,q");
  e.doc.convertTextToTable({0, 9}, u',');
  ASSERT_EQ(e.text(), "x{11}y{7}z{7}{7}p{7}q{7}{7}|");
  e.sel.setRange(0, 0);
  EXPECT_EQ(e.sel.moveDown(unit::Line, 1, false), 1);
  EXPECT_EQ(e.range(), (TextRange{2, 2})); // "y", still in the first cell
  EXPECT_EQ(e.sel.moveDown(unit::Line, 1, false), 1);
  EXPECT_EQ(e.range(), (TextRange{7, 7})); // "p"
  EXPECT_EQ(e.sel.moveUp(unit::Line, 1, false), 1);
  EXPECT_EQ(e.range(), (TextRange{2, 2})); // the cell's last line
}

TEST(SelectionTables, MovingByCell) {
  TableDoc t;
  t.sel.setRange(9, 9);
  EXPECT_EQ(t.sel.moveRight(unit::Cell, 2, false), 2);
  EXPECT_EQ(t.range(), (TextRange{14, 14}));
  EXPECT_EQ(t.sel.moveLeft(unit::Cell, 5, false), 3);
  EXPECT_EQ(t.range(), (TextRange{7, 7}));
  EXPECT_EQ(t.sel.homeKey(unit::Row, false), 0);
  t.sel.setRange(16, 16);
  t.sel.endKey(unit::Row, false);
  EXPECT_EQ(t.range(), (TextRange{19, 19}));
  t.sel.setRange(9, 9);
  t.sel.expand(unit::Row);
  EXPECT_EQ(t.range(), (TextRange{7, 14}));
}

} // namespace
