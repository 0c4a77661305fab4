// Scripted selection sessions: Start and End rules, collapsing, moves by unit with and without
// Extend (units moved and the active end), HomeKey, EndKey, Expand and WholeStory.
#include "editing_fixture.h"

#include "host/word/editing/editing_error.h"
#include "host/word/editing/word_codes.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace host::word;
using word_test::Editing;

// Runs selection verbs from known ranges and compares the units they report, the resulting range
// and which end is active. The scripts share one short text and start on a fresh document each, so
// no row depends on another. Separate tests cover refused arguments, word boundaries, fields taken
// whole, and line moves. Ranges are half-open. A collapsed point can go no further than just
// before the final paragraph mark, while a selection may include that mark.
struct Script {
  const char *name;
  TextRange from;
  // Setters that return nothing are wrapped to return 0, so the same check serves them.
  std::function<int(Selection &)> verbs; // returns what the last verb returned
  // Moves count units: right by 3 from {0, 2} spends one collapsing to 2 and two more reaching 4.
  // moveRight with -2 reports 2, but moveEnd with -3 reports -3. HomeKey and EndKey report the
  // characters the moving end travelled, and Expand the characters gained: {5, 9} grown to {0, 14}
  // gives 10.
  int returned;
  TextRange to;
  // True when the start is the end that the next extending move carries, as after extending left
  // from a point.
  bool startActive = false;
};

// "one two|three|": o0 n1 e2 _3 t4 w5 o6 |7 t8 h9 r10 e11 e12 |13, length 14.
const Script kScripts[] = {
    {"Start beyond End moves End along",
     {2, 4},
     [](Selection &s) {
       // 6 lies past the old end 4, so the end is carried along and the selection collapses there.
       s.setStart(6);
       return 0;
     },
     0,
     {6, 6}},
    {"End before Start moves Start along",
     {4, 6},
     [](Selection &s) {
       s.setEnd(2);
       return 0;
     },
     0,
     {2, 2}},
    {"End beyond the story clamps",
     {3, 3},
     [](Selection &s) {
       // Too large a position is clamped, not refused. As the start stays at 3, the end may be 14,
       // behind the final mark.
       s.setEnd(99);
       return 0;
     },
     0,
     {3, 14}},
    {"a collapsed point stays before the final mark",
     {0, 0},
     [](Selection &s) {
       // Clamping alone would give 14, but the result is a collapsed point, which has to stay
       // before the final mark at 13.
       s.setStart(99);
       return 0;
     },
     0,
     {13, 13}},
    {"collapse to the end of the whole story",
     {2, 14},
     [](Selection &s) {
       s.collapse(collapse::End);
       return 0;
     },
     0,
     {13, 13}},
    {"collapse to the start",
     {2, 9},
     [](Selection &s) {
       s.collapse(collapse::Start);
       return 0;
     },
     0,
     {2, 2}},
    {"right by a character",
     {2, 2},
     [](Selection &s) { return s.moveRight(unit::Character, 1, false); },
     1,
     {3, 3}},
    {"collapsing counts as one unit",
     {0, 2},
     [](Selection &s) { return s.moveRight(unit::Character, 3, false); },
     3,
     {4, 4}},
    {"left collapses to the start",
     {2, 5},
     [](Selection &s) { return s.moveLeft(unit::Character, 1, false); },
     1,
     {2, 2}},
    {"extending left from a collapsed point",
     {5, 5},
     [](Selection &s) { return s.moveLeft(unit::Character, 2, true); },
     2,
     {3, 5},
     true},
    {"the active end crosses the anchor",
     {5, 5},
     [](Selection &s) {
       // This leaves {3, 5} with the start active. The next move carries that end from 3 to 6,
       // past the anchor at 5, so the anchor becomes the start and the end is active.
       s.moveLeft(unit::Character, 2, true);
       return s.moveRight(unit::Character, 3, true);
     },
     3,
     {5, 6}},
    {"a negative count moves the other way",
     {5, 5},
     [](Selection &s) { return s.moveRight(unit::Character, -2, false); },
     2,
     {3, 3}},
    {"no move past the last insertion point",
     {13, 13},
     [](Selection &s) { return s.moveRight(unit::Character, 1, false); },
     0,
     {13, 13}},
    {"Extend may take the final mark",
     {13, 13},
     [](Selection &s) { return s.moveRight(unit::Character, 5, true); },
     1,
     {13, 14}},
    {"no move before the story",
     {0, 0},
     [](Selection &s) { return s.moveLeft(unit::Character, 1, false); },
     0,
     {0, 0}},
    {"right by two words",
     {0, 0},
     [](Selection &s) { return s.moveRight(unit::Word, 2, false); },
     2,
     {7, 7}},
    {"left by a word from inside one",
     {6, 6},
     [](Selection &s) { return s.moveLeft(unit::Word, 1, false); },
     1,
     {4, 4}},
    {"the paragraph mark is a word",
     {8, 8},
     [](Selection &s) { return s.moveLeft(unit::Word, 1, false); },
     1,
     {7, 7}},
    {"extend right by a word",
     {1, 1},
     [](Selection &s) { return s.moveRight(unit::Word, 1, true); },
     1,
     {1, 4}},
    {"right by a paragraph",
     {2, 2},
     [](Selection &s) { return s.moveRight(unit::Paragraph, 1, false); },
     1,
     {8, 8}},
    {"down by paragraphs stops at the last",
     {2, 2},
     [](Selection &s) { return s.moveDown(unit::Paragraph, 5, false); },
     2,
     {13, 13}},
    {"up by a paragraph goes to its start first",
     {10, 10},
     [](Selection &s) { return s.moveUp(unit::Paragraph, 1, false); },
     1,
     {8, 8}},
    {"right by the story",
     {2, 2},
     [](Selection &s) { return s.moveRight(unit::Story, 1, false); },
     1,
     {13, 13}},
    {"MoveEnd by characters",
     {2, 4},
     [](Selection &s) { return s.moveEnd(unit::Character, 3); },
     3,
     {2, 7}},
    {"MoveEnd backwards past the start",
     {4, 5},
     [](Selection &s) { return s.moveEnd(unit::Character, -3); },
     -3,
     {2, 2}},
    {"HomeKey of a line",
     {10, 10},
     [](Selection &s) { return s.homeKey(unit::Line, false); },
     2,
     {8, 8}},
    {"HomeKey of the story, extending",
     {10, 12},
     [](Selection &s) { return s.homeKey(unit::Story, true); },
     12,
     {0, 10},
     true},
    {"EndKey stops before the paragraph mark",
     {1, 1},
     [](Selection &s) { return s.endKey(unit::Line, false); },
     6,
     {7, 7}},
    {"EndKey of the story",
     {2, 2},
     [](Selection &s) { return s.endKey(unit::Story, false); },
     11,
     {13, 13}},
    {"EndKey of the story, extending",
     {2, 2},
     [](Selection &s) { return s.endKey(unit::Story, true); },
     12,
     {2, 14}},
    {"Expand to the paragraph",
     {1, 1},
     [](Selection &s) { return s.expand(unit::Paragraph); },
     8,
     {0, 8}},
    {"Expand to the word", {5, 5}, [](Selection &s) { return s.expand(unit::Word); }, 3, {4, 7}},
    {"Expand two paragraphs",
     {5, 9},
     [](Selection &s) { return s.expand(unit::Paragraph); },
     10,
     {0, 14}},
    {"WholeStory",
     {5, 5},
     [](Selection &s) {
       s.wholeStory();
       return 0;
     },
     0,
     {0, 14}},
};

