// The element tree walk: children, siblings and parent found by reading the markers around an
// element, each step inside a Word edit that puts the user's selection back.
#include "kivo/word/elements/word_element_body.h"

#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/word_document.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"

#include <memory>

namespace {

bool isEndMarker(const KivoWordMarker &marker) { return marker.getEndFlag() == 1; }

// The element whose marker was just read: an OPEN marker stands alone, any other is paired.
KivWordGenericKivoElement *elementAtMarker(KivoStatus &status, int documentId,
                                           const KivoWordMarker &marker, int fromEnd) {
  setCursor(status, marker.getPosition());
  if (marker.getType() == kMarkerOpen) {
    return new KivWordGenericKivoElement(status, documentId, marker, marker);
  }
  return fromEnd ? fromEndMarker(status) : fromStartMarker(status);
}

// The marker after (before) the position; none is no error for a walk among siblings.
bool siblingMarker(KivoStatus &status, int position, bool forward, KivoWordMarker &marker) {
  setCursor(status, position);
  marker = forward ? nextAnnotationMark(status) : previousCommentMark(status);
  if (!status.isOk()) {
    status = okStatus();
    return false;
  }
  return true;
}

} // namespace

void KivWordGenericKivoElement::moveToFirstChild(KivoStatus &status) {
  status = okStatus();
  KivoWordEdit edit(1, 0);
  setCursor(status, startPosition_);
  KivoWordMarker marker;
  // A plain range has no START mark of its own: a marker on its first character is inside it.
  if (isSelection()) {
    KivoStatus atStart;
    marker = commentMarkAtSelection(atStart);
    if (!atStart.isOk()) {
      marker = nextAnnotationMark(status);
    }
  } else {
    marker = nextAnnotationMark(status);
  }
  // An END marker closes the region at once; a marker past the end (after an OPEN, or after
  // a plain range) belongs to a sibling, not to a child.
  if (!status.isOk() || isEndMarker(marker) || marker.getPosition() >= endPosition_) {
    reset();
    return;
  }
  takeOver(elementAtMarker(status, getDocumentId(), marker, 0));
}

void KivWordGenericKivoElement::moveToLastChild(KivoStatus &status) {
  status = okStatus();
  KivoWordEdit edit(1, 0);
  setCursor(status, endPosition_);
  KivoWordMarker marker = previousCommentMark(status);
  if (!status.isOk()) {
    reset();
    return;
  }
  // Comments that close nothing (a reviewer's note) are stepped over back to the last END or
  // OPEN marker.
  while (!isEndMarker(marker) && marker.getType() != kMarkerOpen &&
         liesAfterStart(marker.getPosition()) && marker.movePrevious(status) != 0) {
  }
  if (!liesAfterStart(marker.getPosition())) {
    reset();
    return;
  }
  const std::unique_ptr<KivWordGenericKivoElement> child(
      elementAtMarker(status, getDocumentId(), marker, marker.getType() == kMarkerOpen ? 0 : 1));
  if (child == nullptr || !liesAfterStart(child->getStartPosition())) {
    reset();
    return;
  }
  assign(child.get());
}

void KivWordGenericKivoElement::moveToNextSibling(KivoStatus &status) {
  status = okStatus();
  KivoWordEdit edit(1, 0);
  KivoWordMarker marker;
  // An END marker closes the parent: this was its last child.
  if (!siblingMarker(status, endPosition_, true, marker) || isEndMarker(marker)) {
    reset();
    return;
  }
  takeOver(elementAtMarker(status, getDocumentId(), marker, 0));
}

void KivWordGenericKivoElement::moveToPreviousSibling(KivoStatus &status) {
  status = okStatus();
  KivoWordEdit edit(1, 0);
  KivoWordMarker marker;
  // A command's START marker opens the parent: this was its first child.
  if (!siblingMarker(status, startPosition_, false, marker) ||
      (!isEndMarker(marker) && marker.getType() != kMarkerOpen)) {
    reset();
    return;
  }
  takeOver(elementAtMarker(status, getDocumentId(), marker, isEndMarker(marker) ? 1 : 0));
}

void KivWordGenericKivoElement::moveToParent(KivoStatus &status) {
  status = okStatus();
  KivoWordEdit edit(1, 0);
  setCursor(status, startPosition_);
  std::unique_ptr<KivWordGenericKivoElement> parent(enclosingAtCursor(status));
  // DISPLAY and OPEN elements enclose nothing: look further out from their start.
  while (parent != nullptr && status.isOk() && !parent->isNode()) {
    setCursor(status, parent->getStartPosition());
    parent.reset(enclosingAtCursor(status));
  }
  if (parent != nullptr && status.isOk()) {
    assign(parent.get());
    return;
  }
  KivoStatus lookup;
  KivoWordDocument document = documentForId(lookup, getDocumentId());
  std::unique_ptr<KivWordGenericKivoElement> whole(
      lookup.isOk() ? document.getHighestLevelElement(status) : nullptr);
  if (whole != nullptr && *whole != *this) {
    status = okStatus();
    assign(whole.get());
    return;
  }
  if (whole != nullptr) {
    status = okStatus();
  }
  reset();
}

namespace {

using Move = void (KivWordGenericKivoElement::*)(KivoStatus &);

KivWordGenericKivoElement *moved(const KivWordGenericKivoElement &from, KivoStatus &status,
                                 Move move) {
  auto copy = std::make_unique<KivWordGenericKivoElement>(from);
  ((*copy).*move)(status);
  if (!status.isOk() || copy->isNull()) {
    return nullptr;
  }
  return copy.release();
}

} // namespace

KivWordGenericKivoElement *KivWordGenericKivoElement::getFirstChild(KivoStatus &status) const {
  return moved(*this, status, &KivWordGenericKivoElement::moveToFirstChild);
}

KivWordGenericKivoElement *KivWordGenericKivoElement::getLastChild(KivoStatus &status) const {
  return moved(*this, status, &KivWordGenericKivoElement::moveToLastChild);
}

KivWordGenericKivoElement *KivWordGenericKivoElement::getNextSibling(KivoStatus &status) const {
  return moved(*this, status, &KivWordGenericKivoElement::moveToNextSibling);
}

KivWordGenericKivoElement *KivWordGenericKivoElement::getPreviousSibling(KivoStatus &status) const {
  return moved(*this, status, &KivWordGenericKivoElement::moveToPreviousSibling);
}

KivWordGenericKivoElement *KivWordGenericKivoElement::getParent(KivoStatus &status) const {
  return moved(*this, status, &KivWordGenericKivoElement::moveToParent);
}
