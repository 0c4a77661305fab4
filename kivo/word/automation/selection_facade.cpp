/*
 * Thin calls on Word's current selection: reading its bounds and text, setting them, inserting
 * text and moving. Each call fetches the selection afresh, so it acts on whichever window is
 * active at that moment and nothing is kept between calls. The directional moves share moveBy,
 * which packs their arguments as variants and returns Word's own count of units moved.
 */
#include "kivo/word/automation/selection_facade.h"

#include "kivo/word/automation/automation_support.h"

using namespace kivo_automation;

namespace {

long moveBy(HRESULT (Selection::*move)(VARIANT *, VARIANT *, VARIANT *, LONG *), long unit,
            long count, int extend) {
  Variant unitValue = longVariant(unit);
  Variant countValue = longVariant(count);
  Variant extendValue = longVariant(extend != 0 ? wdExtend : wdMove);
  return wordGet(selection(), move, unitValue.get(), countValue.get(), extendValue.get());
}

} // namespace

long currentSelectionStart() { return wordGet(selection(), &Selection::get_Start); }
long currentSelectionEnd() { return wordGet(selection(), &Selection::get_End); }
long getSelectionStart() { return currentSelectionStart(); }
long getSelectionEnd() { return currentSelectionEnd(); }

int setSelectionBounds(long start, long end) {
  // A refusal by Word becomes 0 here, whereas setSelectionRange lets the error through to its
  // caller.
  return guarded(
      [&] {
        selectBounds(start, end);
        return 1;
      },
      0);
}

void setSelectionRange(long start, long end) {
  wordCall(selection(), &Selection::SetRange, static_cast<LONG>(start), static_cast<LONG>(end));
}

void collapseSelectionToStart() {
  ComPtr<Selection> current = selection();
  // Pulling the end back to the start leaves an insertion point and keeps the text.
  wordCall(current, &Selection::put_End, wordGet(current, &Selection::get_Start));
}

KivoString getSelectionChars(int) { return fromWord(wordGet(selection(), &Selection::get_Text)); }

void insertTextAtSelection(const KivoString &text, int collapseDirection) {
  ComPtr<Selection> current = selection();
  Variant toEnd = longVariant(wdCollapseEnd);
  // Collapsing first protects the selected text: the new text goes behind it, and InsertAfter then
  // leaves just the new text selected for the final collapse.
  wordCall(current, &Selection::Collapse, toEnd.get());
  wordCall(current, &Selection::InsertAfter, toBstr(text).get());
  if (collapseDirection != -1) {
    Variant direction = longVariant(collapseDirection);
    wordCall(current, &Selection::Collapse, direction.get());
  }
}

// Word's paragraph mark is a carriage return, so typing one starts a new paragraph.
void typeParagraph() { wordCall(selection(), &Selection::TypeText, toBstr("\r").get()); }

long moveLeftChars(long count, int extend) {
  return moveBy(&Selection::MoveLeft, wdCharacter, count, extend);
}

long moveRightChars(long count, int extend) {
  return moveBy(&Selection::MoveRight, wdCharacter, count, extend);
}

long moveDownParagraphs(long count, int extend) {
  return moveBy(&Selection::MoveDown, wdParagraph, count, extend);
}

void moveUp(long unit, long count, int extend) { moveBy(&Selection::MoveUp, unit, count, extend); }