TEST(SelectionMoves, ScriptedSessions) {
  for (const Script &script : kScripts) {
    Editing e(u"one two\rthree");
    e.sel.setRange(script.from.start, script.from.end);
    int returned = script.verbs(e.sel);
    EXPECT_EQ(returned, script.returned) << script.name;
    EXPECT_EQ(e.range(), script.to)
        << script.name << ": " << e.range().start << "," << e.range().end;
    // The range alone can't show this: {3, 5} looks the same whichever end would move next.
    EXPECT_EQ(e.sel.startIsActive(), script.startActive) << script.name;
  }
}

// Positions below zero raise, unlike positions beyond the story, which are clamped.
TEST(SelectionMoves, NegativePositionsRaise) {
  Editing e(u"abc");
  EXPECT_THROW(e.sel.setStart(-1), EditingError);
  EXPECT_THROW(e.sel.setEnd(-2), EditingError);
  EXPECT_THROW(e.sel.setRange(-1, 2), EditingError);
  // An unknown unit code raises, even where a move would have been possible.
  EXPECT_THROW(e.sel.moveRight(99, 1, false), EditingError);
  // Word is a valid unit for moves left and right, but vertical moves refuse it.
  EXPECT_THROW(e.sel.moveDown(unit::Word, 1, false), EditingError);
}

