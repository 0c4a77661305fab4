/*
 * Creates and edits DISPLAY fields through a body that does the work in Word, while the handle
 * itself adds what kind of value the field shows. A new field takes two steps: createBody inserts
 * the markers, then the value is written between them, and if that second step fails withdraw
 * takes the markers out again. Later calls with a status reach the body through fieldBody, which
 * reports an empty handle. The kind is copied and cleared along with the body, so that it does not
 * outlive the field it describes.
 */
#include "kivo/word/elements/field_element.h"

#include "kivo/word/elements/handle_status_codes.h"
#include "kivo/word/elements/sibling_bodies.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/selection_helpers.h"

#include <iostream>

namespace {

constexpr const char *kUndefinedFileName = "<UNDEFINED>";

// The body's graphic state uses the numbers of FieldKind: 0 gives a text field, 1 a picture field,
// and another value such as 5 becomes undetermined instead of being passed on.
int fieldKindOf(const KivWordGenericKivoElement &body) {
  switch (body.getGraphicState()) {
  case KivoFieldElement::textField:
    return KivoFieldElement::textField;
  case KivoFieldElement::pictureField:
    return KivoFieldElement::pictureField;
  default:
    return KivoFieldElement::undetermined;
  }
}

} // namespace

// The class check must come before the cast, which is valid only for a handle of this very class.
// When it fails, the new handle stays empty and its kind undetermined.
KivoFieldElement::KivoFieldElement(KivoStatus &status, const KivoAbstractKivoElement *handle) {
  if (isHandleOfClass(status, handle, classId(), kMsgNotDisplayElement)) {
    *this = *static_cast<const KivoFieldElement *>(handle);
  }
}

KivoFieldElement::KivoFieldElement(KivoStatus &status, const KivoWordObject *body)
    : KivoAbstractKivoElement(status, body) {
  // The kind is read only from a body that was accepted as a field; otherwise it stays
  // undetermined.
  if (keepsBody(status, body, &KivWordGenericKivoElement::isField, kMsgNotDisplayElement)) {
    fieldKind_ = fieldKindOf(*getBody());
  }
}

KivoFieldElement::KivoFieldElement(KivoStatus &status, const KivoString &commandText,
                                   const KivoString &value) {
  createBody(status, commandText);
  if (!status.isOk()) {
    return;
  }
  // The markers are already in the document here, so a failure from now on has to remove them and
  // not just drop the body.
  getBody()->setValueText(status, value, 0);
  if (!status.isOk()) {
    withdraw();
    return;
  }
  fieldKind_ = textField;
  // A marker takes up one character, and setValueText has just found the END marker again. With
  // the START marker at 10 and the value "abc", the END marker is at 14 and the insertion point
  // goes to 15.
  const int afterEnd = getBody()->getEndPosition() + 1;
  selectRange(status, afterEnd, afterEnd);
}

KivoFieldElement::KivoFieldElement(KivoStatus &status, const KivoString &commandText,
                                   const KivoGraphicSize &pictureSize) {
  createBody(status, commandText);
  if (!status.isOk()) {
    return;
  }
  // The graphic names no file and carries just the wanted size.
  getBody()->insertGraphic(status, KivoGraphic("", KivoGraphic::kUndefinedFormat, pictureSize));
  if (!status.isOk()) {
    withdraw();
    return;
  }
  fieldKind_ = pictureField;
  const int afterEnd = getBody()->getEndPosition() + 1;
  selectRange(status, afterEnd, afterEnd);
}

KivoFieldElement &KivoFieldElement::operator=(const KivoFieldElement &other) {
  if (&other != this) {
    assign(other);
    // The base class's assign knows nothing of the kind, so it is copied separately.
    fieldKind_ = other.fieldKind_;
  }
  return *this;
}

KivoFieldElement::~KivoFieldElement() = default;

KivoClassId KivoFieldElement::classId() {
  static const KivoClassId id;
  return id;
}

void KivoFieldElement::dumpImage() {
  std::cout << "KivoFieldElement::dumpImage not yet implemented..." << std::endl;
}

KivWordGenericKivoElement *KivoFieldElement::getFirstChild(KivoStatus &) const { return nullptr; }

