// The selection helpers and KivoWordRange on a real document: one the engine wrote as .docx and
// opened again, with a heading, a line break, a table and a closing line.
#include "kivo/word/services/selection_helpers.h"

#include "host/com/com_error.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/capi/word_api_state.h"
#include "kivo/word/services/kivo_word_range.h"
#include "kivo/word/services/user_initials.h"
#include "kivo/word/services/word_application_helpers.h"
#include "kivo/word/services/word_state_fixture.h"
#include "support/temp_dir.h"

namespace kivo_test {
namespace {

using namespace kivo_automation;

// "Heading\r" 0-7, "one\vtwo\r" 8-15, a 2x2 table from 16 ("a" 16, "b" 18, "c" 21, "d" 23),
// then "Last line" and the final paragraph mark.
constexpr int kTwo = 12;
// Each cell ends in a mark and each row in one more, which gives the gaps: a 16, mark 17, b 18,
// mark 19, row mark 20, c 21. The second row's mark is at 25, so the closing line starts at 26.
constexpr int kCellA = 16, kCellB = 18, kCellC = 21, kLast = 26;

// Each test gets its own freshly built and reopened document, so it may move the selection, hide
// text or paste without disturbing the others.
class SelectionHelpers : public WordStateTest {
protected:
  void SetUp() override {
    WordStateTest::SetUp();
    type("Heading\rone\vtwo\ra;b\rc;d\rLast line");
    Variant separator(std::u16string_view(u";"));
    Variant none = Variant::missing();
    // In the typed text "a;b\rc;d" covers 16 to 23 and the paragraph mark at 23 stays outside the
    // range. The conversion adds cell and row marks, which moves "Last line" from 24 to 26.
    wordGet(documentRange(activeDocument(), 16, 23), &Range::ConvertToTable, separator.get(),
            none.get(), none.get());
    const std::string path = (folder_.path() / "helpers.docx").string();
    ASSERT_TRUE(saveActiveDocumentAs(path, 0).isOk());
    closeActiveDocument(0);
    openDocument(path, 0);
    // Guards the position constants: if the reopened document is laid out differently, SetUp fails
    // here and the test body does not run.
    ASSERT_EQ(getDocumentText(kCellA, kCellA + 1).str(), "a");
    ASSERT_EQ(getDocumentText(kLast, kLast + 4).str(), "Last");
  }

