// Hiding and showing an element's region; its markers stay hidden either way.
#include "kivo/word/elements/word_element_body.h"

#include "kivo/word/automation/comment_positions_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"

void KivWordGenericKivoElement::selectRegionToHide(KivoStatus &status) {
  select(status, 0);
  if (isSelectionInTable() != 0) {
    return;
  }
  // A region that ends its paragraph takes the paragraph mark along, so that no empty line is
  // left where it was; a REPEAT keeps the rest of its paragraph too, where its END marks stand.
  const int end = selectionEnd();
  moveDownParagraphs(1, 1);
  if (selectionEnd() != end + 1 && !isReplicator()) {
    select(status, 0);
  }
}

void KivWordGenericKivoElement::hide(KivoStatus &status) {
  KivoWordEdit edit;
  selectRegionToHide(status);
  hideSelectionText(status);
  edit.close();
}

void KivWordGenericKivoElement::unhide(KivoStatus &status) {
  KivoWordEdit edit;
  selectRegionToHide(status);
  unhideSelectionText(status);
  hideCommentMarksInRange(selectionStart(), selectionEnd());
  edit.close();
}
