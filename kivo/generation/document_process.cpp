/*
 * Compares a document with the current values of its commands, starting at one element, and
 * reports differences instead of writing new values. A run locks the document, rebuilds the
 * bindings at the start element and then evaluates either that single field or the children of a
 * region, from last to first. The core does the walking, logging and cancelling and calls a method
 * for each event; the document process turns some of these into change report lines. Errors of
 * single elements go to the log and the walk continues, whereas status_ carries those that concern
 * the start.
 */
#include "kivo/generation/document_process.h"

#include "kivo/command/field.h"
#include "kivo/domain/current_document.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/timing_accounts.h"
#include "kivo/generation/progress_lines.h"
#include "kivo/generation/table_command.h"
#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/elements/saved_selection.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/marker_text.h"
#include "kivo/word/services/selection_helpers.h"

namespace {

constexpr int kNoStartElement = 5;
constexpr int kDisplayTextEmpty = 39;
constexpr int kStartNotProcessed = 57;
constexpr int kProgressTextLimit = 127;
constexpr int kGraphicType = 4;

// The document's full file name, "" when it has none.
KivoString fileNameOf(const KivoGenDoc *document) {
  KivoStatus status;
  return document->getDocumentFilename(status);
}

// Puts the insertion point where the start element's context is rebuilt: inside a region just
// before its END marker, so that every OPEN command of the region binds whatever the user's
// selection; at a field, on the field.
void placeForContext(const KivoElement &start) {
  KivoStatus status;
  const KivWordGenericKivoElement body = start.getWordElement(status);
  if (status.isOk()) {
    // A region from 100 to 250 puts the cursor at 249. When the end is not past the start, the
    // start is used, so the cursor never lands ahead of the element.
    const int end = body.getEndPosition();
    setCursor(status, start.isFieldElement() || end <= body.getStartPosition()
                          ? body.getStartPosition()
                          : end - 1);
  }
}

} // namespace

// The context takes the log's plain pointer, so log_ must be initialized before context_; the
// order of declaration in the class decides this, not the order written here.
KivoProcessCore::KivoProcessCore(KivoGenDoc *document, const KivoString &logTitle)
    : document_(document), log_(std::make_unique<KivoMessageLog>(logTitle)), context_(log_.get()) {}

KivoProcessCore::~KivoProcessCore() = default;

bool KivoProcessCore::hasMessages() const { return !log_->isEmpty(); }

void KivoProcessCore::showMessages(KivoStatus &status) { log_->show(status); }

bool KivoProcessCore::isCancelled() { return pollCancelled(progress_, cancelled_); }

void KivoProcessCore::logProgress(const KivoString &text, KivoAbstractKivoElement *element) {
  KivoString line = text;
  if (element != nullptr) {
    KivoStatus ignored;
    // An element without a paragraph number leaves no gap where the number would stand.
    const KivoString number = element->doParaNumber(ignored);
    if (!number.isEmpty()) {
      line += ' ';
      line += number;
    }
    line += ' ';
    line += shownHeading(*element);
  }
  reportCut(progress_, line, kProgressTextLimit, "KivoDocumentProcess");
}

void KivoProcessCore::progressMessage(KivoMessageId id, const KivoString &more,
                                      KivoAbstractKivoElement *element) {
  KivoString text = loadString(id);
  text += more;
  logProgress(text, element);
}

// Reports the phase first and then polls, so true means that the named phase must not begin.
bool KivoProcessCore::checkpoint(KivoMessageId id) {
  progressMessage(id);
  return isCancelled();
}

// Writes the progress line as *** text "code: message" and logs the failure, with the element when
// there is one. It then resets the caller's status, so code after the call sees success and must
// return by itself if it cannot go on.
void KivoProcessCore::logError(KivoStatus &status, const KivoString &text,
                               KivoAbstractKivoElement *element) {
  KivoString line("*** ");
  line += text;
  line += " \"";
  line += status.getCodeText();
  line += ": ";
  line += status.getMessage();
  line += '"';
  logProgress(line);
  if (element != nullptr) {
    log_->logStatusAbstractElement(status, text, *element);
  } else {
    log_->logStatus(status, text);
  }
  status = KivoStatus();
}

void KivoProcessCore::logError(KivoStatus &status, KivoMessageId id,
                               KivoAbstractKivoElement *element) {
  logError(status, loadString(id), element);
}

void KivoProcessCore::logWarning(const KivoString &text, KivoAbstractKivoElement &element) {
  logProgress(text);
  log_->logAbstractElement(text, element);
}

