/*
 * Holds back creation of the Word document until a line has to be written. Text, links and line
 * ends all pass through writeWithRecovery, which opens the document on demand and repeats a write
 * refused with kDocumentNotActivated. The opened_ flag links the methods: open sets it, recovery
 * clears it, and show, applyOption and complete refuse while it is 0.
 */
#include "kivo/generation/output_document.h"

#include "kivo/generation/generation_status_codes.h"
#include "kivo/word/elements/document_status_codes.h"

KivoOutputDocument::KivoOutputDocument(const KivoOutputDocument &other)
    : title_(other.title_), opened_(other.opened_) {}

KivoOutputDocument &KivoOutputDocument::operator=(const KivoOutputDocument &other) {
  title_ = other.title_;
  opened_ = other.opened_;
  return *this;
}

KivoOutputDocument::~KivoOutputDocument() = default;

KivoHypertext &KivoOutputDocument::writer() {
  if (!writer_) {
    writer_.reset(makeHypertextWriter());
  }
  return *writer_;
}

void KivoOutputDocument::open(KivoStatus &status) {
  writer().create(status);
  if (!status.isOk()) {
    return;
  }
  // Set once create has succeeded, whatever prepare then returns: a failure there stays in status,
  // but ensureOpen still counts the document as open.
  opened_ = 1;
  writer().prepare(status);
  if (!title_.isEmpty()) {
    // The title goes straight to the writer, since this class's own writeText could call open
    // again from inside open. Its failures never reach the caller.
    KivoStatus ignored;
    writer().writeText(ignored, title_, 1);
    writer().endLine(ignored, 1);
  }
}

bool KivoOutputDocument::ensureOpen(KivoStatus &status) {
  if (opened_ == 0) {
    open(status);
    return opened_ != 0;
  }
  return true;
}

template <class Write> void KivoOutputDocument::writeWithRecovery(KivoStatus &status, Write write) {
  if (!ensureOpen(status)) {
    return;
  }
  write(status);
  if (status.getCode() != kDocumentNotActivated) {
    return;
  }
  // Clearing the flag makes ensureOpen run open again on the same writer. The second write's
  // status stands as it is, so one call tries at most twice.
  opened_ = 0;
  if (ensureOpen(status)) {
    write(status);
  }
}

void KivoOutputDocument::writeText(KivoStatus &status, const KivoString &text, int switchBack) {
  writeWithRecovery(status, [&](KivoStatus &st) { writer().writeText(st, text, switchBack); });
}

void KivoOutputDocument::writeLink(KivoStatus &status, const KivoString &text,
                                   const KivoHypertextCommand &command) {
  writeWithRecovery(status, [&](KivoStatus &st) { writer().writeLink(st, text, command); });
}

void KivoOutputDocument::endLine(KivoStatus &status, int switchBack) {
  writeWithRecovery(status, [&](KivoStatus &st) { writer().endLine(st, switchBack); });
}

void KivoOutputDocument::addNumber(KivoStatus &status, float number) {
  writer().addNumber(status, number);
}

bool KivoOutputDocument::requireOpened(KivoStatus &status) {
  if (opened_ == 0) {
    status = KivoStatus(kGenerationResourcesMissing, kMsgOutputDocumentEmpty);
    return false;
  }
  return true;
}

void KivoOutputDocument::show(KivoStatus &status) {
  if (requireOpened(status)) {
    writer().show(status);
  }
}

void KivoOutputDocument::applyOption(KivoStatus &status, int option) {
  if (requireOpened(status)) {
    writer().applyOption(status, option);
  }
}

void KivoOutputDocument::complete(KivoStatus &status) {
  if (requireOpened(status)) {
    writer().complete(status);
  }
}
