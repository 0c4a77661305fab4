/*
 * Holds one Word element body per handle and forwards text, selection, removal and refresh calls
 * to it. Those calls go through bodyFor, which sets the status when the handle is empty, so they
 * only test the pointer and return an empty result. Copying a handle copies its body, and a body
 * is given up through resetBody. The checks isHandleOfClass and keepsBody serve derived handles,
 * which accept only their own class or one kind of command.
 */
#include "kivo/word/elements/abstract_kivo_element.h"

#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/handle_status_codes.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"

#include <iostream>

namespace {

// The static_casts to KivWordGenericKivoElement below rely on this test having passed; the id
// comparison does the work of a dynamic_cast.
bool isWordElementBody(const KivoWordObject &body) {
  return body.classId() == KivWordGenericKivoElement::elementClassId();
}

std::unique_ptr<KivWordGenericKivoElement> copyOf(const KivWordGenericKivoElement *body) {
  return body == nullptr ? nullptr : std::make_unique<KivWordGenericKivoElement>(*body);
}

} // namespace

KivoAbstractKivoElement::KivoAbstractKivoElement() = default;

KivoAbstractKivoElement::KivoAbstractKivoElement(KivoStatus &status, const KivoWordObject *body) {
  // An empty handle is a valid result here, so the status stays untouched; keepsBody is what turns
  // a missing body into status 12 for derived classes.
  if (body == nullptr) {
    return;
  }
  if (!isWordElementBody(*body)) {
    status = KivoStatus(kHandleOfOtherClass, kMsgNotWordElement);
    return;
  }
  body_ = copyOf(static_cast<const KivWordGenericKivoElement *>(body));
}

KivoAbstractKivoElement::KivoAbstractKivoElement(const KivoAbstractKivoElement &other)
    : body_(copyOf(other.body_.get())) {}

KivoAbstractKivoElement &KivoAbstractKivoElement::operator=(const KivoAbstractKivoElement &other) {
  assign(other);
  return *this;
}

KivoAbstractKivoElement::~KivoAbstractKivoElement() { resetBody(); }

void KivoAbstractKivoElement::assign(const KivoAbstractKivoElement &other) {
  // Self-assignment must stop here: resetBody would destroy the very body that is copied next.
  if (&other == this) {
    return;
  }
  resetBody();
  body_ = copyOf(other.body_.get());
}

bool KivoAbstractKivoElement::operator==(const KivoAbstractKivoElement &other) const {
  // Two handles that hold copies of one body compare unequal, since the contents are not looked
  // at.
  return (body_ == nullptr && other.body_ == nullptr) || &other == this;
}

KivoClassId KivoAbstractKivoElement::classId() {
  static const KivoClassId id;
  return id;
}

KivoClassId KivoAbstractKivoElement::determineClassId() const {
  std::cout << "### call to unverified routine, KASE determineClassId " << std::endl;
  return nullClassId();
}

KivoString KivoAbstractKivoElement::doWriteImage(KivoStatus &status) {
  return bodyText(status, &KivoWordObject::doWriteImage);
}

KivoString KivoAbstractKivoElement::doImage(KivoStatus &status) {
  return bodyText(status, &KivoWordObject::doImage);
}

KivoString KivoAbstractKivoElement::doParaNumber(KivoStatus &status) {
  return bodyText(status, &KivoWordObject::doParaNumber);
}

KivoString KivoAbstractKivoElement::doHeading(KivoStatus &status) {
  return bodyText(status, &KivoWordObject::doHeading);
}

void KivoAbstractKivoElement::select(KivoStatus &status, int flag) {
  if (KivWordGenericKivoElement *body = bodyFor(status, kMsgElementHandleEmpty)) {
    body->select(status, flag);
  }
}

void KivoAbstractKivoElement::removeCommand(KivoStatus &status, int withRegion) {
  if (KivWordGenericKivoElement *body = bodyFor(status, kMsgElementHandleEmpty)) {
    body->removeCommand(status, withRegion);
  }
}

void KivoAbstractKivoElement::deleteElement(KivoStatus &status) {
  if (KivWordGenericKivoElement *body = bodyFor(status, kMsgElementHandleEmpty)) {
    body->deleteElement(status);
  }
}

KivoGenDoc KivoAbstractKivoElement::getGenDoc(KivoStatus &status) const {
  const KivWordGenericKivoElement *body = bodyFor(status, kMsgElementHandleEmpty);
  return body == nullptr ? KivoGenDoc() : genDocFromId(status, body->getDocumentId());
}

