// Go-to targets: fields and comments by direction and count, WordBasic's EditGoto targets, and
// PreviousField and NextField, which select the field they find.
#include "editing_fixture.h"

#include "host/word/editing/go_to.h"
#include "host/word/editing/word_codes.h"

#include <gtest/gtest.h>

namespace {

using namespace host::word;
using word_test::Editing;

// "ab{5}{19}SEQ x{20}1{21} cd{19}PAGE{20}{21}{5} ef|": two comments, a SEQ and a PAGE field.
struct Marked : Editing {
  // Each position is counted in the text as the lines before it left it. The SEQ field takes
  // 3..12, nine units with its three marks, and moves the second comment's mark from 6 to 15. The
  // PAGE field then goes in at 15, ahead of that mark, takes 15..22 and pushes the mark to 22.
  Marked() : Editing(u"ab cd ef") {
    doc.addComment({0, 2}, u"one", u"A");
    doc.addComment({4, 6}, u"two", u"B");
    doc.insertField(3, u"SEQ x", u"1");
    doc.insertField(15, u"PAGE", u"");
    EXPECT_EQ(text(), "ab{5}{19}SEQ x{20}1{21} cd{19}PAGE{20}{21}{5} ef|");
  }
};

// Next and Previous look strictly past the starting point: from 3, where the SEQ field begins,
// Next gives 15 and Previous nothing. First and Last ignore where the search starts. A count
// beyond the last target finds nothing instead of stopping at the last one, and field names match
// in either case.
TEST(GoTo, FieldsAndCommentsByDirection) {
  struct Case {
    Position from;
    int what, which, count;
    const char16_t *name;
    std::optional<Position> to;
  } cases[] = {
      {0, go_to::Field, go_to::Next, 1, u"", 3},
      {3, go_to::Field, go_to::Next, 1, u"", 15},
      {0, go_to::Field, go_to::Next, 2, u"", 15},
      {0, go_to::Field, go_to::Next, 3, u"", std::nullopt},
      {0, go_to::Field, go_to::Next, 1, u"page", 15},
      {16, go_to::Field, go_to::Previous, 1, u"", 15},
      {15, go_to::Field, go_to::Previous, 1, u"", 3},
      {3, go_to::Field, go_to::Previous, 1, u"", std::nullopt},
      {20, go_to::Field, go_to::First, 1, u"", 3},
      {0, go_to::Field, go_to::First, 2, u"", 15},
      {0, go_to::Field, go_to::Last, 1, u"", 15},
      {0, go_to::Field, go_to::Last, 1, u"SEQ", 3},
      {0, go_to::Comment, go_to::Next, 1, u"", 2},
      {2, go_to::Comment, go_to::Next, 1, u"", 22},
      {22, go_to::Comment, go_to::Next, 1, u"", std::nullopt},
      {25, go_to::Comment, go_to::Previous, 1, u"", 22},
      {22, go_to::Comment, go_to::Previous, 1, u"", 2},
      {0, go_to::Comment, go_to::Last, 1, u"", 22},
  };
  // One document serves all cases, because each call gets its starting point as an argument and
  // the selection is not involved.
  Marked m;
  for (const Case &c : cases) {
    std::optional<TextRange> found =
        goToTarget(m.doc, {c.from, c.from}, c.what, c.which, c.count, c.name);
    if (c.to)
      EXPECT_EQ(found, (TextRange{*c.to, *c.to})) << c.from << " what " << c.what;
    else
      EXPECT_FALSE(found) << c.from << " what " << c.what;
  }
}

// Unlike the Next direction above, `nextField` accepts a field that begins right at a collapsed
// point. Once that field is selected as 3..12, the same call goes on to 15..22, so repeated calls
// step through the fields.
TEST(GoTo, PreviousAndNextFieldSelectTheField) {
  Marked m;
  struct Case {
    TextRange from;
    bool next;
    std::optional<TextRange> selected;
  } cases[] = {
      {{0, 0}, true, TextRange{3, 12}},
      {{3, 3}, true, TextRange{3, 12}},   // a field beginning at the point
      {{3, 12}, true, TextRange{15, 22}}, // from a selected field to the next
      {{5, 5}, true, TextRange{15, 22}},  // from inside a field
      {{15, 22}, true, std::nullopt},
      {{5, 5}, false, std::nullopt}, // the field around the point is not before it
      {{13, 13}, false, TextRange{3, 12}},
      {{25, 25}, false, TextRange{15, 22}},
  };
  for (const Case &c : cases) {
    // The selection is set afresh for each case, since a successful search moves it.
    m.sel.setRange(c.from.start, c.from.end);
    Field *field = c.next ? nextField(m.sel) : previousField(m.sel);
    if (c.selected) {
      ASSERT_NE(field, nullptr) << c.from.start;
      EXPECT_EQ(m.doc.fieldRange(*field), *c.selected);
      EXPECT_EQ(m.range(), *c.selected);
    } else {
      // When nothing is found the selection has to stay exactly where it was.
      EXPECT_EQ(field, nullptr) << c.from.start;
      EXPECT_EQ(m.range(), c.from);
    }
  }
}

TEST(GoTo, EditGotoTargets) {
  // "x|", a table "a{7}b{7}{7}", "y|", a table "c{7}{7}", "z|"
  Editing e(u"x\ra,b\ry\rc\rz");
  // Turning "a,b" into cells adds one unit, the second mark that ends the row, so "c" moves from 8
  // to 9. The second range is counted after that shift.
  e.doc.convertTextToTable({2, 6}, u',');
  e.doc.convertTextToTable({9, 11}, u',');
  ASSERT_EQ(e.text(), "x|a{7}b{7}{7}y|c{7}{7}z|");
  // The bookmark covers "z" and is looked up below as "place", so its name must match whatever the
  // case.
  e.doc.addBookmark(u"Place", {12, 13});
  struct Case {
    Position from;
    const char16_t *target;
    std::optional<TextRange> to;
  } cases[] = {
      {0, u"place", TextRange{12, 13}},
      {0, u"missing", std::nullopt},
      {4, u"\\Cell", TextRange{4, 5}},
      {0, u"\\Cell", std::nullopt},
      {6, u"\\Cell", std::nullopt},
      {9, u"\\StartOfDoc", TextRange{0, 0}},
      {0, u"\\EndOfDoc", TextRange{13, 13}},
      {0, u"t+", TextRange{2, 2}},
      {2, u"t+", TextRange{9, 9}},
      {9, u"t+", std::nullopt},
      {13, u"t-", TextRange{9, 9}},
      {9, u"t-", TextRange{2, 2}},
      {2, u"t-", std::nullopt},
  };
  // \Cell gives the cell's text without its end mark, and nothing at 6, the mark that ends the
  // row. t+ and t- skip a table that starts at the point itself: from 2, t+ goes to 9 and t- finds
  // none. \EndOfDoc stops at 13, before the final paragraph mark.
  for (const Case &c : cases)
    EXPECT_EQ(editGotoTarget(e.doc, {c.from, c.from}, c.target), c.to)
        << c.from << " "
        << std::string(c.target, c.target + std::char_traits<char16_t>::length(c.target));
}

} // namespace
