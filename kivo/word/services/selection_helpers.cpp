/*
 * Wraps the automation calls on Word's current selection, the state these helpers share. Many of
 * them move it, so the order of calls matters to the caller, and those that look elsewhere differ
 * in how much they put back. The KivoStatus arguments come back unchanged, so they tell nothing
 * about the outcome.
 */
#include "kivo/word/services/selection_helpers.h"

#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/automation/word_basic_facade.h"
#include "kivo/word/capi/word_api_document.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/services/kivo_word_range.h"

using namespace kivo_automation;

void setCursor(KivoStatus &, int position) { setSelectionRange(position, position); }

void selectRange(KivoStatus &, int start, int end) { setSelectionRange(start, end); }

int selectionStart() { return static_cast<int>(getSelectionStart()); }

int selectionEnd() { return static_cast<int>(getSelectionEnd()); }

bool hasSelection() { return getSelectionStart() != getSelectionEnd(); }

bool isPrintPreview() { return getPrintPreview() != 0; }

void hideSelectionText(KivoStatus &) { setSelectionHidden(1); }

void unhideSelectionText(KivoStatus &) { setSelectionHidden(0); }

void typeVisible(const KivoString &text, int collapseDirection) {
  insertTextAtSelection(text, -1);
  // Unhiding acts on the selection, so it has to come while the new text is still selected; that
  // is why the insert is told not to collapse.
  setSelectionHidden(0);
  if (collapseDirection == 0)
    setSelectionBounds(getSelectionEnd(), getSelectionEnd());
  else if (collapseDirection == 1)
    setSelectionBounds(getSelectionStart(), getSelectionStart());
}

void clearAndCopySelection(int &flag) {
  flag = 0;
  copySelectionToClipboard();
}

void copySelectionToClipboard() { wordCall(selection(), &Selection::Copy); }

void pasteClipboard() { wordCall(selection(), &Selection::Paste); }

void selectWholeStory() { wordCall(selection(), &Selection::WholeStory); }

void insertText(const KivoString &text) { insertTextAtSelection(text, wdCollapseEnd); }

KivoString selectionTextCopy() { return getSelectionText(); }

KivoString getDocumentText(int start, int end) { return getDocumentRangeText(start, end); }

long getColumnAt(int position) {
  const long formerStart = getSelectionStart();
  setSelectionRange(position, position);
  const long column = getSelectionStartColumn();
  // A former selection from 10 to 20 comes back as an insertion point at 10, so a caller that
  // needs both ends must save them itself, as isTableInCellAt does.
  setSelectionRange(formerStart, formerStart);
  return column;
}

bool isTableInCellAt(int position) {
  const long formerStart = getSelectionStart();
  const long formerEnd = getSelectionEnd();
  long start = 0;
  long end = 0;
  getTableBounds(position, start, end);
  // A table that a cell holds has the cell's text or mark right before it, and that cell's table
  // goes on after it: a table just after another one has the other's row mark there only.
  bool inCell = start > 0 && getColumnAt(static_cast<int>(start) - 1) >= 0;
  if (inCell) {
    long outerStart = 0;
    long outerEnd = 0;
    getTableBounds(start - 1, outerStart, outerEnd);
    // With the table at 50 to 80 inside one at 40 to 120, the lookup at 49 gives the end 120, past
    // 80: nested. A neighbour at 20 to 50 ends at 50: not nested.
    inCell = outerEnd > end;
  }
  setSelectionRange(formerStart, formerEnd);
  return inCell;
}

bool isSingleTableColumn() {
  const long first = getSelectionStartColumn();
  const long last = getSelectionEndColumn();
  // Outside a table both columns are -1 and would compare equal, hence the tests against 0.
  return first >= 0 && last >= 0 && first == last;
}

bool isInTableColumns() { return getSelectionStartColumn() >= 0 && getSelectionEndColumn() >= 0; }

bool isAtLineStart() {
  KivoStatus status;
  // Taken before the collapse, because the false path needs both former ends.
  KivoWordRange former(status);
  collapseSelectionToStart();
  // A move of 0 means the start was already at the line's start.
  if (wordMoveToLineStart() == 0) {
    return true;
  }
  former.apply(status);
  return false;
}

bool goToTarget(const KivoString &target) {
  const long before = getSelectionStart();
  wordBasicEditGoto(target);
  // A target right at the present start also gives false, although it exists.
  return getSelectionStart() != before;
}

int documentEnd() {
  // The answer is ignored because it is false when the selection already starts at the end.
  goToTarget("\\EndOfDoc");
  return selectionStart();
}

void addBookmarkAtPosition(KivoStatus &status, const KivoString &name, int position) {
  // The bookmark call takes no position, so the insertion point goes there first and stays there.
  setCursor(status, position);
  wordBookmarkAdd(name);
}

void deleteBookmark(KivoStatus &, const KivoString &name) { wordBookmarkDelete(name); }

void goToBookmark(KivoStatus &, const KivoString &name) { wordBookmarkGoTo(name); }
