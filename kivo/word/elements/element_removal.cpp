// Taking a command out of the document: its markers only, or its markers with its region.
#include "kivo/word/elements/word_element_body.h"

#include "host/word/interfaces/word_object_model.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"

#include <initializer_list>

using host::word::automation::wdCharacter;

namespace {

void deleteRange(KivoStatus &status, int start, int end) {
  selectRange(status, start, end);
  deleteAtSelection(wdCharacter, 1);
}

// From the higher position down, so that each deletion leaves the lower positions valid.
void deleteMarks(KivoStatus &status, std::initializer_list<int> descendingPositions) {
  for (const int position : descendingPositions) {
    deleteRange(status, position, position + 1);
  }
}

} // namespace

void KivWordGenericKivoElement::removeCommand(KivoStatus &status, int withRegion) {
  KivoWordEdit edit;
  const int start = getStartPosition();
  const int end = getEndPosition();
  if (isConnector()) {
    deleteMarks(status, {start});
  } else if (isField() || (withRegion != 0 && isStipulator())) {
    deleteRange(status, start, end + 1);
  } else if (isStipulator()) {
    deleteMarks(status, {end, start});
  } else if (isReplicator()) {
    KivWordGenericKivoElement master(*this);
    master.moveToParent(status);
    // A REPEAT stands inside its MASTER pair; one found without it (its MASTER markers were
    // taken out by hand) loses only its own markers, not the marks of whatever holds it.
    const bool inMaster = status.isOk() && master.isMasterSection();
    status = KivoStatus();
    if (!inMaster && withRegion != 0) {
      deleteRange(status, start, end + 1);
    } else if (!inMaster) {
      deleteMarks(status, {end, start});
    } else if (withRegion != 0) {
      deleteRange(status, master.getStartPosition(), master.getEndPosition() + 1);
    } else {
      deleteMarks(status, {master.getEndPosition(), end, start, master.getStartPosition()});
    }
  }
  edit.close();
  reset();
}
