// Deleting an element's region, markers included.
#include "kivo/word/elements/word_element_body.h"

#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/capi/word_api_tables.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"

namespace {

// Word's units: one character.
constexpr long kCharacter = 1;

// A paragraph the deletion left empty goes too; a paragraph that still holds text keeps its
// mark, so that it is not joined to the next one.
void deleteEmptiedParagraph(KivoStatus &status) {
  const int here = selectionStart();
  moveDownParagraphs(1, 0);
  moveLeftChars(1, 0);
  const bool atParagraphEnd = selectionStart() == here;
  setCursor(status, here);
  if (!atParagraphEnd) {
    return;
  }
  const bool atParagraphStart = here == 0 || getDocumentRangeText(here - 1, here) == "\r";
  if (atParagraphStart) {
    deleteAtSelection(kCharacter, 1);
  }
}

} // namespace

void KivWordGenericKivoElement::deleteElement(KivoStatus &status) {
  KivoWordEdit edit(0, 0);
  select(status, 0);
  // A region across table columns spans whole rows: the rows go.
  if (isSelectionInTable() != 0 && !isSingleTableColumn()) {
    wordDeleteTableRow();
  } else {
    deleteAtSelection(kCharacter, 1);
  }
  reset();
  deleteEmptiedParagraph(status);
  edit.close();
}
