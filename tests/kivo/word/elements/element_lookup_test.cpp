// The element at Word's selection and the checks of the add-command path, on a template the
// engine builds:
//   "Alpha " [LIMIT 6] "inner " [DISPLAY 13] "Val" [ENDDISP 17] " more" [ENDLIM 23] " gamma "
//   [LIMIT 31] "second" [ENDLIM 38] " end " [OPEN 44] "." and the final paragraph mark at 46.
#include "host/word/interfaces/word_calls.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/automation/word_connection.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/elements/element_fixture.h"
#include "kivo/word/elements/element_lookup.h"
#include "kivo/word/elements/selection_command_checks.h"

namespace kivo_test {
namespace {

using namespace host::word::automation;

class Lookup : public ElementTest {
protected:
  void SetUp() override {
    ElementTest::SetUp();
    buildTemplate({{nullptr, "Alpha "},
                   {"LIMIT", "S:lim"},
                   {nullptr, "inner "},
                   {"DISPLAY", "F:name"},
                   {nullptr, "Val"},
                   {"ENDDISP", "F:name"},
                   {nullptr, " more"},
                   {"ENDLIM", "S:lim"},
                   {nullptr, " gamma "},
                   {"LIMIT", "S:two"},
                   {nullptr, "second"},
                   {"ENDLIM", "S:two"},
                   {nullptr, " end "},
                   {"OPEN", "C:open"},
                   {nullptr, "."}});
  }

  static ElementPtr lookUp(KivoStatus &status, long start, long end, int &kind) {
    select(start, end);
    return ElementPtr(getElementAtSelection(status, 1, 1, kind));
  }

