/*
 * Keeps one typed handle in element_ and passes calls on to it. The content comes in through
 * setBody, which builds a handle from a Word element body, or through setElement, which copies an
 * existing handle; both leave the element empty when they fail. Forwarding methods fetch the
 * handle with handleFor, which reports status 12 for an empty element, while the attribute words
 * and the end position reach the body through bodyOrNull. Exact class id comparisons decide which
 * cast or copy is allowed. Removing the command or deleting the element ends by emptying it, so a
 * later forwarded call reports status 12.
 */
#include "kivo/word/elements/kivo_element.h"

#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/handle_status_codes.h"
#include "kivo/word/elements/word_element_body.h"

#include <iostream>

namespace {

using Neighbour = KivWordGenericKivoElement *(KivoAbstractKivoElement::*)(KivoStatus &) const;

// Connector and field are tested first, and whatever is left becomes a region handle. The handle's
// constructor may still refuse the body through status, so setBody checks that before it keeps the
// result.
std::unique_ptr<KivoAbstractKivoElement> handleForBody(KivoStatus &status,
                                                       const KivWordGenericKivoElement &body) {
  if (body.isConnector()) {
    return std::make_unique<KivoConnectorElement>(status, &body);
  }
  if (body.isField()) {
    return std::make_unique<KivoFieldElement>(status, &body);
  }
  return std::make_unique<KivoNodeElement>(status, &body);
}

// The static type is only the abstract base, so the class id picks the copy constructor of the
// concrete class. A new handle class needs a branch here, or its elements copy as empty.
std::unique_ptr<KivoAbstractKivoElement> copyOfHandle(const KivoAbstractKivoElement &handle) {
  const KivoClassId id = handle.determineClassId();
  if (id == KivoNodeElement::classId()) {
    return std::make_unique<KivoNodeElement>(static_cast<const KivoNodeElement &>(handle));
  }
  if (id == KivoFieldElement::classId()) {
    return std::make_unique<KivoFieldElement>(static_cast<const KivoFieldElement &>(handle));
  }
  if (id == KivoConnectorElement::classId()) {
    return std::make_unique<KivoConnectorElement>(
        static_cast<const KivoConnectorElement &>(handle));
  }
  // setElement turns this null into status 59; the copy constructor has no status and just stays
  // empty.
  return nullptr;
}

void readNeighbour(KivoStatus &status, const KivoAbstractKivoElement *handle, Neighbour neighbour,
                   KivoElement &out) {
  if (handle == nullptr) {
    status = KivoStatus(kElementMissing, kMsgElementHandleEmpty);
    return;
  }
  // The neighbour comes back as a body owned here and is read before out is changed. The handle is
  // therefore no longer needed if out is the very element it came from.
  const std::unique_ptr<KivWordGenericKivoElement> body((handle->*neighbour)(status));
  if (body == nullptr) {
    // No neighbour, or a lookup that failed without a body, empties out, so an old element is not
    // mistaken for the result.
    out.clear();
    return;
  }
  out.setBody(status, body.get());
}

// A typed handle of the target class made from the element's, or an empty one with the status.
template <typename Target>
Target convertedHandle(KivoStatus &status, const KivoAbstractKivoElement *handle,
                       KivoMessageId otherKind) {
  // The two refusals differ: an empty element gives status 12, a handle of another class gives 59
  // with the message of the wanted kind. The element itself is not changed in either case.
  if (handle == nullptr) {
    status = KivoStatus(kElementMissing, kMsgElementHandleEmpty);
    return Target();
  }
  if (handle->determineClassId() != Target::classId()) {
    status = KivoStatus(kHandleOfOtherClass, otherKind);
    return Target();
  }
  return Target(status, handle);
}

} // namespace

KivoElement::KivoElement() = default;

KivoElement::KivoElement(KivoStatus &status, const KivWordGenericKivoElement *body) {
  setBody(status, body);
}

KivoElement::KivoElement(KivoStatus &status, const KivoString &image) {
  // This body exists only to read the image. When the reading fails, status is no longer ok and
  // setBody holds nothing.
  const KivWordGenericKivoElement body(status, image, 0, 0, 0, 0, 0, 0);
  setBody(status, &body);
  if (!status.isOk()) {
    clear();
  }
}

// The new element gets a typed handle of its own, since element_ has a single owner.
KivoElement::KivoElement(const KivoElement &other) {
  if (other.element_ != nullptr) {
    element_ = copyOfHandle(*other.element_);
  }
}

