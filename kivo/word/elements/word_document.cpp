/*
 * Builds document bodies from the active document, a document id or another body, and reads their
 * file name and read-only state from Word. An id is first turned into a registered name, the name
 * into an index in Word's list of open documents, and the index into the stored values. Selecting
 * and deleting, which the base interface asks for, only report that they are not implemented.
 */
#include "kivo/word/elements/word_document.h"

#include "kivo/word/automation/document_list.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/document_names.h"
#include "kivo/word/elements/document_status_codes.h"

#include <iostream>

KivoWordDocument::KivoWordDocument(KivoStatus &status) { *this = findActiveGenDocument(status); }

KivoWordDocument::KivoWordDocument(KivoStatus &status, int documentId) {
  init(status, documentId, 0, 0, 0, 1, 1, 0);
  if (status.isOk()) {
    refreshName(status);
  }
}

KivoWordDocument::KivoWordDocument(KivoStatus &status, const KivoWordObject *other) {
  if (other == nullptr) {
    status = KivoStatus(kDocumentWrongBody, kMsgNoDocumentObject);
  } else if (other->classId() != documentClassId()) {
    // The class id is checked first because the static cast below does no check of its own. On
    // either error the new body keeps its default state.
    status = KivoStatus(kDocumentWrongBody, kMsgNotWordDocument);
  } else {
    *this = static_cast<const KivoWordDocument &>(*other);
  }
}

KivoWordDocument::~KivoWordDocument() { reset(); }

KivoClassId KivoWordDocument::documentClassId() {
  static const KivoClassId id;
  return id;
}

KivoString KivoWordDocument::doWriteImage(KivoStatus &) { return KivoString(); }
KivoString KivoWordDocument::doImage(KivoStatus &) { return KivoString(); }
KivoString KivoWordDocument::doParaNumber(KivoStatus &) { return KivoString(); }
KivoString KivoWordDocument::doHeading(KivoStatus &) { return fullFileName_; }

void KivoWordDocument::select(KivoStatus &status, int) { status = notImplementedStatus(); }
void KivoWordDocument::deleteElement(KivoStatus &status) { status = notImplementedStatus(); }

void KivoWordDocument::reset() {
  setDocumentId(0);
  fullFileName_.clear();
  revisionTracking_ = 0;
}

void KivoWordDocument::dumpImage() { std::cout << "KWD::dumpImage()!" << std::endl; }

void KivoWordDocument::refreshName(KivoStatus &status) {
  if (isNull()) {
    // Resetting here keeps a body without a document from showing a name left over from an earlier
    // one.
    status = KivoStatus(kDocumentWrongBody, kMsgNameRefreshWithoutDocument);
    reset();
    return;
  }
  // An id not registered yet belongs to the document just opened, which Word made active.
  KivoStatus lookup;
  // The lookup's own status is dropped on purpose: a failed lookup must not fail the refresh, and
  // an empty name selects the active document.
  readNameFromWord(status, documentNameForId(lookup, getDocumentId()));
}

void KivoWordDocument::readNameFromWord(KivoStatus &status, const KivoString &wordName) {
  int index = 0;
  if (!wordName.isEmpty()) {
    // Index 0 stands for the active document below, so a name that is not found must return here,
    // or the active document's name would be stored instead. The fields stay unchanged on this
    // path.
    index = openDocumentIndex(wordName);
    if (index == 0) {
      status = KivoStatus(kDocumentNotActivated, kMsgNoWindowWithCaption);
      return;
    }
  }
  fullFileName_ = canonicalDocumentName(documentFullName(index));
  readOnly_ = documentReadOnly(index);
  refresh_ = 1;
  nameRead_ = 1;
}

// The name goes between quotes and the reason follows a semicolon, as in "report.doc"; and then
// the reason.
KivoStatus KivoWordDocument::cannotSave(KivoMessageId reason) const {
  KivoStatus status(kDocumentNotSaved, kMsgDocumentCannotBeSaved);
  status.appendMessage(" \"");
  status.appendMessage(fullFileName_);
  status.appendMessage("\"; ");
  status.appendMessage(reason);
  return status;
}
