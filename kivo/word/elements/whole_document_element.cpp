#include "kivo/word/elements/word_document.h"

#include "kivo/word/elements/document_status_codes.h"

// The element spanning the whole document comes with the element bodies; without them no such
// element can be made.
KivWordGenericKivoElement *KivoWordDocument::getHighestLevelElement(KivoStatus &status) {
  status = KivoStatus(kDocumentWrongBody, kMsgWholeDocumentElementFailed);
  return nullptr;
}