KivoElement &KivoElement::operator=(const KivoElement &other) {
  if (&other == this) {
    return *this;
  }
  if (other.element_ == nullptr) {
    clear();
    return *this;
  }
  // An assignment has no way to report, so the status is dropped. A source handle without a body
  // or of an unknown class leaves this element empty.
  KivoStatus ignored;
  setElement(ignored, *other.element_);
  return *this;
}

KivoElement::~KivoElement() { clear(); }

// Identity, not content: a non-empty element compares unequal to its own copy, so this cannot tell
// whether two elements stand for the same command.
bool KivoElement::operator==(const KivoElement &other) const {
  return (element_ == nullptr && other.element_ == nullptr) || &other == this;
}

KivoClassId KivoElement::classId() {
  // Created at the first call and the same object from then on. Kind tests compare such ids, so
  // they depend on the ids of the handle classes being different.
  static const KivoClassId id;
  return id;
}

void KivoElement::setBody(KivoStatus &status, const KivWordGenericKivoElement *body) {
  // Emptying comes first, so a null body or an already failed status also leaves the element
  // empty. For the same reason body must not be the one this element holds now: it would be
  // dropped before it is read.
  clear();
  if (body == nullptr || !status.isOk()) {
    return;
  }
  std::unique_ptr<KivoAbstractKivoElement> handle = handleForBody(status, *body);
  // A handle whose constructor reported a failure is destroyed here instead of being kept half
  // built.
  if (status.isOk()) {
    element_ = std::move(handle);
  }
}

void KivoElement::setElement(KivoStatus &status, const KivoAbstractKivoElement &handle) {
  // A handle without a body empties the element and leaves status as it was; elementFromHandle
  // reports that case itself.
  if (handle.isNull()) {
    clear();
    return;
  }
  // The copy is made before clear() because handle may be the one this element owns. Clearing
  // first would destroy the source.
  std::unique_ptr<KivoAbstractKivoElement> copy = copyOfHandle(handle);
  clear();
  if (copy == nullptr) {
    status = KivoStatus(kHandleOfOtherClass, kMsgNotWordElement);
    return;
  }
  element_ = std::move(copy);
}

// Does nothing on an empty element, so it can be called repeatedly. The body is reset before the
// handle that holds it is destroyed.
void KivoElement::clear() {
  if (element_ != nullptr) {
    element_->resetBody();
    element_.reset();
  }
}

// The pattern of the forwarding methods: an empty element gives an empty result and status 12,
// otherwise the typed handle does the work and sets status. An incoming failure is not tested
// here.
KivoString KivoElement::doWriteImage(KivoStatus &status) {
  KivoAbstractKivoElement *handle = handleFor(status);
  return handle == nullptr ? KivoString() : handle->doWriteImage(status);
}

KivoString KivoElement::doImage(KivoStatus &status) {
  KivoAbstractKivoElement *handle = handleFor(status);
  return handle == nullptr ? KivoString() : handle->doImage(status);
}

KivoString KivoElement::doParaNumber(KivoStatus &status) {
  KivoAbstractKivoElement *handle = handleFor(status);
  return handle == nullptr ? KivoString() : handle->doParaNumber(status);
}

KivoString KivoElement::doHeading(KivoStatus &status) {
  KivoAbstractKivoElement *handle = handleFor(status);
  return handle == nullptr ? KivoString() : handle->doHeading(status);
}

void KivoElement::select(KivoStatus &status, int flag) {
  if (KivoAbstractKivoElement *handle = handleFor(status)) {
    handle->select(status, flag);
  }
}

// This and the four methods below differ only in the member function they hand to readNeighbour,
// which treats missing handles and missing neighbours alike for them.
void KivoElement::getFirstChild(KivoStatus &status, KivoElement &child) const {
  readNeighbour(status, element_.get(), &KivoAbstractKivoElement::getFirstChild, child);
}

void KivoElement::getLastChild(KivoStatus &status, KivoElement &child) const {
  readNeighbour(status, element_.get(), &KivoAbstractKivoElement::getLastChild, child);
}

void KivoElement::getNextSibling(KivoStatus &status, KivoElement &sibling) const {
  readNeighbour(status, element_.get(), &KivoAbstractKivoElement::getNextSibling, sibling);
}

void KivoElement::getPreviousSibling(KivoStatus &status, KivoElement &sibling) const {
  readNeighbour(status, element_.get(), &KivoAbstractKivoElement::getPreviousSibling, sibling);
}

