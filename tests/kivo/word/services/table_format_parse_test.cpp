// Reading the table-information tail of a MASTER text back into its record, whatever the text
// holds.
#include "kivo/word/services/table_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads up to the first null character, so the checks also rely on cut texts being terminated.
std::string text(const KivoTableFormatText &field) { return field.data(); }

TEST(ParseTableInfo, ReadsEveryFieldOfATwoRowTail) {
  // After the tag come the gap, six border widths, the colour and the cell count, then a width and
  // two values for each cell. The count is 2 here, so everything from "x" on is left unread.
  KivoTableFormat format = parseTableInfo(
      "M:FileSys:File:TABLEINFO:A:1:Table:.15\":4:6:8:12:2:3:5:2:72pt:1:2:1.5in:3:4:x:-5:6:7:8:9:");
  EXPECT_EQ(format.flag, 1);
  EXPECT_EQ(text(format.gap), ".15\"");
  EXPECT_EQ(format.borderWidths, (std::array<short, 6>{4, 6, 8, 12, 2, 3}));
  EXPECT_EQ(format.colour, 5);
  ASSERT_EQ(format.cellCount, 2) << "the tail announces two cells";
  EXPECT_EQ(text(format.cells[0].width), "72pt");
  EXPECT_EQ(format.cells[0].value1, 1);
  EXPECT_EQ(format.cells[0].value2, 2);
  EXPECT_EQ(text(format.cells[1].width), "1.5in");
  EXPECT_EQ(format.cells[1].value1, 3);
  EXPECT_EQ(format.cells[1].value2, 4);
  EXPECT_EQ(text(format.cells[2].width), "") << "cells beyond the count stay empty";
}

TEST(ParseTableInfo, TextsAndCellsAreReadOnlyAsFarAsTheRecordHasRoom) {
  // The tail announces 500 cells and carries 100, both more than the record holds; the count is
  // cut to the maximum and the texts to nine bytes.
  std::string tail = "TABLEINFO:A:0:Row:.15\"-much-too-long:1:1:1:1:1:1:1:500:";
  for (int cell = 0; cell < 100; ++cell) {
    tail += "width-of-cell-" + std::to_string(cell) + ":" + std::to_string(cell) + ":7:";
  }
  KivoTableFormat format = parseTableInfo(tail);
  EXPECT_EQ(text(format.gap), ".15\"-much");
  EXPECT_EQ(format.cellCount, kTableFormatMaxCells);
  EXPECT_EQ(text(format.cells[61].width), "width-of-");
  EXPECT_EQ(format.cells[61].value1, 61);
  EXPECT_EQ(format.cells[61].value2, 7);
}

TEST(ParseTableInfo, TextsAreCutBetweenWholeCharacters) {
  // Eight ASCII bytes and a two-byte character: the character does not fit the nine bytes.
  KivoTableFormat format = parseTableInfo("TABLEINFO:A:0:Table:12345678\xC3\xA9:");
  // The two-byte character would need bytes nine and ten, so it is dropped whole, not split.
  EXPECT_EQ(text(format.gap), "12345678");
}

TEST(ParseTableInfo, MalformedTailsGiveAnEmptyOrPartRecord) {
  struct Case {
    const char *text;
    short flag;
    short cellCount;
  };
  // A negative count becomes 0. A tail that breaks off keeps its announced count, 3 here, though
  // only the first cell has any fields.
  for (Case row :
       {Case{"no tail at all", 0, 0}, Case{"TABLEINFO", 0, 0}, Case{"TABLEINFO:A:1:", 1, 0},
        Case{"TABLEINFO:A:0:Table:g:1:1:1:1:1:1:1:-3:", 0, 0},
        Case{"TABLEINFO:A:0:Table:g:1:1:1:1:1:1:1:3:w:1", 0, 3}}) {
    KivoTableFormat format = parseTableInfo(row.text);
    EXPECT_EQ(format.flag, row.flag) << row.text;
    EXPECT_EQ(format.cellCount, row.cellCount) << row.text;
  }
}

} // namespace
