/*
 * Reads, moves, deletes and copies text through Word's selection or through ranges of the active
 * document. Functions built on ranges leave the selection where it is, while the move functions
 * and copySelectionWithCommentMark work by changing it. Several readers wrap their Word calls in
 * guarded and give a neutral value on failure; the editing functions let errors through, so a
 * sequence may stop partway.
 */
#include "kivo/word/automation/text_facade.h"

#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/selection_facade.h"

#include <algorithm>

using namespace kivo_automation;

namespace {

void moveHorizontally(HRESULT (Selection::*move)(VARIANT *, VARIANT *, VARIANT *, LONG *),
                      long unit, long count, int extend) {
  Variant unitValue = longVariant(unit);
  Variant countValue = longVariant(count);
  // A plain move leaves the extend argument out altogether, whereas moveDown passes wdMove. Word's
  // count of units moved is dropped.
  Variant extendValue = extend != 0 ? longVariant(wdExtend) : Variant::missing();
  wordGet(selection(), move, unitValue.get(), countValue.get(), extendValue.get());
}

} // namespace

KivoString getSelectionText() {
  return guarded([] { return fromWord(wordGet(selection(), &Selection::get_Text)); }, KivoString());
}

KivoString getDocumentRangeText(long start, long end) {
  // The document is fetched outside the guard, so failing to get one is an error, while a refused
  // range gives empty text.
  ComPtr<Document> document = activeDocument();
  return guarded(
      [&] { return fromWord(wordGet(documentRange(document, start, end), &Range::get_Text)); },
      KivoString());
}

long getParagraphNumberAt(long position) {
  // The paragraphs from the first through the one holding the position's character; Word cuts
  // a range that reaches past the end.
  return guarded(
      [&] {
        // The extra 1 takes in the position's own character. If the first paragraph fills 0 to 4,
        // position 5 gives the range 0 to 6 and number 2; a range ending at 5 would still count 1.
        // Negative positions are treated as 0.
        ComPtr<Range> through = documentRange(activeDocument(), 0, std::max(position, 0L) + 1);
        return static_cast<long>(
            wordGet(wordGet(through, &Range::get_Paragraphs), &Paragraphs::get_Count));
      },
      0L);
}

void moveLeft(long unit, long count, int extend) {
  moveHorizontally(&Selection::MoveLeft, unit, count, extend);
}

void moveRight(long unit, long count, int extend) {
  moveHorizontally(&Selection::MoveRight, unit, count, extend);
}

void moveDown(long unit, long count, int extend) {
  Variant unitValue = longVariant(unit);
  Variant countValue = longVariant(count);
  Variant extendValue = longVariant(extend != 0 ? wdExtend : wdMove);
  wordGet(selection(), &Selection::MoveDown, unitValue.get(), countValue.get(), extendValue.get());
}

void moveToEndOf(long unit) {
  Variant unitValue = longVariant(unit);
  // Leaving the extend argument out makes EndKey move the insertion point instead of stretching
  // the selection.
  Variant missing = Variant::missing();
  wordGet(selection(), &Selection::EndKey, unitValue.get(), missing.get());
}

void moveToLineStart() {
  Variant line = longVariant(wdLine);
  Variant missing = Variant::missing();
  wordGet(selection(), &Selection::HomeKey, line.get(), missing.get());
}

void moveEndAndCollapse(long unit, long count) {
  ComPtr<Selection> current = selection();
  Variant unitValue = longVariant(unit);
  Variant countValue = longVariant(count);
  wordGet(current, &Selection::MoveEnd, unitValue.get(), countValue.get());
  // Moving the start up to the new end collapses the selection there; MoveEnd alone would leave
  // the passed text selected.
  wordCall(current, &Selection::put_Start, wordGet(current, &Selection::get_End));
}

void deleteAtSelection(long unit, long count) {
  Variant unitValue = longVariant(unit);
  Variant countValue = longVariant(count);
  wordGet(selection(), &Selection::Delete, unitValue.get(), countValue.get());
}

long moveToCellEnd() {
  ComPtr<Selection> current = selection();
  wordCall(current, &Selection::SelectCell);
  // The end is taken while the whole cell is selected, before the selection collapses onto it.
  LONG end = wordGet(current, &Selection::get_End);
  setSelectionBounds(end, end);
  return end;
}

long goToNextField(long count, const KivoString &name) {
  ComPtr<Selection> current = selection();
  Variant what = longVariant(wdGoToField);
  Variant which = longVariant(wdGoToNext);
  Variant countValue = longVariant(count);
  Variant nameValue = textVariant(name);
  wordGet(current, &Selection::GoTo, what.get(), which.get(), countValue.get(), nameValue.get());
  // The result is where the selection starts after the jump, not a count of fields.
  return wordGet(current, &Selection::get_Start);
}

void getUnitEndAt(long unit, long position, long &end) {
  ComPtr<Document> document = activeDocument();
  end = guarded(
      [&] {
        ComPtr<Range> range = documentRange(document, position, position);
        Variant unitValue = longVariant(unit);
        Variant extend = longVariant(wdExtend);
        // Extending keeps the range's start in place and carries only its end to the unit's end,
        // which is then read back.
        wordGet(range, &Range::EndOf, unitValue.get(), extend.get());
        return static_cast<long>(wordGet(range, &Range::get_End));
      },
      position);
}

void copySelectionWithCommentMark(int &flag) {
  ComPtr<Selection> current = selection();
  LONG start = wordGet(current, &Selection::get_Start);
  LONG end = wordGet(current, &Selection::get_End);
  flag = 0;
  ComPtr<Comments> comments = wordGet(current, &Selection::get_Comments);
  // The count is tested first, so item 1 is requested only when a comment exists. A comment
  // further inside the selection takes the plain copy too.
  if (wordGet(comments, &Comments::get_Count) == 0 ||
      wordGet(wordGet(wordGet(comments, &Comments::Item, LONG{1}), &Comment::get_Reference),
              &Range::get_Start) != start) {
    wordCall(current, &Selection::Copy);
    return;
  }
  // Collapsing to the start makes the typed blank push the text along instead of replacing it.
  // With a selection of 10 to 20, the text moves to 11 to 21 and 10 to 21 is copied; deleting the
  // blank at 10 then brings back 10 to 20.
  selectBounds(start, start);
  wordCall(current, &Selection::TypeText, toBstr(" ").get());
  selectBounds(start, end + 1);
  wordCall(current, &Selection::Copy);
  selectBounds(start, start);
  deleteAtSelection(wdCharacter, 1);
  selectBounds(start, end);
  // Set last, so an error on the way leaves the flag at 0.
  flag = 1;
}

void moveFormattedRange(long start, long end, long at) {
  ComPtr<Document> document = activeDocument();
  ComPtr<Range> source = documentRange(document, start, end);
  wordCall(documentRange(document, at, at), &Range::put_FormattedText, source.get());
  // The source range moved on with a copy put in front of it.
  LONG deleted = 0;
  // Deleting through the range object matters when the target lies in front. Moving 20 to 30 to
  // position 5 puts the copy at 5 to 15 and shifts the original to 30 to 40, so the old numbers
  // would delete the wrong text.
  wordCall(source, &Range::Delete, static_cast<VARIANT *>(nullptr),
           static_cast<VARIANT *>(nullptr), &deleted);
}