KivoString KivoAbstractKivoElement::getDocumentFilename(KivoStatus &status) const {
  KivoGenDoc document = getGenDoc(status);
  // The document is asked only while the status is good, so a missing body or a failed lookup ends
  // as an empty string.
  return status.isOk() ? document.getDocumentFilename(status) : KivoString();
}

KivoString KivoAbstractKivoElement::getFilename(KivoStatus &status) const {
  // Called only for its effect on the status: an empty handle is reported, though the answer is an
  // empty string in both cases.
  static_cast<void>(bodyFor(status, kMsgElementHandleEmpty));
  return KivoString();
}

void KivoAbstractKivoElement::refresh(KivoStatus &status) {
  KivWordGenericKivoElement *body = bodyFor(status, kMsgElementHandleEmpty);
  if (body == nullptr) {
    return;
  }
  // Positions are exchanged with Word inside the edit bracket only.
  KivoWordEdit edit;
  // The cursor goes to the element's start first because the body is read again from the marker
  // there; the edit object lives until the function returns and so covers both calls.
  setCursor(status, body->getStartPosition());
  body->refresh(status);
}

void KivoAbstractKivoElement::resetBody() {
  if (body_ != nullptr) {
    // The body's own reset runs before the unique_ptr deletes it; the two resets are different
    // functions.
    body_->reset();
    body_.reset();
  }
}

void KivoAbstractKivoElement::dumpAbstractImage() {
  std::cout << "KivoAbstractKivoElement::dumpAbstractImage not implemented yet..." << std::endl;
}

KivoString KivoAbstractKivoElement::bodyText(KivoStatus &status, Text text) {
  KivWordGenericKivoElement *body = bodyFor(status, kMsgElementHandleEmpty);
  // The member pointer lets the four text calls above share this one check for an empty handle.
  return body == nullptr ? KivoString() : (body->*text)(status);
}

KivWordGenericKivoElement *KivoAbstractKivoElement::neighbourBody(KivoStatus &status,
                                                                  KivoMessageId missing,
                                                                  Neighbour neighbour) const {
  const KivWordGenericKivoElement *body = bodyFor(status, missing);
  return body == nullptr ? nullptr : (body->*neighbour)(status);
}

KivWordGenericKivoElement *KivoAbstractKivoElement::bodyFor(KivoStatus &status,
                                                            KivoMessageId missing) const {
  if (body_ == nullptr) {
    status = KivoStatus(kElementMissing, missing);
  }
  return body_.get();
}

bool KivoAbstractKivoElement::isHandleOfClass(KivoStatus &status,
                                              const KivoAbstractKivoElement *handle, KivoClassId id,
                                              KivoMessageId otherClass) {
  if (handle == nullptr) {
    status = KivoStatus(kElementMissing, kMsgNoDocumentObject);
    return false;
  }
  // Passing this test is what allows a caller to static_cast the handle to its own class.
  if (handle->determineClassId() != id) {
    status = KivoStatus(kElementMissing, otherClass);
    return false;
  }
  return true;
}

// Has to follow the base constructor that takes a body, with the same status and pointer. The
// order of the tests matters: a missing body is reported first, then a handle left empty by a
// class mismatch keeps the status set there, and only then is the kind tested. A connector handle
// built from an element body whose isConnector answers false thus ends empty with status 12.
bool KivoAbstractKivoElement::keepsBody(KivoStatus &status, const KivoWordObject *given,
                                        bool (KivWordGenericKivoElement::*accepts)() const,
                                        KivoMessageId otherKind) {
  if (given == nullptr) {
    status = KivoStatus(kElementMissing, kMsgNoDocumentObject);
    return false;
  }
  // A body of another class was refused with its own status already.
  if (body_ == nullptr) {
    return false;
  }
  if (!(body_.get()->*accepts)()) {
    status = KivoStatus(kElementMissing, otherKind);
    resetBody();
    return false;
  }
  return true;
}

void KivoAbstractKivoElement::adoptBody(std::unique_ptr<KivWordGenericKivoElement> body) {
  // Plain assignment would delete the old body without calling its own reset.
  resetBody();
  body_ = std::move(body);
}

KivWordGenericKivoElement *cloneWordElementBody(KivoStatus &status, const KivoWordObject *body) {
  if (body == nullptr) {
    return nullptr;
  }
  if (!isWordElementBody(*body)) {
    status = KivoStatus(kBodyOfOtherClass, kMsgElementOfUnknownClass);
    return nullptr;
  }
  return new KivWordGenericKivoElement(*static_cast<const KivWordGenericKivoElement *>(body));
}
