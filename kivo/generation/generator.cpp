// A run from the person's command to its phases: the document saved first, the labels of Show
// Commands left out, the OPEN commands completed, and the document given back after a fault; with
// the run's failures, which go to its status and its log.
#include "kivo/generation/generator.h"

#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/held_file_stamps.h"
#include "kivo/generation/log_place.h"
#include "kivo/generation/table_command.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/services/command_display.h"
#include "kivo/word/services/comment_reading.h"
#include "kivo/word/services/kept_partners.h"
#include "kivo/word/services/template_checks.h"
#include "kivo/word/services/word_application_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"

#include "host/ui/message_box.h"

#include <iostream>
#include <memory>

KivoGeneratorCore::KivoGeneratorCore(const KivoGenDoc &document)
    : markers_(std::make_unique<KivoMarkerList>()), document_(document), progress_(makeProgress()) {
}

KivoGeneratorCore::~KivoGeneratorCore() {
  KivoStatus ignored;
  progress_->stop(ignored);
  if (wordHidden_ != 0) {
    try {
      showWord();
    } catch (...) {
      // Word may be gone by now; nothing is left to show.
    }
  }
  markers_->clear();
}

void KivoGeneratorCore::setMode(int mode, int regenerationMode) {
  mode_ = mode;
  interactive_ = mode != 0 ? 1 : 0;
  remote_ = mode == 2 ? 1 : 0;
  regenerationMode_ = regenerationMode;
}

int KivoGeneratorCore::isCancelled() {
  KivoStatus ignored;
  if (cancelled_ == 0 && progress_->isCancelled(ignored)) {
    cancelled_ = 1;
  }
  return cancelled_;
}

void KivoGeneratorCore::logMessage(const KivoStatus &status, const KivoString &text, int position) {
  log_->addMessage(status, text, position, 0);
}

void KivoGeneratorCore::fail(int code, KivoMessageId id, int position) {
  fail(KivoStatus(code, KivoString()), id, position);
}

void KivoGeneratorCore::fail(const KivoStatus &failure, KivoMessageId id, int position) {
  fail(failure, loadString(id), position);
}

void KivoGeneratorCore::fail(const KivoStatus &failure, const KivoString &message, int position) {
  status_ = failure;
  failureSeen_ = failureSeen_ || !failure.isOk();
  logMessage(failure, message, position);
}

void KivoGeneratorCore::failAndTell(int code, KivoMessageId id, int position) {
  fail(code, id, position);
  std::cerr << "*** " << loadString(id) << describeLogPlace(position) << std::endl;
}

KivoStatus KivoGeneratorCore::generate(int mode, const KivoString &text, int saveAsHtml,
                                       int regenerationMode, int markChanges) {
  KivoStatus local;
  // A data file that many records name is looked at once for the run, not once a record.
  const KivoHeldFileStamps stamps;
  (void)getActiveDocumentName();
  if (isGeneratedReport()) {
    showMessage(kMsgAlreadyReport, getActiveDocumentFullName(), host::ui::MB_ICONWARNING, -1);
    return local;
  }
  if (mode != 0 && !hasComments()) {
    showMessage(kMsgNoCommands, getActiveDocumentFullName(), host::ui::MB_ICONWARNING, -1);
    return local;
  }
  if (mode == 1 && hasUnsavedChanges()) {
    if (!askYesNo(kMsgSaveBeforeReport)) {
      return local;
    }
    registerActiveDocument();
    document_ = currentGenDoc(local);
  } else if (mode == 0 && hasUnsavedChanges()) {
    if (!askYesNo(kMsgSaveBeforeBatch)) {
      return local;
    }
  }
  if (hasUnsavedChanges()) {
    (void)saveActiveDocumentAs(getActiveDocumentFullName(), 0);
  }
  beginWordEdit();
  leaveCommandLabelsOut();
  // The regions the OPEN commands step over are paired once: the rows kept as text are made
  // tables again from the same pairs, before any position moves.
  beginKeepingPartners();
  const struct StopKeepingPartners {
    ~StopKeepingPartners() { stopKeepingPartners(); }
  } stopKeeping;
  if (mode != 2 && !runOpenCommands(document_)) {
    endWordEdit(0, 1);
    setShowFieldCodes(0);
    return local;
  }
  KivoElement element;
  int sectionAtSelection = 0;
  if (mode == 0) {
    int report = 0;
    element = elementAtSelection(local, 0, 1, &report);
    if (!local.isOk() || element.isNull() || report != 0) {
      local = okStatus();
      element = document_.getHighestLevelElement(local);
    } else {
      sectionAtSelection = 1;
    }
  } else {
    element = document_.getHighestLevelElement(local);
  }
  argumentText_ = text;
  try {
    (void)runPhases(element, mode, regenerationMode, markChanges, saveAsHtml, sectionAtSelection);
  } catch (...) {
    giveBackAfterFault();
    throw;
  }
  endWordEdit(0, 1);
  setViewShowAll(0);
  return local;
}

void KivoGeneratorCore::giveBackAfterFault() noexcept {
  if (!steps_) {
    return;
  }
  try {
    steps_->dropUnsavedPreviousCopy();
    if (!steps_->hasReport()) {
      steps_->giveTemplateBack();
    }
  } catch (...) {
    // Word failed on the way back too: the fault the run ends with is the one told.
  }
  steps_.reset();
}

void KivoGeneratorCore::leaveCommandLabelsOut() {
  // The labels of Show Commands are the display's, not the template's text: the run works on
  // the template without them. Asked of the fields first: a report generated in place holds
  // two comments a record.
  // The document is saved by now: without its labels it is its file still, which a run that
  // stops gives back.
  const bool saved = hasUnsavedChanges() == 0;
  if (areCommandsShown() != 0 && removeCommandLabels() > 0) {
    commandLabelsLeftOut_ = true;
    if (saved) {
      setDocumentSaved(1);
    }
  }
}
