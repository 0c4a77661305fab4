#include "kivo/word/services/comment_reading.h"

#include "host/word/interfaces/word_calls.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/services/kivo_word_range.h"
#include "kivo/word/services/marker_text.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/word_marker.h"

#include <algorithm>
#include <string>

using namespace host::word::automation;

namespace {

// Word's BGR colour of the value text a generation writes.
constexpr LONG kWrittenValueColour = 0xFF0000;

// The document text strictly between two reference marks: from after the lower mark to the
// higher one.
struct BetweenMarks {
  int start;
  int end;
};

BetweenMarks betweenMarks(int positionA, int positionB) {
  return {std::min(positionA, positionB) + 1, std::max(positionA, positionB)};
}

} // namespace

KivoString commentTextAtCursor() {
  const long insertionPoint = currentSelectionStart();
  setSelectionRange(insertionPoint, insertionPoint + 1);
  const KivoString text = getSelectedCommentText();
  setSelectionRange(insertionPoint, insertionPoint);
  return text;
}

KivoString textBetweenElements(KivoStatus &, const KivoWordMarker &markerA,
                               const KivoWordMarker &markerB) {
  if (markerA.getPosition() == markerB.getPosition()) {
    return KivoString();
  }
  const BetweenMarks range = betweenMarks(markerA.getPosition(), markerB.getPosition());
  return getDocumentRangeText(range.start, range.end);
}

void replaceTextBetween(KivoStatus &status, int positionA, int positionB, const KivoString &text,
                        int fromClipboard) {
  const KivoWordRange userSelection(status);
  const BetweenMarks range = betweenMarks(positionA, positionB);
  selectRange(status, range.start, range.end);
  if (status.isOk()) {
    // With the marks side by side there is nothing to delete; a delete there would take the
    // second mark, and its comment, instead.
    const bool holdsText = range.start < range.end;
    if (fromClipboard != 0) {
      pasteClipboard();
    } else if (text.isEmpty()) {
      if (holdsText) {
        deleteAtSelection(wdCharacter, 1);
      }
    } else {
      if (holdsText) {
        deleteAtSelection(wdCharacter, 1);
      }
      setCursor(status, range.start);
      insertTextAtSelection(text, -1);
      const auto font = getSelectionFont();
      wordCall(font, &Font::put_Color, kWrittenValueColour);
      wordCall(font, &Font::put_Hidden, LONG{0});
    }
  }
  userSelection.apply(status);
}

bool hasComments() {
  return kivo_automation::guarded(
      [] { return kivo_automation::guardedCount(getActiveDocumentComments()) > 0; }, false);
}

bool hasLinkMarker() {
  const auto comments = getActiveDocumentComments();
  const LONG count = kivo_automation::guardedCount(comments);
  for (LONG i = 1; i <= count; ++i) {
    const KivoString text = kivo_automation::fromWord(wordGet(
        wordGet(wordGet(comments, &Comments::Item, i), &Comment::get_Range), &Range::get_Text));
    // Every other marker text is one letter and ':'; a person's comment names no domain.
    if (text.length() >= 2 && text.charAt(1) != ':' && isDomainName(text)) {
      return true;
    }
  }
  return false;
}
