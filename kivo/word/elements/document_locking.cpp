#include "kivo/word/elements/word_document.h"

#include "host/com/com_error.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/document_status_codes.h"
#include "kivo/word/elements/word_error_status.h"
#include "kivo/word/services/word_edit_bracket.h"

bool KivoWordDocument::checkEditable(KivoStatus &status) const {
  if (isNull()) {
    status = KivoStatus(kDocumentBadArgument, kMsgNoDocumentToEdit);
    return false;
  }
  if (readOnly_ != 0) {
    status = KivoStatus(kDocumentWordFailed, kMsgDocumentReadOnly);
    return false;
  }
  return true;
}

// The edit opened here stays open until the unlock, so that the system's edits in between find
// Word in its working state.
void KivoWordDocument::lockDocument(KivoStatus &status) {
  if (locked_ != 0 || !checkEditable(status)) {
    return;
  }
  beginWordEdit();
  try {
    setShowFieldCodes(1);
    setBackgroundPagination(0);
    setBackgroundSave(0);
  } catch (...) {
    endWordEdit(0, 0);
    throw;
  }
  locked_ = 1;
  rebindDocument(status, *this);
}

void KivoWordDocument::unlockDocument(KivoStatus &status) {
  if (locked_ == 0 || !checkEditable(status)) {
    return;
  }
  // The edit is closed even when Word refuses a setting, so Word is never left locked.
  auto closeEdit = [&] {
    locked_ = 0;
    rebindDocument(status, *this);
    endWordEdit(0, 0);
  };
  try {
    setShowFieldCodes(0);
    setBackgroundPagination(1);
    setBackgroundSave(1);
  } catch (...) {
    closeEdit();
    throw;
  }
  closeEdit();
}

void KivoWordDocument::trackRevisions(KivoStatus &status) {
  if (!checkEditable(status)) {
    return;
  }
  try {
    setTrackRevisions(1);
  } catch (const host::com::ComError &error) {
    status = wordErrorStatus(kDocumentWordFailed, error);
    return;
  }
  revisionTracking_ = 1;
  rebindDocument(status, *this);
}
