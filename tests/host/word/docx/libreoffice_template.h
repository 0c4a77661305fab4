// What the LibreOffice-made template holds, checked the same way on the stored fixture and on a
// file LibreOffice makes afresh from its flat ODT source (by both test programs, so inline).
#pragma once

#include "host/word/model/document.h"

#include <gtest/gtest.h>

namespace docx_test {

// Checks a document against the fixed content of the template: text first, then comments, hidden
// and bold characters, the title field, the table and the picture. The positions in the later
// checks are offsets into that text, control characters included, so changing the text shifts
// those after it. Counts are asserted before items are fetched, which ends the function early if
// one is wrong.
inline void expectLibreOfficeTemplate(const host::word::Document &d) {
  using namespace host::word;
  // The literals are split after \x07 and \x14 because a hex escape takes in following hex digits:
  // the C of "Cell" or F of "Fixture" would join it.
  EXPECT_EQ(d.rawText({0, d.length()}), u"Intro scoped words\x05 tail.\r"
                                        u"Hidden secret shown strong.\r"
                                        u"\x05Title field: \x13 TITLE \x14"
                                        u"Fixture template\x15.\r"
                                        u"Cell one\x07"
                                        u"Cell two\x07\x07"
                                        u"Cell three\x07"
                                        u"Cell four\x07\x07"
                                        u"Picture \x01 end.\r");
  ASSERT_EQ(d.commentCount(), 2u);
  const Comment &open = d.commentByIndex(1);
  EXPECT_EQ(d.commentMark(open), 18);
  EXPECT_EQ(d.commentScope(open), (TextRange{6, 18}));
  EXPECT_EQ(open.initials, u"OPEN");
  EXPECT_EQ(open.author, u"Ann Author");
  EXPECT_EQ(d.commentText(open), u"FILE.ALL");
  const Comment &display = d.commentByIndex(2);
  EXPECT_EQ(d.commentMark(display), 54);
  EXPECT_EQ(d.commentScope(display), (TextRange{54, 54}));
  EXPECT_EQ(display.initials, u"DISPLAY");
  EXPECT_EQ(d.commentText(display), u"NAME");

  // Covers both sides of "secret", which fills 33 to 38.
  for (Position p = 27; p < 55; ++p)
    EXPECT_EQ(d.charFormatAt(p).hidden, p >= 33 && p < 39) << p;
  EXPECT_TRUE(d.charFormatAt(46).bold);

  ASSERT_EQ(d.fieldCount(), 1u);
  EXPECT_EQ(d.fieldType(d.fieldByIndex(1)), 15);
  EXPECT_EQ(d.fieldResult(d.fieldByIndex(1)), u"Fixture template");

  ASSERT_EQ(d.tables().size(), 1u);
  const Table &table = *d.tables()[0];
  EXPECT_EQ(table.rowCount(), 2u);
  // Indexes start at 0, so this is "Cell four": nine letters from 126 and the cell mark at 135,
  // without the row's mark at 136.
  EXPECT_EQ(d.cellRange(table, 1, 1), (TextRange{126, 136}));
  EXPECT_EQ(table.row(0).cell(0).properties().borders[0], (Border{1, 4, 0}));

  ASSERT_EQ(d.pictureCount(), 1u);
  const Picture &picture = d.pictureByIndex(1);
  EXPECT_EQ(d.picturePosition(picture), 145);
  EXPECT_EQ(picture.data.contentType, "image/png");
  EXPECT_DOUBLE_EQ(picture.data.naturalWidth, 6);
  EXPECT_NEAR(picture.data.width, 56.7, 0.01);
}

} // namespace docx_test
