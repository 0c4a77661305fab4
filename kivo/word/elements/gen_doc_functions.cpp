/*
 * Joins the document map, the activation code and the selection lookup to the handle classes. The
 * document lookups turn a registered document into a KivoGenDoc and answer with an empty handle
 * when nothing is found. The selection lookup wraps the body it finds in a KivoElement. The last
 * functions pass a question straight on to the application and comment services.
 */
#include "kivo/word/elements/gen_doc_functions.h"

#include "kivo/word/automation/application_facade.h"
#include "kivo/word/elements/document_activation.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/document_names.h"
#include "kivo/word/elements/element_lookup.h"
#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/handle_status_codes.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/comment_reading.h"

#include <memory>

KivoGenDoc currentGenDoc(KivoStatus &status) {
  const KivoWordDocument active = findActiveGenDocument(status);
  // Id 0 marks a document that is not registered. The caller gets an empty handle and whatever
  // status the lookup left.
  if (active.getDocumentId() == 0) {
    return KivoGenDoc();
  }
  return KivoGenDoc(status, active);
}

KivoGenDoc genDocFromId(KivoStatus &status, int documentId) {
  const KivoWordDocument registered = documentForId(status, documentId);
  if (!status.isOk()) {
    return KivoGenDoc();
  }
  return KivoGenDoc(status, registered);
}

void registerGenDoc(KivoStatus &status, const KivoGenDoc &document) {
  // The empty handle is tested before the incoming status, so it replaces an earlier failure with
  // code 13. With a real document an earlier failure stays and blocks the activation.
  if (!document.isWordDocument()) {
    status = KivoStatus(kDocumentHandleEmpty, kMsgDocumentCannotBeActivated);
    status.appendMessage("; ");
    status.appendMessage(kMsgHandleHoldsNoDocument);
    return;
  }
  if (status.isOk()) {
    activateDocumentById(status, document.getDocumentId());
  }
}

bool isDocumentOpen(const KivoString &fileName) {
  if (fileName.isEmpty()) {
    return false;
  }
  // A local status keeps a failed lookup from the caller, who just gets false.
  KivoStatus status;
  const KivoWordDocument registered = documentForName(status, canonicalDocumentName(fileName));
  return status.isOk() && registered.getDocumentId() != 0;
}

KivoElement elementAtSelection(KivoStatus &status, int allowInsertionPoint, int allowRange,
                               int *report) {
  // Starting at 2 means that a lookup which never sets the kind still reports "no element".
  int lookupKind = 2;
  // The pointer owns the body the lookup returns and frees it once the element is built from it.
  const std::unique_ptr<KivWordGenericKivoElement> body(
      getElementAtSelection(status, allowInsertionPoint, allowRange, lookupKind));
  if (!status.isOk() || body == nullptr) {
    *report = 2;
    return KivoElement();
  }
  *report = lookupKind == 0 || lookupKind == 1 ? lookupKind : 2;
  return KivoElement(status, body.get());
}

int checkElementPlacement(const KivoElement &element, KivoClassId handleClassId) {
  return element.isFieldElement() && handleClassId == KivoNodeElement::classId() ? 0 : 1;
}

bool documentHasLinkMarkers() { return hasLinkMarker(); }

KivoString getWordApplicationName() { return readApplicationName(); }

KivoString getWordApplicationVersion() { return readApplicationVersion(); }
