/*
 * Makes a document active by stepping through Word's windows until the active document's name
 * matches the one looked up for the id. If this call turned window updates off, it turns them on
 * again before it judges the outcome.
 */
#include "kivo/word/elements/document_activation.h"

#include "kivo/word/capi/word_api_document.h"
#include "kivo/word/capi/word_api_state.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/document_names.h"
#include "kivo/word/elements/document_status_codes.h"
#include "kivo/word/elements/word_document.h"
#include "kivo/word/services/word_window_lock.h"

namespace {

KivoStatus notActivated(KivoMessageId reason, const char *end) {
  KivoStatus status(kDocumentNotActivated, kMsgDocumentCannotBeActivated);
  status.appendMessage("; ");
  status.appendMessage(reason);
  status.appendMessage(end);
  return status;
}

bool isActive(const KivoString &name) {
  // The given name has to be in canonical form already; only the active document's name is
  // converted here.
  return canonicalDocumentName(activeDocumentFullName()) == name;
}

} // namespace

void activateDocumentById(KivoStatus &status, int documentId) {
  if (documentId == 0) {
    status = notActivated(kMsgNoDocumentGiven, "");
    return;
  }
  const KivoString name = documentNameForId(status, documentId);
  // No window is changed when the lookup failed or the document is already active.
  if (status.isError() || isActive(name)) {
    return;
  }
  const short windows = wordGetWindowCount();
  // A lock the caller's edit holds must outlast the cycling.
  const bool lockedHere = isWordWindowLocked() == 0;
  if (lockedHere) {
    enableWordWindowUpdates(0);
  }
  bool found = false;
  // The count taken beforehand bounds the search: with 3 windows it steps at most three times and
  // then gives up.
  for (short cycled = 0; cycled < windows && !found; ++cycled) {
    wordNextWindow();
    found = isActive(name);
  }
  if (lockedHere) {
    enableWordWindowUpdates(1);
  }
  if (!found) {
    status = notActivated(kMsgNoWindowShowsDocument, "!");
  } else if (wordLastResult() != 0) {
    status = KivoStatus(kDocumentWordFailed, wordLastErrorText());
  }
}

void KivoWordDocument::activate(KivoStatus &status) {
  activateDocumentById(status, getDocumentId());
}
