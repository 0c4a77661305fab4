/*
 * Splits an element image into document name and position and resolves the name through the
 * document map. parseElementImage reports what is registered and adds nothing, while
 * openDocumentIdOfImage may register a document that Word has open. Neither checks that the
 * position lies inside the document.
 */
#include "kivo/word/elements/element_image.h"

#include "kivo/foundation/text_numbers.h"
#include "kivo/foundation/text_utilities.h"
#include "kivo/word/elements/document_ids.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/document_names.h"
#include "kivo/word/elements/word_document.h"

namespace {

// Digits only: a position is never negative, and anything else would name some other spot.
bool isPosition(const KivoString &text) {
  // Nine digits at most: 999999999 fits a 32-bit int, while ten digits could overflow it.
  if (text.isEmpty() || text.length() > 9) {
    return false;
  }
  for (int i = 0; i < text.length(); ++i) {
    if (text.charAt(i) < '0' || text.charAt(i) > '9') {
      return false;
    }
  }
  return true;
}

} // namespace

void parseElementImage(KivoStatus &status, const KivoString &image, int &documentId,
                       int &position) {
  documentId = 0;
  position = 0;
  // Cut at the last '@': a document's path may hold one, its position never does.
  KivoString text = image;
  KivoString name;
  if (!cutAtLast(text, name, '@') || !isPosition(text)) {
    status = KivoStatus(59, kMsgElementImageWithoutPosition, image);
    return;
  }
  position = stringToInt(text);
  if (!name.isEmpty()) {
    // A separate status, so a name that is not registered leaves the position valid with id 0.
    KivoStatus lookup;
    documentId = documentForName(lookup, name).getDocumentId();
  }
}

int openDocumentIdOfImage(const KivoString &image) {
  KivoString position = image;
  KivoString name;
  if (!cutAtLast(position, name, '@') || name.isEmpty()) {
    return 0;
  }
  KivoStatus status;
  int documentId = documentForName(status, name).getDocumentId();
  if (documentId == 0 && openDocumentIndex(canonicalDocumentName(name)) > 0) {
    bindDocumentName(status, name, nextDocumentId());
    documentId = documentForName(status, name).getDocumentId();
  }
  return status.isOk() ? documentId : 0;
}
