/*
 * Frames the insertion of a block command by moving the document's selection and by typing or
 * deleting single characters. What saveInsertPoint found and did is kept in one static record that
 * restoreInsertPoint reads, so the two calls belong in pairs and cannot nest. The helpers work
 * through the live selection, even those that just read, so a caller notes the positions it needs
 * before it uses one.
 */
#include "kivo/edit/insert_point.h"

#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/elements/editor_services.h"
#include "kivo/word/services/selection_helpers.h"

namespace {

constexpr long kCharacterUnit = 1;

KivoInsertPointState &state() {
  static KivoInsertPointState saved;
  return saved;
}

// The one character at the position; empty before the start or past the end.
KivoString characterAt(long position) {
  if (position < 0)
    return KivoString();
  setSelectionRange(position, position + 1);
  return getSelectionText();
}

bool isParagraphMark(long position) { return characterAt(position) == KivoString("\r"); }

void typeAt(long position, const char *text) {
  setSelectionRange(position, position);
  insertTextAtSelection(text, 0);
}

void deleteCharacterAt(long position) {
  setSelectionRange(position, position + 1);
  deleteAtSelection(kCharacterUnit, 1);
}

void selectNewBlank() {
  insertTextAtSelection(" ", 0);
  moveLeftChars(1, 1);
}

} // namespace

const KivoInsertPointState &insertPointState() { return state(); }

void saveInsertPoint() {
  KivoInsertPointState &saved = state();
  saved.hadSelection = hasSelection();
  saved.blankInserted = false;
  if (!saved.hadSelection) {
    selectNewBlank();
  } else if (selectCommandAtSelection()) {
    // Both ends are read first, because characterAt moves the selection; each branch below then
    // sets it anew. With no blank in front, a command at 10 to 20 gets one typed at 10, and the
    // selection becomes 10 to 21.
    const long start = getSelectionStart();
    const long end = getSelectionEnd();
    if (characterAt(start - 1) != KivoString(" ")) {
      typeAt(start, " ");
      setSelectionRange(start, end + 1);
      saved.blankInserted = true;
    } else {
      // The blank already there belongs to the document: it is selected too, but blankInserted
      // stays false, so restoreInsertPoint leaves it in place.
      setSelectionRange(start - 1, end);
    }
  }
  saved.savedLength = static_cast<int>(getSelectionEnd() - getSelectionStart());
}

void restoreInsertPoint(bool confirmed, bool isRepeat) {
  const KivoInsertPointState &saved = state();
  const long n = isRepeat ? 2 : 1;
  if (saved.hadSelection) {
    const long start = getSelectionStart();
    long end = start + saved.savedLength;
    if (saved.blankInserted) {
      deleteCharacterAt(start);
      --end;
    }
    if (confirmed) {
      // Whole paragraphs: the end markers get a line of their own.
      if (isParagraphMark(end - 1)) {
        // With end at 40 and a mark at 39, the place checked is 41, or 42 for a repeat. A mark
        // already there is not doubled.
        end += n;
        if (!isParagraphMark(end))
          typeAt(end, "\r");
      }
      setSelectionRange(start, start);
    }
    return;
  }
  deleteCharacterAt(getSelectionStart());
  if (confirmed) {
    // The cursor goes n to the right, types one mark and goes n + 1 back, so it ends where it
    // began.
    moveRightChars(n, 0);
    insertTextAtSelection("\r", 0);
    moveLeftChars(n + 1, 0);
  }
}

void markInsertPoint() {
  if (!hasSelection())
    selectNewBlank();
}
