// The comment helpers on a document holding several markers.
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/comment_positions_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/marked_document.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"

using namespace host::word::automation;

namespace kivo_test {
namespace {

// The document reads "Alpha ", mark, "Beta ", mark, "Gamma ", mark, "end" and a paragraph mark.
// Each mark takes one character, which puts them at 6, 12 and 19 and the end of the story at 24.
TEST_F(MarkedDocument, MarksSitWhereTheInsertionPointWas) {
  EXPECT_EQ(getFirstCommentPosition(), 6);
  long end = -1;
  getUnitEndAt(6, 0, end);
  EXPECT_EQ(end, storyEnd());
  // The first mark inside the range is the answer. Mark 6 lies before 7, so 12 is found and 19 is
  // not reached.
  EXPECT_EQ(findCommentReferenceInRange(7, 22), 12);
  EXPECT_EQ(findCommentReferenceInRange(20, 22), 22) << "no comment: the given end";
  // The separator follows every text, the last one too. An empty range gives empty text, and no
  // comments object at all.
  EXPECT_EQ(joinCommentTexts("|", 0, storyEnd()).str(), "O:open|D:display|R:repeat|");
  EXPECT_EQ(joinCommentTexts("|", 5, 5).str(), "");
  EXPECT_FALSE(getRangeComments(5, 5));
  EXPECT_EQ(hasUntypedComment(), 0);
}

// A mark reads as its initials and its number in the document. It is found from an insertion point
// just before it, for which the selection is extended for a moment, as well as from a selection
// that covers it.
TEST_F(MarkedDocument, SelectedMarkReadsAsWordShowsIt) {
  setSelectionBounds(19, 19);
  EXPECT_EQ(getSelectedCommentMark().str(), "[REPEAT3]");
  EXPECT_EQ(currentSelectionStart(), 19);
  EXPECT_EQ(currentSelectionEnd(), 19) << "the probe's extension is taken back";
  setSelectionBounds(12, 13);
  EXPECT_EQ(getSelectedCommentMark().str(), "[DISPLAY2]");
  EXPECT_EQ(getSelectedCommentText().str(), "D:display");
  // Position 2 lies inside "Alpha": with no mark there, both readings are empty and nothing is
  // raised.
  setSelectionBounds(2, 2);
  EXPECT_EQ(getSelectedCommentMark().str(), "");
  EXPECT_EQ(getSelectedCommentText().str(), "");
}

// Both searches leave out a mark at the position itself: from 6 the next one is 12, and none lies
// before. When there is no mark in that direction the answer is -1, as it is behind 19.
TEST_F(MarkedDocument, NextAndPreviousMarkPositions) {
  struct Case {
    long at, next, lastBefore;
  };
  const Case cases[] = {{0, 6, -1}, {6, 12, -1}, {7, 12, 6}, {15, 19, 12}, {21, -1, 19}};
  for (const Case &row : cases) {
    setSelectionBounds(row.at, row.at);
    EXPECT_EQ(getNextCommentPosition(), row.next) << row.at;
    EXPECT_EQ(getLastCommentPositionBefore(), row.lastBefore) << row.at;
  }
}

// Read at once, each mark reads as the selection reads it there: its index is the document's,
// not the range's, and a mark at the range's end is not in it. Every mark holds its closing
// bracket; none holds its opening one after it.
TEST_F(MarkedDocument, MarksOfARangeReadAtOnce) {
  struct Case {
    const char *text;
    long start, end;
    const char *marks;
  };
  // The start of a range belongs to it and its end does not: 12..19 holds the mark at 12 alone,
  // and 13..19 holds none. A reversed range such as 19..6 is empty. The search text is looked for
  // in the mark: "A" occurs in DISPLAY and REPEAT but not in OPEN, and "3" finds the number.
  const Case cases[] = {{"]", 0, storyEnd(), "6[OPEN1] 12[DISPLAY2] 19[REPEAT3] "},
                        {"]", 7, 20, "12[DISPLAY2] 19[REPEAT3] "},
                        {"]", 12, 19, "12[DISPLAY2] "},
                        {"]", 13, 19, ""},
                        {"]", 5, 5, ""},
                        {"]", 19, 6, ""},
                        {"A", 0, storyEnd(), "12[DISPLAY2] 19[REPEAT3] "},
                        {"DISPLAY", 13, storyEnd(), ""},
                        {"3", 7, storyEnd(), "19[REPEAT3] "},
                        {"[", 0, storyEnd(), ""}};
  for (const Case &row : cases) {
    std::string read;
    // The marks are all read before the loop body runs, so moving the selection inside it cannot
    // disturb the result.
    for (const KivoCommentMarkAt &mark : commentMarksHolding(row.text, row.start, row.end)) {
      read += std::to_string(mark.position) + mark.mark.str() + " ";
      setSelectionBounds(mark.position, mark.position);
      EXPECT_EQ(mark.mark.str(), getSelectedCommentMark().str()) << mark.position;
    }
    EXPECT_EQ(read, row.marks) << row.text << " in " << row.start << ".." << row.end;
  }
}

// The searches tell "no comment" by -1, as 0 is a valid position; the deletion answers 0.
TEST_F(WordFacadeTest, PositionsAreMinusOneWithoutComments) {
  appendText("No markers here");
  EXPECT_EQ(getFirstCommentPosition(), -1);
  EXPECT_EQ(getNextCommentPosition(), -1);
  EXPECT_EQ(getLastCommentPositionBefore(), -1);
  EXPECT_EQ(deleteSelectedComments(), 0);
}

// Two letters, the mark and the paragraph mark make a story of 4. The insertion point has to end
// at 3, behind the mark, or the "c" typed next would land before it.
TEST_F(WordFacadeTest, InsertedCommentLeavesOneHiddenMarkAtTheInsertionPoint) {
  type("ab");
  addMarker("OPEN", "O:x");
  EXPECT_EQ(wordGet(getActiveDocumentComments(), &Comments::get_Count), 1);
  EXPECT_EQ(getFirstCommentPosition(), 2);
  EXPECT_EQ(currentSelectionStart(), 3);
  EXPECT_EQ(storyEnd(), 4) << "the anchor fields are gone again";
  wordCall(wordGet(wordApplication, &Application::get_Selection), &Selection::TypeText,
           Bstr::fromUtf8("c").get());
  // The mark fills 2..3 and is hidden; the "c" fills 3..4. Selecting the letter must not pick up
  // the mark in front of it.
  setSelectionBounds(2, 3);
  EXPECT_NE(isSelectionHidden(), 0);
  setSelectionBounds(3, 4);
  EXPECT_EQ(isSelectionHidden(), 0) << "text typed after the mark is not hidden";
  EXPECT_EQ(getSelectedCommentMark().str(), "");
}

// The rewrite runs without and with revision tracking. Word keeps deleted text in the document
// while tracking is on, so an old mark left behind would show as a shifted position or a higher
// number; the mark has to stay at 19 with number 3.
TEST_F(MarkedDocument, CommentBeforeTheSelectionIsRewritten) {
  for (int tracking : {0, -1}) {
    setTrackRevisions(tracking);
    setSelectionBounds(20, 20);
    setCommentBeforeSelection("LIMIT", tracking ? "L:tracked" : "L:plain");
    EXPECT_EQ(getTrackRevisions(), tracking) << "revision tracking as it was";
    setSelectionBounds(19, 20);
    EXPECT_EQ(getSelectedCommentMark().str(), "[LIMIT3]");
    EXPECT_EQ(getSelectedCommentText().str(), tracking ? "L:tracked" : "L:plain");
  }
  // Text and initials can be changed apart from each other: new initials leave the mark its
  // number, 2.
  setTrackRevisions(0);
  setSelectionBounds(12, 13);
  replaceSelectedCommentText("D:changed");
  EXPECT_EQ(getSelectedCommentText().str(), "D:changed");
  setSelectedCommentsInitials("LINK");
  EXPECT_EQ(getSelectedCommentMark().str(), "[LINK2]");
}

// The marks go in the first pass; the second starts with none left, and the hidden text setting
// and the insertion point must hold there as well.
TEST_F(MarkedDocument, DeletingAllCommentsKeepsTheViewAndTheInsertionPoint) {
  for (VARIANT_BOOL shown : {VARIANT_FALSE, VARIANT_TRUE}) {
    ComPtr<View> view =
        wordGet(wordGet(wordApplication, &Application::get_ActiveWindow), &Window::get_View);
    wordCall(view, &View::put_ShowHiddenText, shown);
    // Position 2 lies before the first mark, so removing the marks cannot shift it.
    setSelectionBounds(2, 2);
    deleteAllComments();
    EXPECT_EQ(getFirstCommentPosition(), -1);
    EXPECT_EQ(wordGet(view, &View::get_ShowHiddenText), shown);
    EXPECT_EQ(currentSelectionStart(), 2);
  }
  EXPECT_EQ(getDocumentRangeText(0, storyEnd()).str(), "Alpha Beta Gamma end\r");
}

// The fixture's own marks answer 0, so the 1 is due to the comment added here.
TEST_F(MarkedDocument, UntypedCommentIsFound) {
  addMarkerAt(2, "X", "free text");
  EXPECT_EQ(hasUntypedComment(), 1);
}

} // namespace
} // namespace kivo_test
