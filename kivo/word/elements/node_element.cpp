/*
 * Implements the region handle: the body held by the base class plus nodeKind_, the command kind
 * read from that body. Methods that work on the region get the body through regionBody and stop
 * when it is null. The kind is taken at construction and again after a replacing rewrite, so the
 * text getters and the removal can check it without asking the body. Body and kind have to change
 * together, which is why assignment copies both and empty() resets both.
 */
#include "kivo/word/elements/node_element.h"

#include "kivo/word/elements/bookmark_names.h"
#include "kivo/word/elements/handle_status_codes.h"
#include "kivo/word/elements/word_element_body.h"

#include <iostream>

KivoNodeElement::KivoNodeElement(KivoStatus &status, const KivoAbstractKivoElement *handle) {
  // The class is checked before the cast. A handle that fails the check is not copied, and the
  // reason goes into status.
  if (isHandleOfClass(status, handle, classId(), kMsgNotRegionElement)) {
    *this = *static_cast<const KivoNodeElement *>(handle);
  }
}

KivoNodeElement::KivoNodeElement(KivoStatus &status, const KivoWordObject *body)
    : KivoAbstractKivoElement(status, body) {
  // The kind is read only when the body was accepted as a region, because takeKindFromBody
  // dereferences the body without a test.
  if (keepsBody(status, body, &KivWordGenericKivoElement::isNode, kMsgNotRegionElement)) {
    takeKindFromBody();
  }
}

KivoNodeElement &KivoNodeElement::operator=(const KivoNodeElement &other) {
  if (&other != this) {
    assign(other);
    // assign() gets the base part, so the kind is copied separately. Without this line the handle
    // would hold the new body but answer for its old kind.
    nodeKind_ = other.nodeKind_;
  }
  return *this;
}

KivoNodeElement::~KivoNodeElement() = default;

KivoClassId KivoNodeElement::classId() {
  static const KivoClassId id;
  return id;
}

void KivoNodeElement::dumpImage() {
  std::cout << "KivoNodeElement::dumpImage() not yet implemented" << std::endl;
}

KivWordGenericKivoElement *KivoNodeElement::getFirstChild(KivoStatus &status) const {
  // The returned body belongs to the caller; KivoElement puts it into a unique_ptr. The other
  // neighbour methods follow the same rule.
  return neighbourBody(status, kMsgRegionElementEmpty, &KivWordGenericKivoElement::getFirstChild);
}

KivWordGenericKivoElement *KivoNodeElement::getLastChild(KivoStatus &status) const {
  return neighbourBody(status, kMsgRegionElementEmpty, &KivWordGenericKivoElement::getLastChild);
}

KivWordGenericKivoElement *KivoNodeElement::getNextSibling(KivoStatus &status) const {
  return neighbourBody(status, kMsgRegionElementEmpty, &KivWordGenericKivoElement::getNextSibling);
}

KivWordGenericKivoElement *KivoNodeElement::getPreviousSibling(KivoStatus &status) const {
  return neighbourBody(status, kMsgRegionElementEmpty,
                       &KivWordGenericKivoElement::getPreviousSibling);
}

KivWordGenericKivoElement *KivoNodeElement::getParent(KivoStatus &status) const {
  return neighbourBody(status, kMsgRegionElementEmpty, &KivWordGenericKivoElement::getParent);
}

KivoString KivoNodeElement::getCommandText(KivoStatus &status) const {
  const KivWordGenericKivoElement *body = regionBody(status);
  return body == nullptr ? KivoString() : body->getCommandText();
}

// A region of another kind gives an empty text and leaves status alone. That includes a handle
// reset by empty(), whose kind is other. The two getters below behave alike.
KivoString KivoNodeElement::getReplicatorText(KivoStatus &status) const {
  return nodeKind_ == replicator ? getCommandText(status) : KivoString();
}

KivoString KivoNodeElement::getStipulatorText(KivoStatus &status) const {
  return nodeKind_ == stipulator ? getCommandText(status) : KivoString();
}

KivoString KivoNodeElement::getLinkText(KivoStatus &status) const {
  return nodeKind_ == link ? getCommandText(status) : KivoString();
}

// remove() compares the kind given here with nodeKind_ and refuses a mismatch with status 17, so a
// LIMIT cannot be taken out as a REPEAT.
void KivoNodeElement::removeReplicator(KivoStatus &status) { remove(status, replicator); }

void KivoNodeElement::removeStipulator(KivoStatus &status) { remove(status, stipulator); }

void KivoNodeElement::removeLink(KivoStatus &status) { remove(status, link); }

void KivoNodeElement::conditionallyRemove(KivoStatus &status) {
  if (regionBody(status) != nullptr) {
    std::cout << "### call to unverified routine, KNE::conditionallyRemove()" << std::endl;
  }
}

void KivoNodeElement::conditionallyUnremove(KivoStatus &status) {
  if (regionBody(status) != nullptr) {
    std::cout << "### call to unverified routine, KNE::conditionallyUnremove()" << std::endl;
  }
}

int KivoNodeElement::copyRegion(KivoStatus &status) {
  KivWordGenericKivoElement *body = regionBody(status);
  return body == nullptr ? 0 : body->copyRegion(status, 0);
}

void KivoNodeElement::createBody(int start, int end) {
  // An existing body is reused and only its two positions change. The kind is not read again here.
  if (getBody() == nullptr) {
    adoptBody(std::make_unique<KivWordGenericKivoElement>());
  }
  getBody()->setStartPosition(start);
  getBody()->setEndPosition(end);
}

void KivoNodeElement::hide(KivoStatus &status) {
  if (KivWordGenericKivoElement *body = regionBody(status)) {
    body->hide(status);
  }
}

void KivoNodeElement::unhide(KivoStatus &status) {
  if (KivWordGenericKivoElement *body = regionBody(status)) {
    body->unhide(status);
  }
}

// The answer depends on the kind passed in, not on the kind of this handle. An empty handle or a
// kind outside the three cases, such as master, gives an empty string.
KivoString KivoNodeElement::getBookmarkPrefix(int kind) const {
  if (isNull()) {
    return KivoString();
  }
  switch (kind) {
  case replicator:
    return bookmarkName(KivoBookmarkName::replicator);
  case stipulator:
    return bookmarkName(KivoBookmarkName::stipulator);
  case link:
    return bookmarkName(KivoBookmarkName::link);
  default:
    return KivoString();
  }
}

KivWordGenericKivoElement *KivoNodeElement::regionBody(KivoStatus &status) const {
  return bodyFor(status, kMsgRegionElementEmpty);
}

void KivoNodeElement::empty() {
  resetBody();
  // A kind left standing without a body would let the kind checks pass for a command that is gone.
  nodeKind_ = other;
}

// Needs a body, so callers make sure of one first. The first test that matches decides, and a
// region that matches none becomes other.
void KivoNodeElement::takeKindFromBody() {
  const KivWordGenericKivoElement &body = *getBody();
  if (body.isReplicator()) {
    nodeKind_ = replicator;
  } else if (body.isStipulator()) {
    nodeKind_ = stipulator;
  } else if (body.isLink()) {
    nodeKind_ = link;
  } else if (body.isMasterSection()) {
    nodeKind_ = master;
  } else {
    nodeKind_ = other;
  }
}
