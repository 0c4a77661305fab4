// The end of a run whose report was written: the template reopened as saved, the report's links
// and fields brought up to date, its proof in place and its save begun, and the log offered.
#include "kivo/generation/generator.h"

#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/fields_facade.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "kivo/word/services/view_savers.h"
#include "kivo/word/services/word_application_helpers.h"

#include "host/ui/message_box.h"

bool KivoGeneratorCore::startSaving() {
  if (saving_) {
    return true;
  }
  if (isCancelled() != 0) {
    return false;
  }
  if (!progress_->reportWithoutCancel(loadString(kMsgSavingReport), documentStatus_, 100)) {
    cancelled_ = 1;
    return false;
  }
  saving_ = true;
  return true;
}

bool KivoGeneratorCore::finishSucceededRun() {
  // The template took the program's own edits (regions shown again, markers); its file keeps
  // what the user saved. The report may be the active document here, and must not be closed.
  if (steps_->hasReport()) {
    steps_->activateTemplate();
  }
  if (hasUnsavedChanges() != 0) {
    steps_->reopenTemplate();
  }
  restoreShowAll();
  restoreFieldCodes();
  KivoStatus status;
  steps_->activateReport(status);
  if (!status.isOk()) {
    return startSaving();
  }
  if (remote_ != 0) {
    if (!startSaving()) {
      return false;
    }
    const KivoString reportFullName = getActiveDocumentFullName();
    saveActiveDocument();
    closeActiveDocument(0);
    if (activateWindowByCaption(steps_->getTemplateName()) != 0) {
      closeActiveDocument(0);
    }
    openDocument(reportFullName, 0);
  }
  if (interactive_ != 0) {
    if (remote_ == 0) {
      finishReportLinks();
    }
    refreshFields(status, 1);
  } else {
    updateTablesOfContents();
    refreshFields(status, 0);
  }
  // Before the record of what the run hid is taken out of the report: the check asks it.
  if (steps_->generatesInPlace() && !reportHolds()) {
    return false;
  }
  recordHiddenRegions();
  steps_->closePreviousCopy();
  if (!startSaving()) {
    return false;
  }
  if (saveAsHtml_ != 0) {
    saveActiveDocumentAsHtml(1, getActiveDocumentFullName());
  }
  return true;
}

void KivoGeneratorCore::closeRunWithLog(bool reportWanted) {
  if (failed_ == 0 && !log_->hasEntries()) {
    steps_->finishReport();
    warnIncompleteReport();
    if (interactive_ != 0) {
      updateTablesOfContents();
    }
    return;
  }
  KivoString reportName;
  if (reportWanted && steps_->hasReport()) {
    KivoStatus status;
    steps_->activateReport(status);
    reportName = getActiveDocumentFullName();
    steps_->activateTemplate();
  }
  const KivoString templateName = getActiveDocumentFullName();
  warnIncompleteReport();
  if (!log_->hasEntries()) {
    steps_->finishReport();
    return;
  }
  if (showMessage(kMsgLogQuestion, host::ui::MB_YESNO | host::ui::MB_ICONQUESTION, -1) == 6) {
    steps_->finishReport();
    log_->writeToDocument(templateName, reportName);
  } else {
    log_->clearEntries();
    KivoStatus status;
    if (steps_->hasReport()) {
      steps_->activateReport(status);
    }
    steps_->finishReport();
  }
}

void KivoGeneratorCore::releaseMarkers() {
  if (keepsMarkers_) {
    return;
  }
  markers_->clear();
  namedRegions_ = decltype(namedRegions_)();
  decodedDisplays_.clear();
  decodedRepeats_.clear();
}

void KivoGeneratorCore::offerLog(const KivoString &templateName, const KivoString &reportName) {
  if (!log_->hasEntries()) {
    return;
  }
  if (showMessage(kMsgLogQuestion, host::ui::MB_YESNO | host::ui::MB_ICONQUESTION, -1) == 6) {
    log_->writeToDocument(templateName, reportName);
  } else {
    log_->clearEntries();
  }
}
