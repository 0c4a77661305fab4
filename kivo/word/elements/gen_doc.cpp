/*
 * Passes work on one Word document to a body owned by this handle, and settles what happens when
 * there is no body. Operations such as save and close go through documentFor, which puts the
 * reason into the status; the number getters, which have no status, answer 0, and the setters do
 * nothing. Copying a handle copies its body, so two handles do not share one. A body is told to
 * reset itself before it is replaced or destroyed, which is why that goes through resetBody and
 * not straight to the pointer.
 */
#include "kivo/word/elements/gen_doc.h"

#include "kivo/word/elements/handle_status_codes.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/elements/word_element_body.h"

#include <iostream>

namespace {

// Compares class ids, and so decides whether the cast to KivoWordDocument in the constructor is
// valid.
bool isDocumentBody(const KivoWordObject &body) {
  return body.classId() == KivoWordDocument::documentClassId();
}

// An empty source gives an empty copy; otherwise the new handle gets a body of its own.
std::unique_ptr<KivoWordDocument> copyOf(const KivoWordDocument *body) {
  return body == nullptr ? nullptr : std::make_unique<KivoWordDocument>(*body);
}

} // namespace

KivoGenDoc::KivoGenDoc() = default;

// The status is not used: a body of another class leaves the handle empty without an error, and
// isWordDocument tells the two cases apart.
KivoGenDoc::KivoGenDoc(KivoStatus &, const KivoWordObject &body) {
  if (isDocumentBody(body)) {
    body_ = copyOf(static_cast<const KivoWordDocument *>(&body));
  }
}

KivoGenDoc::KivoGenDoc(const KivoGenDoc &other) : body_(copyOf(other.body_.get())) {}

KivoGenDoc &KivoGenDoc::operator=(const KivoGenDoc &other) {
  // Without this test, assigning a handle to itself would destroy the body before it could be
  // copied.
  if (&other != this) {
    resetBody();
    body_ = copyOf(other.body_.get());
  }
  return *this;
}

KivoGenDoc::~KivoGenDoc() { resetBody(); }

// A copy that holds a body is unequal to its source, even though both stand for the same document.
bool KivoGenDoc::operator==(const KivoGenDoc &other) const {
  return (body_ == nullptr && other.body_ == nullptr) || &other == this;
}

KivoClassId KivoGenDoc::classId() {
  static const KivoClassId id;
  return id;
}

// The previous body is given up before the attempt, so a failed open does not bring it back; the
// handle then holds the new body. The caller's status is written here only on failure.
void KivoGenDoc::open(KivoStatus &status, int *opened, const KivoString &name, int option1,
                      int option2, int option3, int option4, int option5, int option6) {
  resetBody();
  body_ = std::make_unique<KivoWordDocument>();
  KivoStatus opening;
  body_->open(opening, opened, name, option1, option2, option3, option4, option5, option6);
  if (!opening.isOk()) {
    status = opening;
    return;
  }
  // Only a document that this call opened is locked. With option2 at 1 and a document that was
  // already open, opened is 0 and no lock is taken. The pointer is read here, so it must not be
  // null when option2 is set.
  if (option2 != 0 && *opened != 0) {
    body_->lockDocument(status);
  }
}

void KivoGenDoc::save(KivoStatus &status) { forward(status, &KivoWordDocument::save); }

void KivoGenDoc::rename(KivoStatus &status, const KivoString &newName, int unused) {
  if (KivoWordDocument *body = documentFor(status)) {
    body->rename(status, newName, unused);
  }
}

void KivoGenDoc::close(KivoStatus &status) { forward(status, &KivoWordDocument::close); }

void KivoGenDoc::closeWithoutSaving(KivoStatus &status) {
  forward(status, &KivoWordDocument::closeWithoutSaving);
}

void KivoGenDoc::lockDocument(KivoStatus &status) {
  forward(status, &KivoWordDocument::lockDocument);
}

void KivoGenDoc::unlockDocument(KivoStatus &status) {
  forward(status, &KivoWordDocument::unlockDocument);
}

void KivoGenDoc::trackRevisions(KivoStatus &status) {
  forward(status, &KivoWordDocument::trackRevisions);
}

KivoElement KivoGenDoc::getHighestLevelElement(KivoStatus &status) {
  KivoWordDocument *body = documentFor(status);
  if (body == nullptr) {
    return KivoElement();
  }
  // The element from the body belongs to this method and is freed on return, after the handle has
  // been built from it.
  const std::unique_ptr<KivWordGenericKivoElement> whole(body->getHighestLevelElement(status));
  return whole == nullptr ? KivoElement() : KivoElement(status, whole.get());
}

KivoString KivoGenDoc::getDocumentFilename(KivoStatus &status) const {
  const KivoWordDocument *body = documentFor(status);
  return body == nullptr ? KivoString() : body->getFullFileName();
}

