// The comment services on documents in the engine: inserting and rewriting markers, reading
// around them, stepping and searching by keyword, and the comment collection for the list.
#include "host/ui/message_box_script.h"
#include "kivo/foundation/settings_lookup.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/capi/word_api_state.h"
#include "kivo/word/services/comment_cache.h"
#include "kivo/word/services/comment_insertion.h"
#include "kivo/word/services/comment_reading.h"
#include "kivo/word/services/comment_stepping.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/marker_document_fixture.h"
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/user_initials.h"
#include "kivo/word/services/word_edit_bracket.h"
#include "support/scoped_env.h"

#include <string>
#include <vector>

using namespace host::word::automation;

namespace kivo_test {
namespace {

// Counts the comments of the active document, so a test can show that an edit neither lost a mark
// nor added one.
long commentCount() { return kivo_automation::guardedCount(getActiveDocumentComments()); }

// Reads the mark by putting the insertion point in front of it, so the user's selection is gone
// afterwards. Tests use this on purpose, calling commentTextAtCursor right after it to read the
// same comment, and set the selection anew before they check that it is kept.
KivoString markAt(long position) {
  setSelectionRange(position, position);
  return getSelectedCommentMark();
}

// Reads the font through a range and not the selection, so a check of the formatting doesn't
// disturb the selection under test. Word answers a mixed span with an undefined value, so one
// matching colour holds for the whole span.
ComPtr<Font> fontOf(long start, long end) {
  return wordGet(kivo_automation::documentRange(kivo_automation::activeDocument(), start, end),
                 &Range::get_Font);
}

// The number in a mark is the comment's place in the document, counted from 1, and each mark takes
// one character. The eleven marks, inserted one after the other, therefore stand at 0 to 10, and
// rows[i] is found at position i.
TEST_F(MarkerDocumentTest, InsertedMarkersCarryTheirKeywordAsInitials) {
  writeUserInitials("JD");
  saveUserInitials();
  struct Row {
    int type;
    int isEnd;
    const char *mark;
  };
  const Row rows[] = {{0, 0, "[OPEN1]"},    {1, 0, "[DISPLAY2]"}, {1, 1, "[ENDDISP3]"},
                      {2, 0, "[REPEAT4]"},  {2, 1, "[ENDREP5]"},  {3, 0, "[MASTER6]"},
                      {3, 1, "[ENDMAST7]"}, {4, 0, "[LIMIT8]"},   {4, 1, "[ENDLIM9]"},
                      {5, 0, "[LINK10]"},   {5, 1, "[ENDLINK11]"}};
  {
    // The block decides when this edit closes. Inserting a marker sets the user initials to its
    // keyword, and they return to the saved "JD" only on closing, hence one check inside the block
    // and one after it.
    KivoWordEdit edit;
    for (const Row &row : rows) {
      mark(row.type, row.isEnd, "S:t");
    }
    EXPECT_EQ(readUserInitials().str(), "ENDLINK") << "kept until the outermost edit closes";
  }
  EXPECT_EQ(readUserInitials().str(), "JD");
  for (long i = 0; i < static_cast<long>(std::size(rows)); ++i) {
    EXPECT_EQ(markAt(i).str(), rows[i].mark);
  }

  KivoWordEdit edit;
  KivoStatus status;
  // Type 9 has no keyword, so the text of the error message becomes the initials. The mark goes in
  // at 0, before the eleven others, which makes it number 1.
  insertAnnotation(status, 0, 9, 0, "S:t");
  EXPECT_EQ(markAt(0).str(), "[Error: Marker type not found1]") << "the type is not checked";
}

TEST_F(MarkerDocumentTest, AFailedWordCommandIsReportedAndTheMarkerStillInserted) {
  type("ab");
  // Every command is now refused with result 5, so the read of the selection start leaves an error
  // behind. Word answers again before the insertion, so the error that insertAnnotation reports as
  // status 63 is this earlier one, and the marker still arrives with its text.
  dispatcher_.respond(
      [](const RecordedCommand &, WordCommandOperand *, WordCommandOperand *) { return short{5}; });
  (void)wordGetSelectionStart();
  dispatcher_.respond(answerFromWord);
  KivoWordEdit edit;
  KivoStatus status;
  insertAnnotation(status, 1, kMarkerLimit, 0, "S:c");
  EXPECT_EQ(status, KivoStatus(63, wordLastErrorText()));
  EXPECT_EQ(markAt(1).str(), "[LIMIT1]");
  EXPECT_EQ(commentTextAtCursor().str(), "S:c");
}

TEST_F(MarkerDocumentTest, DebugAreaDocwordShowsWhatIsInserted) {
  struct Row {
    const char *setting;
    std::vector<std::string> boxes;
  };
  // The setting is compared with its case: "docword" shows no box, "DOCWORD" shows four. Inserting
  // at 2 leaves the cursor at 3, since the new mark takes one character, and the end flag 1 turns
  // the repeat keyword into ENDREP.
  const Row rows[] = {
      {"docword", {}},
      {"DOCWORD",
       {"Initials: ENDREP", "Inserting Position: 2", "Annotation text before inserting: R:x",
        "Cursor at: 3"}},
  };
  type("ab");
  for (const Row &row : rows) {
    const ScopedEnv registry{
        "KIVO_REGISTRY",
        folder_
            .write("registry.ini", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\CORVANE SOFTWARE\\KIVOWORD]\n"
                                   "DebugArea=sz:" +
                                       std::string(row.setting) + "\n")
            .string()};
    // Without this check the first row would prove nothing, because a setting that was never read
    // shows no boxes either.
    ASSERT_EQ(lookupSetting("DebugArea").str(), row.setting);
    // Drops the boxes of the row before, so that the list compared below belongs to this row
    // alone.
    host::ui::ResetMessageBoxes();
    KivoWordEdit edit;
    KivoStatus status;
    insertAnnotation(status, 2, kMarkerRepeat, 1, "R:x");
    std::vector<std::string> shown;
    for (const host::ui::ShownMessageBox &box : host::ui::ShownMessageBoxes()) {
      shown.push_back(box.text);
    }
    EXPECT_EQ(shown, row.boxes) << row.setting;
  }
}

TEST_F(MarkerDocumentTest, RewriteRekeysInPlaceWithoutATrackedRevision) {
  {
    KivoWordEdit edit;
    type("a");
    mark(kMarkerRepeat, 0, "R:old");
    type("b");
  }
  // Tracking goes on only after the text and the mark are in, so a revision found later could come
  // only from the rewrite.
  setTrackRevisions(1);
  KivoStatus status;
  {
    // The block closes the edit before tracking is checked, as the check is about the state the
    // user gets back.
    KivoWordEdit edit;
    rewriteMarkerComment(status, 1, kMarkerRepeat, 1, "R:new");
  }
  EXPECT_TRUE(status.isOk());
  EXPECT_NE(getTrackRevisions(), 0) << "tracking is on again";
  EXPECT_TRUE(word_.engine().activeDocument().model().revisions().empty());
  EXPECT_EQ(markAt(1).str(), "[ENDREP1]");
  EXPECT_EQ(commentTextAtCursor().str(), "R:new");
  // The REPEAT comment has become ENDREP at the same position, and one comment in all shows that
  // it was replaced, not joined by a second.
  EXPECT_EQ(commentCount(), 1);

  // Called with no edit open, unlike the rewrite above: it must open its own and bring the depth
  // back to 0.
  setCommentTextAt(status, 1, "R:again");
  EXPECT_EQ(wordEditDepth(), 0) << "its own edit is closed";
  setSelectionRange(1, 1);
  EXPECT_EQ(commentTextAtCursor().str(), "R:again");
}

// "aaaaaaaaaa" [DISPLAY1] "ninechars" [ENDDISP2] "tail" [DISPLAY3][ENDDISP4] "z": marks at 10,
// 20, 25 and 26.
class FieldDocument : public MarkerDocumentTest {
protected:
  // The first value fills 11 to 19, between its marks at 10 and 20. The second pair has nothing
  // between its marks, for the case of an empty value. The edit closes with this method, so each
  // test opens its own.
  void SetUp() override {
    MarkerDocumentTest::SetUp();
    KivoWordEdit edit;
    type("aaaaaaaaaa");
    mark(kMarkerDisplay, 0, "F:v");
    type("ninechars");
    mark(kMarkerDisplay, 1, "F:v");
    type("tail");
    mark(kMarkerDisplay, 0, "F:w");
    mark(kMarkerDisplay, 1, "F:w");
    type("z");
  }
};

TEST_F(FieldDocument, CommentAndFieldTextsAroundTheMarks) {
  KivoWordEdit edit;
  KivoStatus status;
  const KivoWordMarker ten(status, 10, "[DISPLAY1]");
  const KivoWordMarker twenty(status, 20, "[ENDDISP2]");
  EXPECT_EQ(textBetweenElements(status, ten, twenty).str(), "ninechars");
  // The two marks may come in either order, and neither is part of the text returned. The same
  // mark twice gives an empty text.
  EXPECT_EQ(textBetweenElements(status, twenty, ten).str(), "ninechars");
  EXPECT_EQ(textBetweenElements(status, ten, ten).str(), "");

  setSelectionRange(10, 10);
  EXPECT_EQ(commentTextAtCursor().str(), "F:v");
  setSelectionRange(3, 3);
  EXPECT_EQ(commentTextAtCursor().str(), "") << "no comment follows";
  EXPECT_EQ(currentSelectionStart(), 3);
  EXPECT_EQ(currentSelectionEnd(), 3);
}

TEST_F(FieldDocument, ReplacedValuesStandBetweenTheMarksInBlue) {
  KivoWordEdit edit;
  KivoStatus status;
  setSelectionRange(2, 4);
  // The END position comes first here, which is allowed. "new value" has nine characters like
  // "ninechars", so the END mark is still at 20 afterwards.
  replaceTextBetween(status, 20, 10, "new value", 0);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(getDocumentText(11, 20).str(), "new value");
  // Word keeps blue in the highest byte of a colour, so 0xFF0000 is blue and not red.
  EXPECT_EQ(wordGet(fontOf(11, 20), &Font::get_Color), 0xFF0000);
  EXPECT_EQ(wordGet(fontOf(11, 20), &Font::get_Hidden), 0);
  EXPECT_EQ(markAt(20).str(), "[ENDDISP2]");
  setSelectionRange(2, 4);
  // An empty value deletes the nine characters from 11 to 19, which moves the later marks from 20,
  // 25 and 26 to 11, 16 and 17. The calls below use these new positions.
  replaceTextBetween(status, 10, 20, "", 0);
  EXPECT_EQ(currentSelectionStart(), 2) << "the user's selection is put back";
  EXPECT_EQ(currentSelectionEnd(), 4);
  EXPECT_EQ(markAt(11).str(), "[ENDDISP2]") << "the value is gone, the marks stay";

  // Marks side by side: nothing to delete, and the END mark must survive.
  replaceTextBetween(status, 16, 17, "", 0);
  EXPECT_EQ(commentCount(), 4);
  replaceTextBetween(status, 16, 17, "w", 0);
  EXPECT_EQ(commentCount(), 4);
  EXPECT_EQ(getDocumentText(17, 18).str(), "w");
  EXPECT_EQ(markAt(18).str(), "[ENDDISP4]");

  setSelectionRange(0, 3);
  copySelectionToClipboard();
  // With the last argument 1 the clipboard is inserted and not the text passed: the three letters
  // copied from 0 to 3 land at 11, and the END mark moves from 11 to 14.
  replaceTextBetween(status, 10, 11, "", 1);
  EXPECT_EQ(getDocumentText(11, 14).str(), "aaa");
  EXPECT_EQ(markAt(14).str(), "[ENDDISP2]");
}

TEST_F(MarkerDocumentTest, LinkMarkersNeedARegisteredDomain) {
  const NamedDomain plans("Plans");
  EXPECT_FALSE(hasComments());
  EXPECT_FALSE(hasLinkMarker());
  struct Row {
    const char *text;
    bool link;
  };
  // All rows carry the keyword LINK, so only the comment's text decides. The part before the first
  // colon must name a registered domain, and "Plans" without a colon is enough.
  const Row rows[] = {{"S", false},         {"S:x", false},  {"Nice work", false},
                      {"Unknown:x", false}, {"Plans", true}, {"Plans:p", true}};
  for (const Row &row : rows) {
    // A new document for each row keeps the marks of earlier rows out of the answer.
    addNewDocument();
    appendText("x");
    addMarkerAt(0, "LINK", row.text);
    EXPECT_TRUE(hasComments());
    EXPECT_EQ(hasLinkMarker(), row.link) << row.text;
  }
}

// [LINK1] "l" [ENDLINK2] "x" [DISPLAY3] "v" [ENDDISP4] "end": marks at 0, 2, 4 and 6.
class SteppingDocument : public MarkerDocumentTest {
protected:
  void SetUp() override {
    MarkerDocumentTest::SetUp();
    KivoWordEdit edit;
    mark(kMarkerLink, 0, "Plans:p");
    type("l");
    mark(kMarkerLink, 1, "Plans:p");
    type("x");
    mark(kMarkerDisplay, 0, "F:v");
    type("v");
    mark(kMarkerDisplay, 1, "F:v");
    type("end");
  }
};

TEST_F(SteppingDocument, StepsAndKeywordSearchesStopAtTheRightMarks) {
  KivoWordEdit edit;
  setSelectionRange(3, 3);
  EXPECT_TRUE(nextAnnotation()) << "a mark directly after the insertion point";
  EXPECT_EQ(currentSelectionStart(), 4);
  setSelectionRange(7, 7);
  EXPECT_FALSE(nextAnnotation());
  EXPECT_EQ(currentSelectionStart(), 7);

  setSelectionRange(9, 9);
  // From 9 the search passes [ENDDISP4] at 6, which holds "DISP" but not "DISPLAY", and stops at
  // 4.
  EXPECT_TRUE(findPreviousCommentMark("DISPLAY"));
  EXPECT_EQ(currentSelectionStart(), 4);
  EXPECT_TRUE(findPreviousCommentMark("LINK")) << "a substring after the bracket";
  EXPECT_EQ(currentSelectionStart(), 2);
  EXPECT_EQ(getSelectedCommentMark().str(), "[ENDLINK2]");
  EXPECT_FALSE(findPreviousCommentMark("REPEAT"));
  // A backward search that finds nothing leaves the selection at 0 and doesn't put it back, while
  // nextAnnotation above stayed at 7.
  EXPECT_EQ(currentSelectionStart(), 0);

  EXPECT_TRUE(findNextAnnotationMark("ENDDISP"));
  EXPECT_EQ(currentSelectionStart(), 6);
  setSelectionRange(0, 0);
  EXPECT_FALSE(findNextAnnotationMark("["))
      << "the bracket itself is at index 0, which does not count";

  KivoStatus status;
  KivoWordMarker link(status, 0, "[LINK1]");
  // The marker object itself moves: from LINK at 0 to its ENDLINK at 2, and back with the next
  // call.
  ASSERT_EQ(link.findNextEndKeyword(status), 1);
  EXPECT_EQ(link.getPosition(), 2);
  ASSERT_EQ(link.findPreviousStartKeyword(status), 1);
  EXPECT_EQ(link.getPosition(), 0);
  KivoWordMarker field(status, 6, "[ENDDISP4]");
  ASSERT_EQ(field.findPreviousStartKeyword(status), 1);
  EXPECT_EQ(field.getPosition(), 4);
  EXPECT_EQ(field.findNextEndKeyword(status), 1);
  // No END mark follows the one at 6. The result is 0 and the status stays ok, but the marker
  // loses its position and holds -1, so a caller must look at the result before using it.
  EXPECT_EQ(field.findNextEndKeyword(status), 0);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(field.getPosition(), -1);
}

TEST_F(SteppingDocument, MarkersAtTheSelectionAndTheirFailures) {
  KivoWordEdit edit;
  KivoStatus status;
  setSelectionRange(1, 1);
  EXPECT_EQ(commentMarkAtSelection(status).getPosition(), -1);
  EXPECT_EQ(status, KivoStatus(1, kMsgNoMarkerAtSelection));

  setSelectionRange(0, 0);
  // With no mark before the document start, the marker returned has type 7 and the reason is in
  // the status.
  EXPECT_EQ(previousCommentMark(status).getType(), 7);
  EXPECT_EQ(status, KivoStatus(1, kMsgNoFurtherMarker));
  setSelectionRange(5, 5);
  const KivoWordMarker before = previousCommentMark(status);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(before.getReferenceText().str(), "[DISPLAY3]");
  EXPECT_EQ(before.getPosition(), 4);

  const KivoWordMarker after = nextAnnotationMark(status);
  EXPECT_EQ(after.getReferenceText().str(), "[ENDDISP4]");
  EXPECT_EQ(after.getEndFlag(), 1);
  // Only the status matters here. The call before moved on to the last mark, so none is left.
  nextAnnotationMark(status);
  EXPECT_EQ(status, KivoStatus(1, kMsgNoFurtherMarker));
}

TEST_F(SteppingDocument, CachedCollectionsHoldTheCommentsOfTheirRange) {
  setSelectionRange(0, 0);
  cacheCommentsBeforeSelection();
  EXPECT_FALSE(getCachedComments()) << "nothing before the document start";

  setSelectionRange(5, 5);
  cacheCommentsBeforeSelection();
  EXPECT_EQ(kivo_automation::guardedCount(getCachedComments()), 3);
  EXPECT_EQ(currentSelectionStart(), 5);

  cacheAllComments();
  EXPECT_EQ(kivo_automation::guardedCount(getCachedComments()), 4);
  KivoStatus status;
  // Of the marks at 0, 2, 4 and 6, only those at 2 and 4 lie between 1 and 5.
  cacheCommentsInRange(status, 1, 5);
  EXPECT_EQ(kivo_automation::guardedCount(getCachedComments()), 2);
  // An empty range drops the collection cached before and leaves a null pointer, not a collection
  // of no comments, so callers must test for it.
  cacheCommentsInRange(status, 5, 5);
  EXPECT_FALSE(getCachedComments());
  EXPECT_EQ(currentSelectionStart(), 5);
}

} // namespace
} // namespace kivo_test