  // A member and not a local of SetUp, because the opened document's file lies in this folder
  // during the whole test.
  TempDir folder_;
  // Only passed along to the helpers; these tests judge by positions, texts and wordLastResult.
  KivoStatus status_;
};

TEST_F(SelectionHelpers, TableColumnsAtPositionsAndAtTheSelection) {
  ::selectRange(status_, 1, 4);
  // Columns count from 1, and a position outside a table gives -1. Asking moves the selection:
  // 1..4 is left as an insertion point at 1.
  EXPECT_EQ(getColumnAt(kCellB), 2);
  EXPECT_EQ(wordSelection().start(), 1);
  EXPECT_EQ(wordSelection().end(), 1) << "the former selection is not restored, only its start";
  EXPECT_EQ(getColumnAt(kLast + 2), -1);
  EXPECT_EQ(selectionStart(), 1);

  struct Case {
    int start, end;
    bool single, inColumns;
  };
  // The range from a to c also runs over b at 18 in the text, yet it has to count as one column.
  const Case cases[] = {
      {kCellA, kCellC + 1, true, true},  // a down to c: one column
      {kCellA, kCellB + 1, false, true}, // a across to b
      {kCellB, kCellB, true, true},      // an insertion point in a cell
      {0, kCellA + 1, false, false},     // from outside into the table
      {kLast, kLast + 4, false, false},  // outside
  };
  for (const Case &c : cases) {
    ::selectRange(status_, c.start, c.end);
    EXPECT_EQ(isSingleTableColumn(), c.single) << c.start << ".." << c.end;
    EXPECT_EQ(isInTableColumns(), c.inColumns) << c.start << ".." << c.end;
  }
}

TEST_F(SelectionHelpers, LineStartCollapsesOnlyWhereItHolds) {
  struct Case {
    int start, end;
    bool atStart;
  };
  const Case cases[] = {
      {0, 4, true},           // the document's first line
      {kTwo, kTwo + 2, true}, // after a line break
      {kTwo + 1, kTwo + 2, false},
      {3, 5, false},
      {kCellB, kCellB, true}, // a cell starts a line
  };
  for (const Case &c : cases) {
    ::selectRange(status_, c.start, c.end);
    // The question itself changes the selection, so it is asked before the ends are read: 0..4
    // becomes 0..0, while 3..5 stays as it was.
    EXPECT_EQ(isAtLineStart(), c.atStart) << c.start;
    EXPECT_EQ(selectionStart(), c.start);
    EXPECT_EQ(selectionEnd(), c.atStart ? c.start : c.end) << c.start;
  }
}

TEST_F(SelectionHelpers, GoToTargetsAndBookmarks) {
  setCursor(status_, 0);
  // The answer tells whether the selection moved, so the same target gives true first and false
  // the second time.
  EXPECT_TRUE(goToTarget("\\EndOfDoc"));
  const int end = selectionStart();
  EXPECT_GT(end, kLast);
  EXPECT_FALSE(goToTarget("\\EndOfDoc")) << "already there";

  addBookmarkAtPosition(status_, "Spot", kTwo);
  EXPECT_EQ(wordLastResult(), 0);
  // Back to 0 before each jump, so that arriving at 12 can only come from the jump.
  setCursor(status_, 0);
  goToBookmark(status_, "Spot");
  EXPECT_EQ(selectionStart(), kTwo);
  setCursor(status_, 0);
  EXPECT_TRUE(goToTarget("Spot"));
  EXPECT_EQ(selectionStart(), kTwo);

  deleteBookmark(status_, "Spot");
  EXPECT_EQ(wordLastResult(), 0);
  setCursor(status_, 0);
  goToBookmark(status_, "Spot");
  // A missing bookmark shows in the last result, and the cursor stays where it was.
  EXPECT_NE(wordLastResult(), 0);
  EXPECT_EQ(selectionStart(), 0);
}

TEST_F(SelectionHelpers, TextHiddenTextAndTheClipboard) {
  EXPECT_EQ(getDocumentText(0, 7).str(), "Heading");
  ::selectRange(status_, 0, 7);
  EXPECT_TRUE(hasSelection());
  EXPECT_EQ(selectionTextCopy().str(), "Heading");

  hideSelectionText(status_);
  EXPECT_EQ(isSelectionHidden(), -1);
  // Text read from a range can be shorter than the range: seven of these eight characters are
  // hidden, and only the paragraph mark comes back.
  EXPECT_EQ(getDocumentText(0, 8).str(), "\r") << "hidden text does not read without ShowAll";
  unhideSelectionText(status_);
  EXPECT_EQ(isSelectionHidden(), 0);

  // Any value but 0 will do here; it shows that the helper writes the flag.
  int flag = 7;
  clearAndCopySelection(flag);
  EXPECT_EQ(flag, 0);
  setCursor(status_, kLast);
  EXPECT_FALSE(hasSelection());
  pasteClipboard();
  // The copy left the heading in place, so kLast is still 26. Pasting puts the cursor after the
  // seven characters, at 33, and the two typed next bring it to 35.
  EXPECT_EQ(selectionStart(), kLast + 7);
  insertText(": ");
  EXPECT_EQ(selectionStart(), kLast + 9);
  EXPECT_EQ(getDocumentText(kLast, kLast + 13).str(), "Heading: Last");

  selectWholeStory();
  EXPECT_EQ(selectionStart(), 0);
  EXPECT_EQ(selectionEnd(), storyEnd());
  copySelectionToClipboard();

  EXPECT_FALSE(isPrintPreview());
  engine().application.printPreview = true;
  EXPECT_TRUE(isPrintPreview());
}

TEST_F(SelectionHelpers, WordRangeCapturesAndAppliesTheSelection) {
  ::selectRange(status_, 3, 9);
  // Given only a status, the constructor takes the current selection; given two positions, it
  // takes those.
  KivoWordRange captured(status_);
  EXPECT_EQ(captured.getBounds(), std::make_pair(3, 9));
  EXPECT_EQ(captured, KivoWordRange(status_, 3, 9));
  EXPECT_NE(captured, KivoWordRange(status_, 3, 10));
  EXPECT_EQ(KivoWordRange(), KivoWordRange(status_, 0, 0));

  setCursor(status_, 0);
  KivoWordRange copy = captured;
  copy.apply(status_);
  EXPECT_EQ(selectionStart(), 3);
  EXPECT_EQ(selectionEnd(), 9);
}

TEST(KivoWordRangeShrink, OnlyWhileTheRangeStaysLongerThanTwiceTheStep) {
  struct Case {
    int start, end, n, newStart, newEnd;
  };
  // The range shrinks by n at both ends only if 2·n is below its length: 10..15 with 2 has 4 below
  // 5 and gives 12..13. A negative step must not widen it, and the largest int must not wrap round
  // when doubled.
  const Case cases[] = {
      {10, 14, 2, 10, 14}, // 2·2 is not below 4
      {10, 15, 2, 12, 13}, {10, 15, 0, 10, 15},          {10, 15, -1, 10, 15},
      {10, 13, 1, 11, 12}, {0, 100, 2147483647, 0, 100},
  };
  KivoStatus status;
  for (const Case &c : cases) {
    KivoWordRange range(status, c.start, c.end);
    range.shrink(status, c.n);
    EXPECT_EQ(range.getBounds(), std::make_pair(c.newStart, c.newEnd))
        << c.end - c.start << "/" << c.n;
  }
}

TEST_F(SelectionHelpers, ApplicationHelpers) {
  showCommentsPane();
  closeSpecialPane();
  EXPECT_EQ(window().view.splitSpecial, 0);
  // Closing again with no pane open must change nothing.
  closeSpecialPane();
  EXPECT_EQ(window().view.splitSpecial, 0);

  hideWord();
  EXPECT_FALSE(engine().application.visible);
  showWord();
  EXPECT_TRUE(engine().application.visible);
  refreshScreen();

  EXPECT_EQ(getWordCaption(), "Microsoft Word");
  EXPECT_FALSE(wordApplicationName().isEmpty());
  EXPECT_NE(getSelection(), nullptr);

  ::selectRange(status_, 2, 3);
  refreshFields(status_, 1);
  // Refreshing the fields leaves the whole story selected; the former selection 2..3 is not put
  // back.
  EXPECT_EQ(selectionStart(), 0);
  EXPECT_EQ(selectionEnd(), storyEnd());
}

TEST_F(SelectionHelpers, UserInitialsSetAndReportedThroughTheLastCommand) {
  KivoStatus status;
  (void)wordGetSelectionStart();
  setUserInitials(status, "OPEN");
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(engine().session.userInitials, u"OPEN");

  // Word busy: the last WordAPI command failed, which the status reports.
  engine().commandApi.busy = true;
  (void)wordGetSelectionStart();
  // Word is free again before the initials are set, so only the remembered result of the failed
  // command is left to report.
  engine().commandApi.busy = false;
  ASSERT_EQ(wordLastResult(), kWordBusyResult);
  setUserInitials(status, "LIMIT");
  EXPECT_EQ(status.getCode(), 63);
  EXPECT_EQ(status.getMessage().str(), "Last Word error was #102");
  // The error in the status does not mean that the initials were refused: they are set all the
  // same.
  EXPECT_EQ(engine().session.userInitials, u"LIMIT");

  (void)wordGetSelectionStart();
  EXPECT_EQ(wordLastResult(), 0);
}

} // namespace
} // namespace kivo_test
