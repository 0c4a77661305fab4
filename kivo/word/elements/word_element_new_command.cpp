// A new command inserted at the user's selection: its START marker, and for a DISPLAY the
// placeholder value and the END marker, which take the place of the selected text as typing
// over a selection does. The wrapping edits complete the other kinds.
#include "kivo/word/elements/word_element_body.h"

#include "host/word/interfaces/word_calls.h"
#include "kivo/command/stored_form.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/settings_lookup.h"
#include "kivo/foundation/text_numbers.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/services/comment_insertion.h"
#include "kivo/word/services/comment_reading.h"
#include "kivo/word/services/kivo_word_range.h"
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/marker_text.h"
#include "kivo/word/services/selection_edges.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/view_savers.h"
#include "kivo/word/services/word_edit_bracket.h"

namespace {

int kindOfCommandText(const KivoString &text) {
  return markerTypeOfLetter(text.isEmpty() ? '\0' : text.charAt(0));
}

using host::com::LONG;
using host::word::automation::Font;
using host::word::automation::wordCall;

constexpr LONG kBlue = 0xFF0000;
constexpr long kCharacterUnit = 1;
constexpr LONG kAutomaticColour = static_cast<LONG>(0xFF000000);

// An empty table cell gets the font a marker's neighbourhood should have.
void resetEmptyCellFont() {
  const auto font = getSelectionFont();
  wordCall(font, &Font::put_Size, 10.0f);
  wordCall(font, &Font::put_Color, kAutomaticColour);
  wordCall(font, &Font::put_Hidden, LONG{0});
}

// The placeholder value goes in selected, so that it is the placeholder that turns blue.
void insertPlaceholderValue() {
  insertTextAtSelection("<new field>", -1);
  const auto font = getSelectionFont();
  wordCall(font, &Font::put_Color, kBlue);
  wordCall(font, &Font::put_Hidden, LONG{0});
  const int end = selectionEnd();
  KivoStatus unused;
  setCursor(unused, end);
}

// The selected text goes, so that a new DISPLAY stands where it was, on the same line. A closing
// paragraph or cell mark stays, as do the blanks the selection ends with (a double-clicked
// word's), and so does a selection holding a command's marker: deleting it would leave the other
// half of that command behind.
void clearSelectedText(KivoStatus &status, const KivoWordRange &selection) {
  int end = selection.getEnd();
  const KivoString text = selectionTextCopy();
  if (end > selection.getStart() && !text.isEmpty() &&
      (text.charAt(text.length() - 1) == '\r' || text.charAt(text.length() - 1) == '\a'))
    --end;
  else
    end = endWithoutTrailingBlanks(selection.getStart(), end);
  if (end <= selection.getStart() || findCommentReferenceInRange(selection.getStart(), end) != end)
    return;
  setSelectionRange(selection.getStart(), end);
  deleteAtSelection(kCharacterUnit, 1);
  saveSelectionRange(status);
}

void showInsertionTrace(int startPosition) {
  showDebugMessage(KivoString("myElementStartPos: ") += intToString(startPosition), 0);
  showDebugMessage(KivoString("Current Position: ") += intToString(selectionStart()), 0);
  showDebugMessage(KivoString("Annotation Ref: ") += getSelectedCommentMark(), 0);
  showDebugMessage(KivoString("Annotation Text: ") += commentTextAtCursor(), 0);
}

} // namespace

KivWordGenericKivoElement::KivWordGenericKivoElement(KivoStatus &status,
                                                     const KivoString &commandText) {
  const int kind = kindOfCommandText(commandText);
  // A text that names no command would leave a marker without a keyword in the document.
  if (kind == kMarkerUnknown) {
    fail(status, kMalformedFormCode, FormTag::Source);
    return;
  }
  KivoWordEdit edit(0, 0);
  const KivoWordRange userSelection = savedSelectionRange();
  userSelection.apply(status);
  const int start = userSelection.getStart();
  bool emptyCell = false;
  if (isSelectionInTable() != 0) {
    selectCellAtSelection();
    if (selectionTextCopy().length() > 2) {
      userSelection.apply(status);
    } else {
      resetEmptyCellFont();
      emptyCell = true;
    }
  }
  if (kind == kMarkerDisplay && !emptyCell) {
    clearSelectedText(status, userSelection);
  }
  insertAnnotation(status, start, kind, kStartMarker, commandText);
  if (kind == kMarkerDisplay) {
    insertPlaceholderValue();
    insertAnnotation(status, selectionEnd(), kind, kEndMarker, commandText);
  }
  setCursor(status, start);
  if (lookupSetting("DebugArea") == KivoString("DOCWORD")) {
    showInsertionTrace(start);
  }
  takeOver(fromStartMarker(status));
}