int KivoGenDoc::getDocumentId() const { return body_ == nullptr ? 0 : body_->getDocumentId(); }

// An empty handle answers 0, the same as a document that is not read-only; getBodyClassId or
// isWordDocument shows which it is.
int KivoGenDoc::isReadOnly() const { return body_ == nullptr ? 0 : body_->isReadOnly(); }

int KivoGenDoc::getDocumentFlag() const { return body_ == nullptr ? 0 : body_->getDocumentFlag(); }

int KivoGenDoc::getNameFlag() const { return body_ == nullptr ? 0 : body_->hasReadName(); }

int KivoGenDoc::getRefreshFlag() const { return body_ == nullptr ? 0 : body_->getRefreshFlag(); }

int KivoGenDoc::getAttribute1() const { return word(&KivoWordObject::getAttribute1); }

int KivoGenDoc::getAttribute2() const { return word(&KivoWordObject::getAttribute2); }

int KivoGenDoc::getAttribute3() const { return word(&KivoWordObject::getAttribute3); }

int KivoGenDoc::getAttribute4() const { return word(&KivoWordObject::getAttribute4); }

int KivoGenDoc::getAttribute5() const { return word(&KivoWordObject::getAttribute5); }

int KivoGenDoc::getAttribute6() const { return word(&KivoWordObject::getAttribute6); }

void KivoGenDoc::setAttribute1(int value) { setWord(&KivoWordObject::setAttribute1, value); }

void KivoGenDoc::setAttribute2(int value) { setWord(&KivoWordObject::setAttribute2, value); }

void KivoGenDoc::setAttribute3(int value) { setWord(&KivoWordObject::setAttribute3, value); }

void KivoGenDoc::setAttribute4(int value) { setWord(&KivoWordObject::setAttribute4, value); }

void KivoGenDoc::setAttribute5(int value) { setWord(&KivoWordObject::setAttribute5, value); }

void KivoGenDoc::setAttribute6(int value) { setWord(&KivoWordObject::setAttribute6, value); }

// On an empty handle the value is dropped without a report, as in the attribute setters.
void KivoGenDoc::setStateWord(int word) {
  if (body_ != nullptr) {
    body_->setStateWord(word);
  }
}

bool KivoGenDoc::isWordDocument() const { return body_ != nullptr && isDocumentBody(*body_); }

KivoClassId KivoGenDoc::getBodyClassId() const {
  return body_ == nullptr ? nullClassId() : body_->classId();
}

// The isWordDocument test also covers the missing body, so the dereference below is valid. On
// failure the caller gets a default document along with the status.
KivoWordDocument KivoGenDoc::getWordDocument(KivoStatus &status) const {
  if (!isWordDocument()) {
    status = KivoStatus(kHandleOfOtherClass, kMsgDocumentHandleEmpty);
    return KivoWordDocument();
  }
  return *body_;
}

void KivoGenDoc::createPrintableBook(KivoStatus &status) {
  // Called for its effect on the status too: an empty handle is reported there, and the message is
  // printed only when there is a body.
  if (documentFor(status) != nullptr) {
    std::cout << "Unauthorized call to KGD::createPrintableBook" << std::endl;
  }
}

void KivoGenDoc::dumpImage() {
  std::cout << "Unauthorized call to KivoGenDoc::dumpImage()" << std::endl;
}

// Takes the operation as a member pointer, so that the test for an empty handle stands in one
// place for the calls that need nothing but a status.
void KivoGenDoc::forward(KivoStatus &status, void (KivoWordDocument::*operation)(KivoStatus &)) {
  if (KivoWordDocument *body = documentFor(status)) {
    (body->*operation)(status);
  }
}

// The getters are declared on KivoWordObject and applied to the document body through it, with one
// null test shared by the six attributes.
int KivoGenDoc::word(int (KivoWordObject::*getter)() const) const {
  return body_ == nullptr ? 0 : ((*body_).*getter)();
}

void KivoGenDoc::setWord(void (KivoWordObject::*setter)(int), int value) {
  if (body_ != nullptr) {
    ((*body_).*setter)(value);
  }
}

// Writes the status only when the body is missing, so an earlier error in it is not cleared by a
// successful lookup.
KivoWordDocument *KivoGenDoc::documentFor(KivoStatus &status) const {
  if (body_ == nullptr) {
    // The caller learns why nothing happened, not only that something failed.
    status = KivoStatus(kDocumentHandleEmpty, kMsgDocumentHandleEmpty);
  }
  return body_.get();
}

// The first reset is the body's own and needs the object alive; the second destroys it. Calling
// this on an empty handle does nothing, so the destructor and open need no test of their own.
void KivoGenDoc::resetBody() {
  if (body_ != nullptr) {
    body_->reset();
    body_.reset();
  }
}