void KivoElement::getParent(KivoStatus &status, KivoElement &parent) const {
  readNeighbour(status, element_.get(), &KivoAbstractKivoElement::getParent, parent);
}

void KivoElement::refresh(KivoStatus &status) {
  if (KivoAbstractKivoElement *handle = handleFor(status)) {
    handle->refresh(status);
  }
}

void KivoElement::removeCommand(KivoStatus &status, int withRegion) {
  if (KivoAbstractKivoElement *handle = handleFor(status)) {
    handle->removeCommand(status, withRegion);
    // The element is emptied even if the handle reported a failure, so a caller cannot try again
    // with the same element.
    clear();
  }
}

void KivoElement::deleteElement(KivoStatus &status) {
  if (KivoAbstractKivoElement *handle = handleFor(status)) {
    handle->deleteElement(status);
    clear();
  }
}

KivoString KivoElement::getCommandText(KivoStatus &status) const {
  const KivoAbstractKivoElement *handle = handleFor(status);
  if (handle == nullptr) {
    return KivoString();
  }
  // The text is read through the concrete class, and the id check must come before each cast
  // because static_cast checks nothing at run time.
  const KivoClassId id = handle->determineClassId();
  if (id == KivoNodeElement::classId()) {
    return static_cast<const KivoNodeElement *>(handle)->getCommandText(status);
  }
  if (id == KivoFieldElement::classId()) {
    return static_cast<const KivoFieldElement *>(handle)->getCommandText(status);
  }
  if (id == KivoConnectorElement::classId()) {
    return static_cast<const KivoConnectorElement *>(handle)->getCommandText(status);
  }
  status = KivoStatus(kElementMissing, kMsgElementOfUnknownClass);
  return KivoString();
}

KivoString KivoElement::getDocumentFilename(KivoStatus &status) const {
  const KivoAbstractKivoElement *handle = handleFor(status);
  return handle == nullptr ? KivoString() : handle->getDocumentFilename(status);
}

KivoString KivoElement::getFilename(KivoStatus &status) const {
  const KivoAbstractKivoElement *handle = handleFor(status);
  return handle == nullptr ? KivoString() : handle->getFilename(status);
}

KivoGenDoc KivoElement::getGenDoc(KivoStatus &status) const {
  const KivoAbstractKivoElement *handle = handleFor(status);
  return handle == nullptr ? KivoGenDoc() : handle->getGenDoc(status);
}

KivWordGenericKivoElement KivoElement::getWordElement(KivoStatus &status) const {
  // An empty element and a handle without a body both give null here, so both report 59, not the
  // 12 of the forwarding methods.
  const KivWordGenericKivoElement *body = bodyOrNull();
  if (body == nullptr) {
    status = KivoStatus(kHandleOfOtherClass, kMsgElementWithoutWordElement);
    return KivWordGenericKivoElement();
  }
  return *body;
}

// With position 50, a plain range ends at 50 and a command at 49, where its END marker stands.
void KivoElement::setEndPosition(KivoStatus &status, int position) {
  KivWordGenericKivoElement *body = bodyOrNull();
  if (body == nullptr) {
    status = KivoStatus(kHandleOfOtherClass, kMsgElementWithoutWordElement);
    return;
  }
  // A plain range's end is exclusive; a command's end is the position of its END marker, which
  // stands just before the position given.
  body->setEndPosition(body->isSelection() ? position : position - 1);
}

// False has two causes: status 12 tells of an empty element, while a field, a connector or a
// region of another kind leaves status alone. The other kind tests below work the same way.
bool KivoElement::isStipulator(KivoStatus &status) const {
  const KivoNodeElement *region = regionHandle(status);
  return region != nullptr && region->hasNodeKind(KivoNodeElement::stipulator);
}

bool KivoElement::isReplicator(KivoStatus &status) const {
  const KivoNodeElement *region = regionHandle(status);
  return region != nullptr && region->hasNodeKind(KivoNodeElement::replicator);
}

bool KivoElement::isLink(KivoStatus &status) const {
  const KivoNodeElement *region = regionHandle(status);
  return region != nullptr && region->hasNodeKind(KivoNodeElement::link);
}

bool KivoElement::isMasterSection(KivoStatus &status) const {
  const KivoNodeElement *region = regionHandle(status);
  return region != nullptr && region->isNodeKind(KivoNodeElement::master);
}

bool KivoElement::isReservedKind(KivoStatus &status) const {
  // The lookup runs only for its status, so an empty element reports 12 here as in the other kind
  // tests.
  static_cast<void>(regionHandle(status));
  return false;
}