// The result is both stored in status and returned. The completion line also follows a cancelled
// or failed run.
KivoStatus KivoProcessCore::run(KivoStatus &status, KivoElement &start, KivoProgress *progress) {
  status = runPhases(start, progress);
  progressMessage(kMsgProcessCompleted);
  return status;
}

KivoStatus KivoProcessCore::runPhases(KivoElement &start, KivoProgress *progress) {
  progress_ = progress;
  cancelled_ = 0;
  if (checkpoint(kMsgProcessStarting)) {
    return status_;
  }
  resetAccounts();
  switchAccount("Pre-Generation");
  setCurrentDocumentName(fileNameOf(document_));
  refreshAllDomains();
  if (checkpoint(kMsgPreparingGeneration)) {
    return status_;
  }
  // The returns above come before the lock; from here on, both the cancelled and the normal return
  // unlock the document.
  document_->lockDocument(documentStatus_);
  if (checkpoint(kMsgProcessingDocument)) {
    document_->unlockDocument(documentStatus_);
    return status_;
  }
  switchAccount("Generation");
  // Rebuilding the context moves the insertion point, so the user's selection is saved here and
  // restored once the evaluation is over.
  KivoStatus selection;
  saveSelection(selection);
  KivoStatus kind;
  // The null test comes first, so the kind of an element is asked only when there is one. A field
  // is evaluated alone, a REPEAT or an element that is neither field nor node is refused, and
  // other nodes have their children processed.
  if (start.isNull()) {
    status_ = KivoStatus(kNoStartElement, loadString(kMsgNoStartElement), ";",
                         loadString(kMsgSelectAnElement));
  } else if (start.isFieldElement()) {
    KivoFieldElement field = start.toFieldElement(status_);
    if (status_.isOk()) {
      placeForContext(start);
      status_ = context_.establishAt(start);
    }
    if (status_.isOk()) {
      evaluateField(field);
    }
  } else if (!start.isNodeElement() || start.isReplicator(kind)) {
    status_ = KivoStatus(kStartNotProcessed, kMsgStartNotProcessed);
  } else {
    processStartRegion(start);
  }
  restoreSelection(selection);
  switchAccount("Post-Generation");
  setCurrentDocumentName("");
  document_->unlockDocument(documentStatus_);
  stopAccountClock();
  reportAccounts();
  return status_;
}

void KivoProcessCore::processStartRegion(KivoElement &start) {
  KivoTableCommand tables;
  progressMessage(kMsgTextToTables);
  tables.convertToTables(status_, start);
  // Back to text whatever happened, an exception too, so the document is left as it was found:
  // only the regions made tables here, a row that is a table in the document staying one.
  try {
    // A cancel here skips the evaluation but still reaches the conversion back to text.
    if (!checkpoint(kMsgProcessingDocument)) {
      placeForContext(start);
      status_ = context_.establishAt(start);
      if (status_.isOk()) {
        processElement(start);
      }
    }
  } catch (...) {
    KivoStatus ignored;
    tables.convertToText(ignored);
    throw;
  }
  progressMessage(kMsgTablesToText);
  // Kept apart from status_, so that a failed conversion is returned only when nothing failed
  // before it and never hides the earlier error.
  KivoStatus conversion;
  tables.convertToText(conversion);
  if (status_.isOk()) {
    status_ = conversion;
  }
}

// Walks the children backwards and descends into plain regions. With children C1, C2, a REPEAT and
// a field F, it visits F, then the REPEAT, and stops, leaving C1 and C2 to evaluateReplicator. If
// the last child cannot be read, only this region is given up.
void KivoProcessCore::processElement(KivoElement &element) {
  KivoStatus status;
  KivoElement child;
  element.getLastChild(status, child);
  if (!status.isOk()) {
    logError(status, kMsgLastChildUnreadable);
    return;
  }
  while (!child.isNull() && cancelled_ == 0) {
    if (isCancelled()) {
      break;
    }
    KivoStatus kind;
    if (child.isReplicator(kind)) {
      // The elements before a REPEAT are its copies: evaluating it deals with them.
      evaluateReplicator(child);
      break;
    }
    if (child.isNodeElement()) {
      // The LIMIT test must precede the descent: a LIMIT is a node too, and would otherwise be
      // walked without its condition being evaluated.
      if (child.isStipulator(kind)) {
        KivoNodeElement limit = child.toNodeElement(documentStatus_);
        evaluateStipulator(child, limit);
      } else {
        processElement(child);
      }
    } else if (child.isFieldElement()) {
      KivoFieldElement field = child.toFieldElement(documentStatus_);
      evaluateField(field);
    }
    KivoElement previous;
    child.getPreviousSibling(status, previous);
    if (!status.isOk()) {
      logError(status, kMsgPreviousSiblingUnreadable);
      // The outer levels of the recursion test the same flag, so this ends the whole walk and not
      // just this region.
      cancelled_ = 1;
      break;
    }
    child = previous;
  }
}

