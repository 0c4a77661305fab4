#include "kivo/word/elements/word_document.h"

#include "kivo/word/elements/document_status_codes.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/selection_helpers.h"

// The whole main text up to its last character, as a plain range: the root of the element tree.
// A body without a document has no such element.
KivWordGenericKivoElement *KivoWordDocument::getHighestLevelElement(KivoStatus &status) {
  if (isNull()) {
    status = KivoStatus(kDocumentWrongBody, kMsgWholeDocumentElementFailed);
    return nullptr;
  }
  selectWholeStory();
  status = okStatus();
  auto *element =
      new KivWordGenericKivoElement(status, getDocumentId(), KivoWordMarker(selectionStart(), 0),
                                    KivoWordMarker(selectionEnd() - 1, 1));
  if (!status.isOk()) {
    delete element;
    status = KivoStatus(kDocumentWrongBody, kMsgWholeDocumentElementFailed);
    return nullptr;
  }
  return element;
}
