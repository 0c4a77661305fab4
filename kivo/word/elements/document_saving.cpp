#include "kivo/word/elements/word_document.h"

#include "host/com/com_error.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/document_names.h"
#include "kivo/word/elements/document_status_codes.h"
#include "kivo/word/elements/word_error_status.h"

void KivoWordDocument::save(KivoStatus &status) {
  if (isNull()) {
    status = KivoStatus(kDocumentMissing, kMsgNoDocumentToSave);
    return;
  }
  if (nameRead_ == 0) {
    status = cannotSave(kMsgNameNotRead);
    return;
  }
  if (readOnly_ != 0) {
    status = cannotSave(kMsgDocumentReadOnly);
    return;
  }
  // Saving the active document must save this one, whichever the user last looked at.
  activate(status);
  if (status.isError()) {
    return;
  }
  try {
    saveActiveDocument();
  } catch (const host::com::ComError &) {
    status = KivoStatus(kDocumentWordFailed, kMsgDocumentSaveFailed);
    return;
  }
  status = okStatus();
}

void KivoWordDocument::rename(KivoStatus &status, const KivoString &newName, int) {
  if (isNull()) {
    status = KivoStatus(kDocumentMissing, kMsgNoDocumentToSave);
    return;
  }
  // Word has already saved the document under the new name, so the old one names nothing there.
  const KivoString oldName = fullFileName_;
  readNameFromWord(status, canonicalDocumentName(newName));
  if (status.isError()) {
    return;
  }
  if (!oldName.isEmpty()) {
    closeRegisteredDocument(status, oldName);
  }
  bindDocumentName(status, fullFileName_, getDocumentId());
  rebindDocument(status, *this);
}

int KivoWordDocument::hasUnsavedChanges() {
  KivoStatus activation;
  activate(activation);
  return ::hasUnsavedChanges();
}

bool KivoWordDocument::prepareClose(KivoStatus &status) {
  KivoStatus activation;
  if (!isNull()) {
    activate(activation);
  }
  if (isNull() || activation.isError()) {
    status = KivoStatus(kDocumentMissing, kMsgNoDocumentToSave);
    return false;
  }
  if (locked_ != 0) {
    KivoStatus unlocking;
    unlockDocument(unlocking);
  }
  return true;
}

void KivoWordDocument::close(KivoStatus &status) {
  if (!prepareClose(status)) {
    return;
  }
  if (hasUnsavedChanges() != 0) {
    if (nameRead_ == 0) {
      status = cannotSave(kMsgNameNotRead);
      return;
    }
    // A document that could not be saved stays open, so its changes are not lost.
    save(status);
    if (status.isError()) {
      return;
    }
  }
  closeInWord(status);
}

void KivoWordDocument::closeWithoutSaving(KivoStatus &status) {
  if (prepareClose(status)) {
    closeInWord(status);
  }
}

void KivoWordDocument::closeInWord(KivoStatus &status) {
  // Whatever was to be kept has been saved by now: Word is not to save or ask again.
  try {
    closeActiveDocument(0);
  } catch (const host::com::ComError &error) {
    status = wordErrorStatus(kDocumentWordFailed, error);
    return;
  }
  closeRegisteredDocument(status, fullFileName_);
  reset();
}