KivWordGenericKivoElement *KivoFieldElement::getLastChild(KivoStatus &) const { return nullptr; }

// An empty handle is reported by fieldBody before the search starts, so the search is given a real
// body.
KivWordGenericKivoElement *KivoFieldElement::getNextSibling(KivoStatus &status) const {
  if (fieldBody(status) == nullptr) {
    return nullptr;
  }
  return nextSiblingBody(status, getBody(),
                         KivoStatus(kBodyOfOtherClass, kMsgDisplayElementNotInDocument));
}

KivWordGenericKivoElement *KivoFieldElement::getPreviousSibling(KivoStatus &status) const {
  if (fieldBody(status) == nullptr) {
    return nullptr;
  }
  return previousSiblingBody(status, getBody(),
                             KivoStatus(kBodyOfOtherClass, kMsgDisplayElementNotInDocument));
}

KivWordGenericKivoElement *KivoFieldElement::getParent(KivoStatus &status) const {
  return neighbourBody(status, kMsgDisplayElementEmpty, &KivWordGenericKivoElement::getParent);
}

void KivoFieldElement::setCommandText(KivoStatus &status, const KivoString &text) {
  if (KivWordGenericKivoElement *body = fieldBody(status)) {
    body->setCommandText(status, text);
  }
}

KivoString KivoFieldElement::getCommandText(KivoStatus &status) const {
  const KivWordGenericKivoElement *body = fieldBody(status);
  return body == nullptr ? KivoString() : body->getCommandText();
}

void KivoFieldElement::setValueText(KivoStatus &status, const KivoString &text, int paste, int) {
  if (KivWordGenericKivoElement *body = fieldBody(status)) {
    body->setValueText(status, text, paste);
  }
}

// Without a status to report in, an empty handle gives an empty string. Otherwise this is the text
// the body remembers, not a fresh reading of the document.
KivoString KivoFieldElement::getValueText() const {
  return isNull() ? KivoString() : getBody()->getValueText();
}

void KivoFieldElement::setGraphic(KivoStatus &status, const KivoGraphic &graphic, int) {
  KivWordGenericKivoElement *body = fieldBody(status);
  if (body == nullptr) {
    return;
  }
  // A graphic that names no file must not reach Word as a file called "<UNDEFINED>".
  KivoGraphic picture = graphic;
  // The caller's graphic is const, so the name is cleared in a copy.
  if (picture.getFileName() == kUndefinedFileName) {
    picture.setFileName("");
  }
  body->setGraphic(status, picture);
}

void KivoFieldElement::setGraphicSize(KivoStatus &status, const KivoGraphicSize &size) {
  KivWordGenericKivoElement *body = fieldBody(status);
  if (body == nullptr) {
    return;
  }
  // An undetermined field is turned away as well as a text field. The status is left as it was, so
  // the caller cannot tell from it that nothing was resized.
  if (fieldKind_ != pictureField) {
    std::cerr << "### attempt to change dimensions of a non-graphic DISPLAY command" << std::endl;
    return;
  }
  body->setGraphicSize(status, size);
}

// A failure to read the picture is dropped, since the signature has no way to pass it on.
KivoGraphic KivoFieldElement::getGraphic() const {
  if (isNull()) {
    return KivoGraphic();
  }
  KivoStatus ignored;
  return getBody()->getGraphic(ignored);
}

// Lets go of the old body first, so a failed insertion leaves the handle empty, not holding the
// previous field. The kind is undetermined afterwards; the constructors set it once the value is
// written.
void KivoFieldElement::createBody(KivoStatus &status, const KivoString &commandText) {
  empty();
  adoptBody(std::make_unique<KivWordGenericKivoElement>(status, commandText));
  if (!status.isOk()) {
    empty();
  }
}

KivWordGenericKivoElement *KivoFieldElement::fieldBody(KivoStatus &status) const {
  return bodyFor(status, kMsgDisplayElementEmpty);
}

void KivoFieldElement::empty() {
  resetBody();
  fieldKind_ = undetermined;
}

// The deletion gets its own status, so that the caller still sees the error that led here. It must
// run before empty, which gives up the body needed for it.
void KivoFieldElement::withdraw() {
  KivoStatus cleanup;
  getBody()->deleteElement(cleanup);
  empty();
}
