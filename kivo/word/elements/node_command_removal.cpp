// Taking a REPEAT, LIMIT or LINK command out of the document through its region handle: its
// markers go, the region's text stays.
#include "kivo/word/elements/node_element.h"

#include "host/word/interfaces/word_object_model.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/elements/handle_status_codes.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"

namespace {

void deleteMark(KivoStatus &status, int position) {
  selectRange(status, position, position + 1);
  deleteAtSelection(host::word::automation::wdCharacter, 1);
}

// The body's own removal leaves LINK markers alone, so a LINK loses its two marks here, the END
// mark first so that the START mark's position stays valid.
void removeLinkMarks(KivoStatus &status, const KivWordGenericKivoElement &body) {
  KivoWordEdit edit;
  deleteMark(status, body.getEndPosition());
  if (status.isOk()) {
    deleteMark(status, body.getStartPosition());
  }
}

} // namespace

void KivoNodeElement::remove(KivoStatus &status, int kind) {
  KivWordGenericKivoElement *body = regionBody(status);
  if (body == nullptr) {
    return;
  }
  if (nodeKind_ != kind) {
    status = KivoStatus(kElementOfOtherKind, kMsgCommandCannotBeRemoved);
    status.appendMessage("; ");
    status.appendMessage(kMsgCommandOfOtherKind);
    return;
  }
  if (kind == link) {
    removeLinkMarks(status, *body);
  } else {
    body->removeCommand(status, 0);
  }
  // The markers the handle stood for are gone.
  empty();
}