KivoFieldElement KivoElement::toFieldElement(KivoStatus &status) const {
  return convertedHandle<KivoFieldElement>(status, element_.get(), kMsgNotConvertibleToDisplay);
}

KivoNodeElement KivoElement::toNodeElement(KivoStatus &status) const {
  return convertedHandle<KivoNodeElement>(status, element_.get(), kMsgNotConvertibleToRegion);
}

KivoConnectorElement KivoElement::toConnectorElement(KivoStatus &status) const {
  return convertedHandle<KivoConnectorElement>(status, element_.get(), kMsgNotConvertibleToOpen);
}

// These class tests take no status; an empty element simply answers false.
bool KivoElement::isFieldElement() const {
  return element_ != nullptr && element_->determineClassId() == KivoFieldElement::classId();
}

bool KivoElement::isNodeElement() const {
  return element_ != nullptr && element_->determineClassId() == KivoNodeElement::classId();
}

bool KivoElement::isConnectorElement() const {
  return element_ != nullptr && element_->determineClassId() == KivoConnectorElement::classId();
}

KivoClassId KivoElement::getElementClassId() const {
  return element_ == nullptr ? nullClassId() : element_->determineClassId();
}

// The getters pass the member function to read to word(), the setters below pass theirs to
// setWord(). Without a body a read gives 0, which looks the same as a stored 0, and a write is
// dropped without notice.
int KivoElement::getAttribute1() const { return word(&KivoWordObject::getAttribute1); }

int KivoElement::getAttribute2() const { return word(&KivoWordObject::getAttribute2); }

int KivoElement::getAttribute3() const { return word(&KivoWordObject::getAttribute3); }

int KivoElement::getAttribute4() const { return word(&KivoWordObject::getAttribute4); }

int KivoElement::getAttribute5() const { return word(&KivoWordObject::getAttribute5); }

int KivoElement::getAttribute6() const { return word(&KivoWordObject::getAttribute6); }

void KivoElement::setAttribute1(int value) { setWord(&KivoWordObject::setAttribute1, value); }

void KivoElement::setAttribute2(int value) { setWord(&KivoWordObject::setAttribute2, value); }

void KivoElement::setAttribute3(int value) { setWord(&KivoWordObject::setAttribute3, value); }

void KivoElement::setAttribute4(int value) { setWord(&KivoWordObject::setAttribute4, value); }

void KivoElement::setAttribute5(int value) { setWord(&KivoWordObject::setAttribute5, value); }

void KivoElement::setAttribute6(int value) { setWord(&KivoWordObject::setAttribute6, value); }

void KivoElement::dumpImage() {
  std::cout << "### dumpImage() for KivoElement not yet implemented" << std::endl;
}

// Sets status only when the handle is missing. On success an earlier failure stays in place, so
// callers test the returned pointer and not status.
KivoAbstractKivoElement *KivoElement::handleFor(KivoStatus &status) const {
  if (element_ == nullptr) {
    status = KivoStatus(kElementMissing, kMsgElementHandleEmpty);
  }
  return element_.get();
}

const KivoNodeElement *KivoElement::regionHandle(KivoStatus &status) const {
  const KivoAbstractKivoElement *handle = handleFor(status);
  if (handle == nullptr || handle->determineClassId() != KivoNodeElement::classId()) {
    return nullptr;
  }
  // The class id test above is what makes this cast valid.
  return static_cast<const KivoNodeElement *>(handle);
}

int KivoElement::word(int (KivoWordObject::*getter)() const) const {
  const KivWordGenericKivoElement *body = bodyOrNull();
  return body == nullptr ? 0 : (body->*getter)();
}

void KivoElement::setWord(void (KivoWordObject::*setter)(int), int value) {
  if (KivWordGenericKivoElement *body = bodyOrNull()) {
    (body->*setter)(value);
  }
}

// Const, yet it returns a body that can be changed, so readers and setters share it. Constness of
// the element does not protect the body.
KivWordGenericKivoElement *KivoElement::bodyOrNull() const {
  return element_ == nullptr ? nullptr : element_->getBody();
}

KivoElement elementFromHandle(KivoStatus &status, const KivoAbstractKivoElement &handle) {
  KivoElement element;
  // Tested here because setElement would accept a handle without a body and return an empty
  // element with no status.
  if (handle.isNull()) {
    status = KivoStatus(kElementMissing, kMsgElementHandleEmpty);
    return element;
  }
  element.setElement(status, handle);
  return element;
}
