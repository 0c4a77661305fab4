/*
 * Narrows the general element handle to OPEN commands, whether newly made from text, copied from
 * another handle or copied from a body. A constructor whose check fails leaves the handle empty,
 * and calls that need a body then report kMsgOpenElementEmpty through openBody or neighbourBody.
 * Siblings come from shared helper functions, while the parent comes from the body itself.
 */
#include "kivo/word/elements/connector_element.h"

#include "kivo/word/elements/handle_status_codes.h"
#include "kivo/word/elements/sibling_bodies.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/selection_helpers.h"

KivoConnectorElement::KivoConnectorElement(KivoStatus &status, const KivoString &commandText) {
  adoptBody(std::make_unique<KivWordGenericKivoElement>(status, commandText));
  // After a failure the handle is emptied and the step that moves the insertion point is skipped.
  if (!status.isOk()) {
    resetBody();
    return;
  }
  // Equal start and end make an insertion point instead of a selected range: a marker that starts
  // at 120 gives 121 for both.
  const int afterMarker = getBody()->getStartPosition() + 1;
  selectRange(status, afterMarker, afterMarker);
}

KivoConnectorElement::KivoConnectorElement(KivoStatus &status,
                                           const KivoAbstractKivoElement *handle) {
  // The class test comes first because the cast below is valid only for a handle of this class;
  // when it fails, the handle stays empty.
  if (isHandleOfClass(status, handle, classId(), kMsgNotOpenElement)) {
    *this = *static_cast<const KivoConnectorElement *>(handle);
  }
}

KivoConnectorElement::KivoConnectorElement(KivoStatus &status, const KivoWordObject *body)
    : KivoAbstractKivoElement(status, body) {
  // The base constructor has already copied the body; this call empties the handle again when
  // isConnector refuses it.
  keepsBody(status, body, &KivWordGenericKivoElement::isConnector, kMsgNotOpenElement);
}

KivoConnectorElement &KivoConnectorElement::operator=(const KivoConnectorElement &other) {
  assign(other);
  return *this;
}

KivoConnectorElement::~KivoConnectorElement() = default;

KivoClassId KivoConnectorElement::classId() {
  static const KivoClassId id;
  return id;
}

void KivoConnectorElement::dumpImage() { dumpAbstractImage(); }

KivWordGenericKivoElement *KivoConnectorElement::getFirstChild(KivoStatus &) const {
  return nullptr;
}

KivWordGenericKivoElement *KivoConnectorElement::getLastChild(KivoStatus &) const {
  return nullptr;
}

KivWordGenericKivoElement *KivoConnectorElement::getNextSibling(KivoStatus &status) const {
  // An empty handle stops here with its own message; the status passed to the helper below carries
  // a different one, meant for the sibling search.
  if (openBody(status) == nullptr) {
    return nullptr;
  }
  return nextSiblingBody(status, getBody(),
                         KivoStatus(kElementMissing, kMsgOpenElementNotInDocument));
}

KivWordGenericKivoElement *KivoConnectorElement::getPreviousSibling(KivoStatus &status) const {
  if (openBody(status) == nullptr) {
    return nullptr;
  }
  return previousSiblingBody(status, getBody(),
                             KivoStatus(kElementMissing, kMsgOpenElementNotInDocument));
}

KivWordGenericKivoElement *KivoConnectorElement::getParent(KivoStatus &status) const {
  return neighbourBody(status, kMsgOpenElementEmpty, &KivWordGenericKivoElement::getParent);
}

void KivoConnectorElement::setCommandText(KivoStatus &status, const KivoString &text) {
  if (KivWordGenericKivoElement *body = openBody(status)) {
    body->setCommandText(status, text);
  }
}

KivoString KivoConnectorElement::getCommandText(KivoStatus &status) const {
  const KivWordGenericKivoElement *body = openBody(status);
  return body == nullptr ? KivoString() : body->getCommandText();
}

KivWordGenericKivoElement *KivoConnectorElement::openBody(KivoStatus &status) const {
  return bodyFor(status, kMsgOpenElementEmpty);
}
