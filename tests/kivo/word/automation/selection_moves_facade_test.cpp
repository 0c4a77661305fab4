// Moving and collapsing the selection, cells and fields as targets, and the selection's font,
// through the running Word.
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/fonts_facade.h"
#include "kivo/word/automation/pictures_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/automation/word_facade_fixture.h"

#include "host/word/automation/automation_test_support.h"

#include <cstdint>
#include <functional>

using namespace host::word::automation;

namespace kivo_test {
namespace {

std::pair<long, long> bounds() { return {currentSelectionStart(), currentSelectionEnd()}; }

// "first line\rsecond one\rthird": paragraphs at 0, 11 and 22; the story ends at 28.
class ThreeParagraphs : public WordFacadeTest {
protected:
  void SetUp() override {
    WordFacadeTest::SetUp();
    appendText("first line\rsecond one\rthird");
  }
};

TEST_F(ThreeParagraphs, MovesEndWhereTheirUnitsSay) {
  struct Case {
    const char *what;
    std::pair<long, long> from;
    // Operations that answer nothing are wrapped to return 0, so every row can be checked in the
    // same way.
    std::function<long()> move; // the number moved, when the operation answers one
    long moved;
    std::pair<long, long> to;
  };
  // The number answered is the distance really moved: five characters left from 1 gives 1. Moving
  // to the story's end stops at 27, before the closing paragraph mark. In the last row the end
  // goes from 2 three characters on to 5, and the selection collapses there.
  const Case cases[] = {
      {"two characters right", {3, 3}, [] { return moveRightChars(2, 0); }, 2, {5, 5}},
      {"right, extending", {3, 3}, [] { return moveRightChars(2, 1); }, 2, {3, 5}},
      {"left from the start", {1, 1}, [] { return moveLeftChars(5, 0); }, 1, {0, 0}},
      {"left, extending", {5, 5}, [] { return moveLeftChars(2, 1); }, 2, {3, 5}},
      {"one paragraph down", {3, 3}, [] { return moveDownParagraphs(1, 0); }, 1, {11, 11}},
      {"paragraph down, extending", {3, 3}, [] { return moveDownParagraphs(1, 1); }, 1, {3, 11}},
      {"collapse to the start",
       {3, 8},
       [] {
         collapseSelectionToStart();
         return 0L;
       },
       0,
       {3, 3}},
      {"end of the story",
       {3, 3},
       [] {
         moveToEndOf(6);
         return 0L;
       },
       0,
       {27, 27}},
      {"start of the line",
       {15, 18},
       [] {
         moveToLineStart();
         return 0L;
       },
       0,
       {11, 11}},
      {"end a word on, collapsed",
       {0, 2},
       [] {
         moveEndAndCollapse(1, 3);
         return 0L;
       },
       0,
       {5, 5}},
  };
  for (const Case &row : cases) {
    setSelectionBounds(row.from.first, row.from.second);
    // The move runs inside this check, so the bounds must be read after it.
    EXPECT_EQ(row.move(), row.moved) << row.what;
    EXPECT_EQ(bounds(), row.to) << row.what;
  }
}

TEST_F(ThreeParagraphs, NextFieldIsFoundFromTheSelection) {
  Variant none = missing();
  Variant seq = number(12);
  Variant code = text(u"Figure");
  // The later position is filled first, since a field put in at 6 would shift everything behind it
  // and 20 would no longer be the same place.
  for (long at : {20L, 6L}) {
    wordGet(wordGet(activeWordDocument(), &Document::get_Fields), &Fields::Add,
            rangeOf(activeWordDocument(), at, at).get(), &seq, &code, &none);
  }
  setSelectionBounds(0, 0);
  EXPECT_EQ(goToNextField(1, ""), 6);
  // The search goes on from where the first call left the selection. The exact position is not
  // given because the first field's length has moved the second one; it only has to lie after 6
  // and match the selection.
  const long second = goToNextField(1, "");
  EXPECT_GT(second, 6);
  EXPECT_EQ(second, currentSelectionStart());
}

// A two by two table "a b / c d" after a first paragraph.
class TwoByTwo : public WordFacadeTest {
protected:
  void SetUp() override {
    WordFacadeTest::SetUp();
    appendText("Intro\ra\tb\rc\td\rEnd");
    Variant tab = text(u"\t");
    Variant none = missing();
    // The range 6 to 14 takes both tabbed paragraphs with their marks and leaves "Intro" and "End"
    // outside. Cell "a" then starts at 6 and cell "b" at 8, each followed by its end mark.
    wordGet(rangeOf(activeWordDocument(), 6, 14), &Range::ConvertToTable, &tab, &none, &none);
  }
};

TEST_F(TwoByTwo, CellEndAndCellSelection) {
  setSelectionBounds(6, 6);
  EXPECT_EQ(moveToCellEnd(), 8) << "after the cell's end mark";
  EXPECT_EQ(bounds(), std::make_pair(8L, 8L));

  setSelectionBounds(8, 8);
  selectCellAtSelection();
  EXPECT_EQ(bounds(), std::make_pair(8L, 10L)) << "the cell \"b\" and its end mark";
  // Columns count from 1, so cell "b" is in column 2.
  EXPECT_EQ(getSelectionStartColumn(), 2);
}

TEST_F(TwoByTwo, OutsideBorderTakesWordsDefaultLineStyle) {
  // A style other than 1 shows that the border takes Word's option and not the on/off argument
  // itself. Switching off must give 0.
  word_.engine().options.defaultBorderLineStyle = 7;
  setSelectionBounds(6, 7);
  ComPtr<Borders> borders =
      wordGet(wordGet(wordApplication, &Application::get_Selection), &Selection::get_Borders);
  setSelectionOutsideBorder(1);
  EXPECT_EQ(wordGet(borders, &Borders::get_OutsideLineStyle), 7);
  setSelectionOutsideBorder(0);
  EXPECT_EQ(wordGet(borders, &Borders::get_OutsideLineStyle), 0);
}

TEST_F(WordFacadeTest, FontResetAndTakenFromElsewhere) {
  appendText("plain styled");
  setSelectionBounds(6, 12);
  ComPtr<Font> font = getSelectionFont();
  wordCall(font, &Font::put_Size, FLOAT{18});
  // Word keeps red in the lowest byte of a colour, so this is red.
  wordCall(font, &Font::put_Color, LONG{0x0000FF});
  setSelectionHidden(1);

  // Taken from a range and not from the selection, this font still describes "styled" after the
  // selection moves to "plain".
  ComPtr<Font> styled = wordGet(rangeOf(activeWordDocument(), 6, 12), &Range::get_Font);
  setSelectionBounds(0, 5);
  // Detaching gives up the ComPtr's reference without releasing it, so it passes to the callee and
  // "styled" is empty afterwards.
  setSelectionFont(styled.detach());
  EXPECT_EQ(wordGet(getSelectionFont(), &Font::get_Size), 18);
  EXPECT_EQ(wordGet(getSelectionFont(), &Font::get_Color), 0x0000FF);
  EXPECT_NE(isSelectionHidden(), 0);

  resetSelectionFont();
  EXPECT_EQ(wordGet(getSelectionFont(), &Font::get_Size), 10);
  // Word's automatic colour is negative as a signed LONG, so it is cast to unsigned for comparison
  // with the hexadecimal form.
  EXPECT_EQ(static_cast<std::uint32_t>(wordGet(getSelectionFont(), &Font::get_Color)), 0xFF000000u);
  EXPECT_EQ(isSelectionHidden(), 0);
}

} // namespace
} // namespace kivo_test