  static void printPreview(bool on) {
    wordCall(wordApplication, &Application::put_PrintPreview, on ? VARIANT_TRUE : VARIANT_FALSE);
  }
};

const ElementShape kLimit{4, 6, 23, "S:lim"};
const ElementShape kField{1, 13, 17, "F:name"};
const ElementShape kOpen{0, 44, 44, "C:open"};
const ElementShape kWhole{6, 0, 46, ""};

TEST_F(Lookup, AtAnInsertionPoint) {
  struct Case {
    long at;
    ElementShape shape;
    long cursorAfter;
  };
  const Case cases[] = {
      {3, kWhole, 3},   // before every comment
      {15, kField, 14}, // inside a DISPLAY value
      {17, kField, 14}, // just before its END mark
      {20, kLimit, 7},  // after a DISPLAY, still inside the LIMIT
      {27, kWhole, 27}, // between two regions, nothing around them
      {46, kOpen, 45},  // after an OPEN
  };
  for (const Case &row : cases) {
    KivoStatus status;
    int kind = -1;
    const ElementPtr element = lookUp(status, row.at, row.at, kind);
    ASSERT_TRUE(status.isOk()) << row.at << ": " << status.getMessage();
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(shapeOf(element), row.shape) << row.at;
    EXPECT_EQ(currentSelectionStart(), row.cursorAfter) << row.at;
    EXPECT_EQ(currentSelectionEnd(), row.cursorAfter) << row.at;
  }
}

TEST_F(Lookup, AtASelection) {
  struct Case {
    long start, end;
    ElementShape shape;
    long selectedEnd;
  };
  const Case cases[] = {
      {13, 18, kField, 18},          // the DISPLAY with its markers
      {13, 15, kField, 18},          // starting on its START mark
      {44, 45, kOpen, 45},           // just the OPEN mark
      {44, 46, {6, 44, 46, ""}, 46}, // more than the OPEN mark
      {2, 10, {6, 2, 10, ""}, 10},   // a comment inside, but not where it starts
      {24, 30, {6, 24, 30, ""}, 30}, // no comment at all
  };
  for (const Case &row : cases) {
    KivoStatus status;
    int kind = -1;
    const ElementPtr element = lookUp(status, row.start, row.end, kind);
    ASSERT_TRUE(status.isOk()) << row.start << ": " << status.getMessage();
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(shapeOf(element), row.shape) << row.start;
    EXPECT_EQ(currentSelectionStart(), row.shape.start) << row.start;
    EXPECT_EQ(currentSelectionEnd(), row.selectedEnd) << row.start;
  }
}

TEST_F(Lookup, Refusals) {
  struct Case {
    long start, end;
    int allowInsertionPoint, allowSelection;
    int code, kind;
    KivoMessageId message;
  };
  const Case cases[] = {
      {17, 20, 1, 1, 12, 0, kMsgNoElementAtSelection}, // starts on an END mark
      {15, 15, 0, 1, 6, 2, kMsgInsertionPointNotAllowed},
      {14, 16, 1, 0, 7, 2, kMsgSelectionNotAllowed},
  };
  for (const Case &row : cases) {
    KivoStatus status;
    int kind = -1;
    select(row.start, row.end);
    const ElementPtr element(
        getElementAtSelection(status, row.allowInsertionPoint, row.allowSelection, kind));
    EXPECT_EQ(element, nullptr) << row.start;
    EXPECT_EQ(status, KivoStatus(row.code, row.message)) << row.start;
    EXPECT_EQ(kind, row.kind) << row.start;
  }
}

TEST_F(Lookup, SelectionStartingOnAnEndMarkSaysSo) {
  select(17, 20);
  KivoWordMarker start;
  KivoWordMarker end;
  KivoStatus status;
  markersForSelection(status, start, end);
  EXPECT_EQ(status, KivoStatus(12, kMsgSelectionStartsOnEndMarker));
  EXPECT_EQ(start.getPosition(), -1);
  EXPECT_EQ(end.getPosition(), -1);
}

TEST_F(Lookup, NothingInPrintPreview) {
  select(15, 15);
  printPreview(true);
  KivoStatus status;
  int kind = -1;
  const ElementPtr element(getElementAtSelection(status, 1, 1, kind));
  EXPECT_EQ(element, nullptr);
  EXPECT_EQ(status, KivoStatus(16, kMsgPrintPreviewOn));
  EXPECT_EQ(kind, 2);
  EXPECT_FALSE(canWrapSelection()) << "no element found: nothing to wrap";
  EXPECT_FALSE(isCursorInField());
  printPreview(false);
  EXPECT_TRUE(isCursorInField());
}

TEST_F(Lookup, CanWrapSelection) {
  struct Case {
    long start, end;
    bool wrappable;
  };
  const Case cases[] = {
      {7, 12, true},   // inside one LIMIT
      {0, 5, true},    // at the top level
      {40, 46, true},  // from the top level over an OPEN: OPENs enclose nothing
      {14, 16, false}, // inside a DISPLAY value
      {20, 27, false}, // out of a LIMIT
      {20, 35, false}, // from one LIMIT into the next
      {25, 35, false}, // into a LIMIT
  };
  for (const Case &row : cases) {
    select(row.start, row.end);
    EXPECT_EQ(canWrapSelection(), row.wrappable) << row.start << ".." << row.end;
    EXPECT_EQ(currentSelectionStart(), row.start) << "the selection comes back";
    EXPECT_EQ(currentSelectionEnd(), row.end);
  }
}

TEST_F(Lookup, SelectionOnCommandAndCursorInField) {
  struct Case {
    long start, end;
    bool onCommand, inField;
  };
  const Case cases[] = {
      {13, 18, true, false},  // the whole DISPLAY
      {14, 14, true, true},   // right after its START mark, where a lookup leaves it
      {15, 15, false, true},  // further inside
      {14, 16, false, false}, // text of the value
      {3, 3, false, false},   // no command around
  };
  for (const Case &row : cases) {
    select(row.start, row.end);
    EXPECT_EQ(isSelectionOnCommand(), row.onCommand) << row.start << ".." << row.end;
    EXPECT_EQ(currentSelectionStart(), row.start);
    EXPECT_EQ(currentSelectionEnd(), row.end);
    EXPECT_EQ(isCursorInField(), row.inField) << row.start << ".." << row.end;
    EXPECT_EQ(currentSelectionStart(), row.start);
    EXPECT_EQ(currentSelectionEnd(), row.end);
  }
}

TEST_F(Lookup, MakeRoomBeforeACommand) {
  select(13, 18);
  makeRoomAtCommand();
  EXPECT_EQ(wordGetRangeText(13, 14).str(), " ");
  EXPECT_EQ(currentSelectionStart(), 13);
  EXPECT_EQ(currentSelectionEnd(), 19) << "the old selection, one longer";
  EXPECT_EQ(findCommentReferenceInRange(13, 20), 14) << "the DISPLAY moved on";
}

TEST_F(Lookup, MakeRoomRightAfterAStartMark) {
  select(14, 14);
  makeRoomAtCommand();
  EXPECT_EQ(wordGetRangeText(14, 15).str(), " ");
  EXPECT_EQ(currentSelectionStart(), 14);
  EXPECT_EQ(currentSelectionEnd(), 15);
}

TEST_F(Lookup, NoRoomMadeElsewhere) {
  const long length = storyEnd();
  for (long at : {15L, 3L}) {
    select(at, at);
    makeRoomAtCommand();
    EXPECT_EQ(storyEnd(), length) << at;
    EXPECT_EQ(currentSelectionStart(), at);
    EXPECT_EQ(currentSelectionEnd(), at);
  }
}

class NoCommands : public ElementTest {};

TEST_F(NoCommands, TheWholeTextIsAPlainRange) {
  buildTemplate({{nullptr, "Just text."}});
  select(4, 4);
  KivoStatus status;
  int kind = -1;
  const ElementPtr element(getElementAtSelection(status, 1, 1, kind));
  ASSERT_TRUE(status.isOk());
  EXPECT_EQ(shapeOf(element), (ElementShape{6, 0, 10, ""}));
  EXPECT_EQ(currentSelectionStart(), 4) << "the insertion point stays";
  select(2, 6);
  EXPECT_TRUE(canWrapSelection());
  EXPECT_FALSE(isSelectionOnCommand());
  EXPECT_FALSE(isCursorInField());
}

} // namespace
} // namespace kivo_test