// Every word start walked right, then left, over letters, punctuation, blanks, a comment mark,
// a field and paragraph marks.
TEST(SelectionMoves, WordsAsTheEngineDefinesThem) {
  Editing e(u"Hello, world  foo.\r  x");
  // Hello, world  foo.|  x| : "Hello" ", " "world  " "foo" "." "|" "  " "x"
  e.doc.addComment({14, 17}, u"note", u"N"); // mark after "foo": ...foo{5}.
  // Added after the comment because its nine characters shift the text behind them; the comment's
  // {14, 17} counts in the text without the field.
  e.doc.insertField(0, u"SEQ a", u"1");      // {19}SEQ a{20}1{21} before Hello
  ASSERT_EQ(e.text(), "{19}SEQ a{20}1{21}Hello, world  foo{5}.|  x|");
  std::vector<Position> rightward;
  e.sel.setRange(0, 0);
  // The walk ends when a move reports 0, which happens at 32, just before the final mark.
  while (e.sel.moveRight(unit::Word, 1, false) == 1)
    rightward.push_back(e.sel.start());
  // Blanks belong to the word before them: "SEQ " runs from 1 to 5 and ", " from 14 to 16. The
  // blanks at 29 follow a paragraph mark, so they form a word of their own. Each field character
  // and the comment mark at 26 is a word too.
  EXPECT_EQ(rightward,
            (std::vector<Position>{1, 5, 6, 7, 8, 9, 14, 16, 23, 26, 27, 28, 29, 31, 32}));
  std::vector<Position> leftward;
  // Goes on from 32, where the walk to the right stopped, so the selection must not be reset in
  // between.
  while (e.sel.moveLeft(unit::Word, 1, false) == 1)
    leftward.push_back(e.sel.start());
  // The same stops in reverse. 32 is skipped because the walk left begins there, and 0 is added
  // because the walk right began there without recording it.
  std::vector<Position> expected(rightward.rbegin() + 1, rightward.rend());
  expected.push_back(0);
  EXPECT_EQ(leftward, expected);
}

// Extending by characters takes a field in as one unit from either side; moving without Extend
// and stepping inside the field stay one character at a time.
TEST(SelectionMoves, ExtendingAcrossAFieldTakesTheWholeField) {
  Editing e(u"ab");
  e.doc.insertField(1, u"SEQ a", u"1"); // a{19}SEQ a{20}1{21}b: the field is [1, 10)
  ASSERT_EQ(e.text(), "a{19}SEQ a{20}1{21}b|");
  struct Case {
    const char *name;
    TextRange from;
    bool right;
    bool extend;
    TextRange to;
    bool startActive;
  } cases[] = {
      {"left from after the end", {10, 10}, false, true, {1, 10}, true},
      {"right from before the begin", {1, 1}, true, true, {1, 10}, false},
      {"left over b", {11, 11}, false, true, {10, 11}, true},
      {"left without Extend", {10, 10}, false, false, {9, 9}, false},
      {"right inside the result", {8, 8}, true, true, {8, 9}, false},
  };
  for (const Case &c : cases) {
    e.sel.setRange(c.from.start, c.from.end);
    int moved = c.right ? e.sel.moveRight(unit::Character, 1, c.extend)
                        : e.sel.moveLeft(unit::Character, 1, c.extend);
    // One unit in each case, although taking in the field moves the active end by nine characters.
    EXPECT_EQ(moved, 1) << c.name;
    EXPECT_EQ(e.range(), c.to) << c.name << ": " << e.range().start << "," << e.range().end;
    EXPECT_EQ(e.sel.startIsActive(), c.startActive) << c.name;
  }
  e.sel.setRange(11, 11);
  // The first unit is "b", from 11 to 10, and the second is the whole field, from 10 to 1.
  EXPECT_EQ(e.sel.moveLeft(unit::Character, 2, true), 2);
  EXPECT_EQ(e.range(), (TextRange{1, 11}));
}

TEST(SelectionMoves, LinesOutsideTables) {
  // "one\vtwo words|three|": lines [0,4) [4,14) [14,20).
  Editing e(u"one\vtwo words\rthree");
  // Each row gives the starting point, whether to go down, the lines asked for, the lines moved
  // and the point reached. The column is kept but clamped to the line: 12 is column 8 of [4, 14),
  // so it lands on 19 below and on 3 above, each just before that line's closing character. At the
  // first or last line the move reports 0 and the point stays.
  const word_test::LineMove cases[] = {
      {1, true, 1, 1, 5},   {2, true, 2, 2, 16},  {12, true, 1, 1, 19}, {12, false, 1, 1, 3},
      {16, false, 2, 2, 2}, {16, true, 1, 0, 16}, {2, false, 1, 0, 2},
  };
  for (const word_test::LineMove &move : cases)
    word_test::expectLineMove(e.sel, move);
  e.sel.setRange(1, 1);
  // Extending keeps the anchor at 1 and carries the end to column 1 of the second line, 5.
  EXPECT_EQ(e.sel.moveDown(unit::Line, 1, true), 1);
  EXPECT_EQ(e.range(), (TextRange{1, 5}));
}

} // namespace
