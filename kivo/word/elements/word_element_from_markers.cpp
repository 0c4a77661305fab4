// Element bodies read from markers: from two markers already read, from the markers at Word's
// selection, and from the image an element writes of itself.
#include "kivo/word/elements/word_element_body.h"

#include "kivo/word/elements/document_activation.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/element_image.h"
#include "kivo/word/elements/element_lookup.h"
#include "kivo/word/elements/word_document.h"
#include "kivo/word/services/comment_reading.h"
#include "kivo/word/services/kivo_word_range.h"
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/view_savers.h"
#include "kivo/word/services/word_edit_bracket.h"

// The order matters: document id, positions and kind are set before readFieldValue, which works
// from them. For a kind other than DISPLAY the value stays empty and the graphic state stays 3.
KivWordGenericKivoElement::KivWordGenericKivoElement(KivoStatus &status, int documentId,
                                                     KivoWordMarker start, KivoWordMarker end) {
  setDocumentId(documentId);
  startPosition_ = start.getPosition();
  commandText_ = start.getAnnotationText(status);
  kind_ = start.getType();
  // An OPEN marker stands alone, so end is ignored. One at 40 gives the region 40 to 40, and
  // moveToFirstChild then rejects a next marker at 55 because 55 >= 40.
  endPosition_ = kind_ == kMarkerOpen ? startPosition_ : end.getPosition();
  if (kind_ == kMarkerDisplay) {
    readFieldValue(status, start, end);
  }
}

void KivWordGenericKivoElement::readFieldValue(KivoStatus &status, KivoWordMarker &start,
                                               const KivoWordMarker &end) {
  // The value reads as the working state shows it: a picture's field code names its file.
  KivoWordEdit edit(1, 0);
  valueText_ = textBetweenElements(status, start, end);
  // The value counts as text until a picture is found, so an empty value ends with state 0 and no
  // picture.
  graphicState_ = 0;
  if (valueText_.isEmpty()) {
    return;
  }
  // rangeHasPicture works with field results shown, so the field-code display is noted before the
  // call and set again after it.
  const int fieldCodes = areFieldCodesShown();
  // With START at 10 and END at 25 the range is 11 to 25, which leaves out both marks.
  const bool picture = rangeHasPicture(startPosition_ + 1, endPosition_);
  setFieldCodesShown(fieldCodes);
  if (picture) {
    graphicState_ = 1;
    // A failed name lookup stays in this local status: the caller's status is untouched and the
    // element still counts as a picture.
    KivoStatus lookup;
    KivoWordRange range(lookup, startPosition_ + 1, endPosition_);
    graphicObject_ =
        KivoWordGraphicObject(documentNameForId(lookup, getDocumentId()), valueText_, range);
  }
}

namespace {

// A body for the pair the markers at the selection form, of the active document.
KivWordGenericKivoElement *elementFromPair(KivoStatus &status, KivoWordMarker &start,
                                           KivoWordMarker &end) {
  const KivoWordDocument document = findActiveGenDocument(status);
  if (!status.isOk()) {
    return nullptr;
  }
  return new KivWordGenericKivoElement(status, document.getDocumentId(), start, end);
}

KivWordGenericKivoElement *elementFromMarkerAtSelection(KivoStatus &status, int fromEnd) {
  KivoWordEdit edit(1, 0);
  KivoWordMarker start;
  KivoWordMarker end;
  if (!pairMarkersAtSelection(status, fromEnd, start, end)) {
    return nullptr;
  }
  return elementFromPair(status, start, end);
}

} // namespace

KivWordGenericKivoElement *fromStartMarker(KivoStatus &status) {
  return elementFromMarkerAtSelection(status, 0);
}

KivWordGenericKivoElement *fromEndMarker(KivoStatus &status) {
  return elementFromMarkerAtSelection(status, 1);
}

KivWordGenericKivoElement *enclosingAtCursor(KivoStatus &status) {
  KivoWordEdit edit(1, 0);
  KivoWordMarker start;
  KivoWordMarker end;
  markersAtCursor(status, start, end);
  if (!status.isOk()) {
    return nullptr;
  }
  // A marker of the plain selection kind means that no command surrounds the cursor. It becomes
  // status 16 and null, on which moveToParent ends its outward search and turns to the
  // whole-document element.
  if (start.getType() == kMarkerSelection) {
    status = KivoStatus(16, kMsgNoEnclosingCommand);
    return nullptr;
  }
  return elementFromPair(status, start, end);
}

// Each early return leaves the body at its defaults, kind 7 and positions -1, with the reason in
// status.
KivWordGenericKivoElement::KivWordGenericKivoElement(KivoStatus &status, const KivoString &image,
                                                     int, int, int, int, int, int) {
  int documentId = 0;
  int position = 0;
  parseElementImage(status, image, documentId, position);
  if (!status.isOk()) {
    return;
  }
  // The image names its document: read the element there, never in another document that
  // happens to be active.
  if (documentId == 0) {
    documentId = openDocumentIdOfImage(image);
  }
  if (documentId == 0) {
    status = KivoStatus(13, kMsgDocumentCannotBeActivated);
    status.appendMessage("; ");
    status.appendMessage(kMsgNoWindowShowsDocument);
    status.appendMessage("!");
    return;
  }
  activateDocumentById(status, documentId);
  if (!status.isOk()) {
    return;
  }
  // Activation must come first, as fromStartMarker builds its body for the active document. For an
  // image ending in @120 the cursor goes to 120; if no START marker is read there, the body keeps
  // its defaults.
  KivoWordEdit edit(0, 0);
  setCursor(status, position);
  KivWordGenericKivoElement *found = fromStartMarker(status);
  if (found != nullptr) {
    takeOver(found);
  }
}
