// The C API wrappers answered by the engine running in this process.
#include "kivo/word/capi/word_api_document.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/capi/word_api_state.h"
#include "kivo/word/capi/word_api_tables.h"

#include "kivo/foundation/alerts.h"
#include "kivo/word/automation/word_facade_fixture.h"
#include "kivo/word/recording_dispatcher.h"

#include <algorithm>
#include <string>

namespace kivo_test {
namespace {

class WordApiAgainstWord : public WordFacadeTest {
protected:
  void SetUp() override {
    WordFacadeTest::SetUp();
    dispatcher_.respond(answerFromWord);
  }
  RecordingDispatcher dispatcher_;
};

TEST_F(WordApiAgainstWord, SelectionAndRangeTextThroughCommands) {
  appendText("Hello world");
  wordSetSelectionRange(6, 11);
  EXPECT_EQ(wordLastResult(), 0);
  EXPECT_EQ(wordGetSelectionStart(), 6);
  EXPECT_EQ(wordGetSelectionEnd(), 11);
  EXPECT_EQ(wordGetRangeText(0, 5).str(), "Hello");
  EXPECT_EQ(wordGetRangeText(5, 5).str(), "");
}

TEST_F(WordApiAgainstWord, RangeTextLeavesOutCommentMarksAndReadsLongRangesWhole) {
  appendText("abcd");
  addMarkerAt(2, "OPEN", "O:x");
  EXPECT_EQ(wordGetRangeText(0, 5).str(), "abcd");

  std::string longText(70000, 'z');
  appendText(longText.c_str());
  EXPECT_EQ(wordGetRangeText(5, 5 + 70000).str(), longText);
  EXPECT_EQ(wordGetRangeText(70000, 70005).str(), "zzzzz");
}

// A range is read in pieces; a piece edge between the two halves of a surrogate pair would give
// two replacement characters in place of the emoji.
// Where two long texts first differ (the length of the shorter when one is a prefix), or -1.
long firstDifference(const std::string &a, const std::string &b) {
  const auto [atA, atB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return atA == a.end() && atB == b.end() ? -1 : atA - a.begin();
}

TEST_F(WordApiAgainstWord, LongRangesKeepCharactersOutsideTheBasicPlaneWhole) {
  const std::string emoji = "\xF0\x9F\x98\x80";
  // An emoji in units 19,999 and 20,000: across the first edge.
  const std::string across = std::string(19999, 'z') + emoji + "tail";
  appendText(across.c_str());
  EXPECT_EQ(firstDifference(wordGetRangeText(0, 20005).str(), across), -1);

  // "a" and an emoji, three units, so that the edges of a long read fall at every place in the
  // pattern: before the pair, between its halves and after it.
  std::string pattern;
  for (int i = 0; i < 30000; ++i)
    pattern += "a" + emoji;
  appendText(pattern.c_str());
  const std::int32_t patternStart = 20005;
  const std::int32_t patternEnd = patternStart + 3 * 30000;
  EXPECT_EQ(firstDifference(wordGetRangeText(patternStart, patternEnd).str(), pattern), -1);
  EXPECT_EQ(
      firstDifference(wordGetRangeText(patternStart + 1, patternEnd).str(), pattern.substr(1)), -1);
}

TEST_F(WordApiAgainstWord, WindowBookmarksAndSettingsAsWordKeepsThem) {
  wordGetWindowHandle();
  EXPECT_NE(wordWindowHandle(), 0u);
  EXPECT_EQ(wordLastResult(), 0);

  appendText("Total: 12");
  wordSetSelectionRange(7, 9);
  wordBookmarkAdd("Amount");
  wordSetSelectionRange(0, 0);
  wordBookmarkGoTo("Amount");
  EXPECT_EQ(wordGetSelectionStart(), 7);
  EXPECT_EQ(wordGetSelectionEnd(), 9);
  wordBookmarkDelete("Amount");
  EXPECT_EQ(wordLastResult(), 0);
  wordBookmarkGoTo("Amount");
  EXPECT_NE(wordLastResult(), 0) << "the bookmark is gone";

  wordSetTableSeparator(";");
  EXPECT_EQ(wordGetTableSeparator(), ';');
  for (short value : {1, 0}) {
    wordSetOption342(value);
    EXPECT_EQ(wordGetOption342(), value);
    wordSetMarkRevisions(value);
    EXPECT_EQ(wordGetMarkRevisions(), value);
  }
  EXPECT_GE(wordGetWindowCount(), 1);
}

TEST_F(WordApiAgainstWord, TypingAndMovingThroughCommands) {
  wordInsertText("Hello world");
  EXPECT_EQ(wordLastResult(), 0);
  EXPECT_EQ(wordGetSelectionStart(), 11);
  EXPECT_NE(wordMoveCharsLeft(5, 1), 0);
  EXPECT_EQ(wordGetSelectionStart(), 6);
  EXPECT_EQ(wordGetSelectionEnd(), 11);
  wordClearSelection();
  EXPECT_EQ(wordGetRangeText(0, 7).str(), "Hello \r");
}

TEST_F(WordApiAgainstWord, TablesMadeFromTextKeepTheirFormats) {
  wordInsertText("a;b\rc;d");
  wordSetSelectionRange(0, 7);
  wordTextToTableWithSeparator(";");
  EXPECT_EQ(wordLastResult(), 0);
  wordSetSelectionRange(0, 0);
  wordSelectCurrentCell();

  EXPECT_EQ(wordSetBorders({1, 2, 3, 4, 5, 6}, 7), 0);
  WordBorderStyles styles{};
  short colour = 0;
  wordGetBorders(styles, colour);
  EXPECT_EQ(styles, (WordBorderStyles{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(colour, 7);

  EXPECT_EQ(wordSetCellFormat("1.5", 2, 3), 0);
  char width[11] = {};
  short shading = 0, border = 0;
  wordGetCellFormat(width, shading, border);
  EXPECT_STREQ(width, "1.5");
  EXPECT_EQ(shading, 2);
  EXPECT_EQ(border, 3);
}

TEST_F(WordApiAgainstWord, CaretSeparatorSurvivesTheLineBreakRoundTrip) {
  wordInsertText("a\vb^c");
  wordSetSelectionRange(0, 5);
  EXPECT_EQ(wordReplaceLineBreaks('^'), 0);
  EXPECT_EQ(wordGetRangeText(0, 5).str(), "a^b^c");
  wordSetSelectionRange(0, 5);
  EXPECT_EQ(wordRestoreLineBreaks('^'), 0);
  EXPECT_EQ(wordGetRangeText(0, 5).str(), "a\vb\vc") << "every caret was a separator then";
}

} // namespace
} // namespace kivo_test