void KivoProcessCore::evaluateField(KivoFieldElement &field) {
  if (isCancelled()) {
    return;
  }
  // Clears what an earlier element left behind, so that the tests below judge this field alone.
  status_ = KivoStatus();
  const KivoString text = field.getCommandText(status_);
  if (status_.isOk() && text.isEmpty()) {
    // An empty command text is made an error of its own, so it is logged like an unreadable one.
    status_ = KivoStatus(kDisplayTextEmpty, kMsgDisplayTextEmpty);
  }
  if (!status_.isOk()) {
    logError(status_, kMsgDisplayTextUnreadable, &field);
    return;
  }
  // A DISPLAY's initials over a text that is no command: a person's comment, which generation
  // warned about and kept as it was, and which stays so here.
  if (markerTextLetter(text) == 0) {
    return;
  }
  // Decoding must follow the letter test, or a person's comment would be logged as a DISPLAY that
  // cannot be decoded.
  const Field command(status_, text);
  if (!status_.isOk()) {
    logError(status_, kMsgProcessDisplayNotDecoded, &field);
    return;
  }
  // The command's attribute decides the kind of value expected. A graphic attribute over a field
  // without a graphic is only warned about and not evaluated.
  if (command.getAttribute().getType() != kGraphicType) {
    evaluateTextField(command, field);
  } else if (field.isGraphic()) {
    evaluateGraphicField(command, field);
  } else {
    logWarning(loadString(kMsgGraphicInTextField), field);
  }
}

KivoDocumentProcess::KivoDocumentProcess(KivoGenDoc *document)
    : KivoProcessCore(document, loadString(kMsgProcessLogTitle).str() + fileNameOf(document).str()),
      changeReport_(loadString(kMsgChangeReportTitle).str() + fileNameOf(document).str()) {}

KivoDocumentProcess::~KivoDocumentProcess() = default;

// The events with empty bodies leave no line in the change report.
void KivoDocumentProcess::replicatorEvaluated(KivoElement &, KivoNodeElement &,
                                              const Replicator &) {}

void KivoDocumentProcess::objectAdded(const KivoObject &object, KivoNodeElement &,
                                      KivoNodeElement &) {
  KivoStatus status;
  changeReport_.reportAdded(status, object);
}

void KivoDocumentProcess::objectLinked(const KivoObject &, KivoNodeElement &) {}

// Reports the copy's link element; the copy itself is not removed here.
void KivoDocumentProcess::copyDeleted(KivoElement &, KivoNodeElement &link) {
  KivoStatus status;
  changeReport_.reportDeleted(status, link);
}

void KivoDocumentProcess::objectKept(KivoNodeElement &) {}

// Reads the field's current value and compares it with the text in the document, which is not
// changed here. A failed evaluation is logged with the element and produces no change line.
void KivoDocumentProcess::evaluateTextField(const Field &field, KivoFieldElement &element) {
  KivoString image;
  const KivoValue value = field.evaluate(status_, context_.bindings(), nullptr, image);
  if (!status_.isOk()) {
    logError(status_, kMsgProcessDisplayFailed, &element);
    return;
  }
  const KivoString newText = value.getDisplayValue().getText();
  const KivoString oldText = element.getValueText();
  // The comparison is exact, so a difference in case or in a single space is reported as a change.
  if (newText.str() != oldText.str()) {
    // The new value leads to the object it was read from, so the line can show it.
    const SourceBinding *binding = findBinding(context_.bindings(), field.getSourceName());
    // A local status keeps a failure to write the report line out of the run's result.
    KivoStatus status;
    changeReport_.reportChanged(status, element, newText,
                                binding != nullptr ? binding->getObject()
                                                   : KivoObject::undefinedObject());
  }
}

// Pictures are not compared, so a changed one gives no report line.
void KivoDocumentProcess::evaluateGraphicField(const Field &, KivoFieldElement &) {}

void KivoDocumentProcess::limitEntered(const KivoObject &, KivoNodeElement &) {}

void KivoDocumentProcess::limitSkipped(KivoNodeElement &) {}

void KivoDocumentProcess::copiesWalkStarting(KivoNodeElement &) {}
