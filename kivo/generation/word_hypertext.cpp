/*
 * Types hypertext lines into a Word document of its own and can give the window back after each.
 * The document is made by create, at the latest when the first line is written, and is known from
 * then on by its window caption in documentName_. A line goes through switchToDocument, which
 * remembers the window active until then in savedName_, and ends in switchBack, which returns
 * there when its flag is not zero.
 */
#include "kivo/generation/hypertext.h"

#include "host/com/com_error.h"
#include "kivo/generation/output_markup.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/document_names.h"
#include "kivo/word/services/typeable_text.h"

namespace {

// Word without any window has no caption to remember; switching back then does nothing.
KivoString activeCaptionOrEmpty() {
  try {
    return activeWindowCaption();
  } catch (const host::com::ComError &) {
    return KivoString();
  }
}

void activateIgnoringOutcome(const KivoString &caption) {
  KivoStatus ignored;
  activateDocumentWindow(ignored, caption);
}

} // namespace

KivoHypertext::~KivoHypertext() = default;

KivoWordHypertext::~KivoWordHypertext() = default;

void KivoWordHypertext::create(KivoStatus &status) {
  status = okStatus();
  savedName_ = activeCaptionOrEmpty();
  // The new document becomes the active one, so its caption is read right after this call and the
  // former window's caption right before it.
  addNewDocument();
  documentName_ = activeWindowCaption();
  activateIgnoringOutcome(savedName_);
  savedName_.clear();
}

void KivoWordHypertext::prepare(KivoStatus &status) { status = okStatus(); }

void KivoWordHypertext::complete(KivoStatus &status) { status = okStatus(); }

void KivoWordHypertext::addNumber(KivoStatus &status, float number) {
  status = okStatus();
  numbers_.Append(number);
}

void KivoWordHypertext::writeLink(KivoStatus &status, const KivoString &text,
                                  const KivoHypertextCommand &) {
  // The command is dropped: a link becomes a line of plain text, and the flag 1 returns to the
  // former window.
  writeText(status, text, 1);
}

void KivoWordHypertext::writeText(KivoStatus &status, const KivoString &text, int switchBackFlag) {
  if (!switchToDocument(status)) {
    return;
  }
  // A line may quote a data value, and a value may hold what Word cannot type.
  insertTextAtSelection(typeableText(cleanOutputText(text)), 0);
  typeParagraph();
  switchBack(switchBackFlag);
}

void KivoWordHypertext::endLine(KivoStatus &status, int switchBackFlag) {
  if (!switchToDocument(status)) {
    return;
  }
  typeParagraph();
  switchBack(switchBackFlag);
}

void KivoWordHypertext::show(KivoStatus &status) {
  status = okStatus();
  activateDocumentWindow(status, documentName_);
}

void KivoWordHypertext::applyOption(KivoStatus &status, int) { status = okStatus(); }

bool KivoWordHypertext::switchToDocument(KivoStatus &status) {
  status = okStatus();
  if (documentName_.isEmpty()) {
    create(status);
    if (!status.isOk()) {
      return false;
    }
  }
  const KivoString formerName = activeCaptionOrEmpty();
  activateDocumentWindow(status, documentName_);
  if (!status.isOk()) {
    return false;
  }
  // Stored only once the output document is active, so a failed activation leaves savedName_
  // alone.
  savedName_ = formerName;
  return true;
}

void KivoWordHypertext::switchBack(int flag) {
  if (flag != 0) {
    activateIgnoringOutcome(savedName_);
    savedName_.clear();
  }
}

KivoHypertext *makeHypertextWriter() { return new KivoWordHypertext(); }
