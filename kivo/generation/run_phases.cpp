// The run's phases: the document prepared (domains, lock, what earlier runs hid, table regions),
// its commands read into the marker list, the first pass and the second, and the run's end when
// its report was not written whole.
#include "kivo/generation/generator.h"

#include "kivo/domain/current_document.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/timing_accounts.h"
#include "kivo/generation/generation_status_codes.h"
#include "kivo/generation/keyword_comments.h"
#include "kivo/generation/table_command.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/comment_cache.h"
#include "kivo/word/services/domain_schemas.h"
#include "kivo/word/services/kept_comments.h"
#include "kivo/word/services/kept_partners.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/view_savers.h"
#include "kivo/word/services/word_application_helpers.h"
#include "kivo/word/services/word_window_lock.h"

#include <memory>

namespace {

KivoString documentFileName(const KivoGenDoc &document) {
  KivoStatus ignored;
  return document.getDocumentFilename(ignored);
}

} // namespace

KivoStatus KivoGeneratorCore::runPhases(KivoElement &element, int mode, int regenerationMode,
                                        int markChanges, int saveAsHtml, int sectionAtSelection) {
  // The comments kept for the reading of the commands are this run's only, however it ends.
  const struct StopKeepingComments {
    ~StopKeepingComments() { stopKeepingComments(); }
  } stopKeeping;
  startRun(mode, regenerationMode, markChanges, saveAsHtml);
  if (!prepareDocument(element)) {
    return status_;
  }
  // The document holds the run's own edits from here on: a step of its own, which a cancel may
  // come at.
  progress_->reportId(kMsgReadingCommands, documentStatus_, 2);
  generateOver(element, sectionAtSelection);
  document_.unlockDocument(documentStatus_);
  // Word's own separator back.
  tableCommand_.reset();
  stopAccountClock();
  reportAccounts();
  return status_;
}

void KivoGeneratorCore::startRun(int mode, int regenerationMode, int markChanges, int saveAsHtml) {
  setMode(mode, regenerationMode);
  markChanges_ = markChanges;
  saveAsHtml_ = saveAsHtml;
  progress_->start(status_);
  steps_ = std::make_unique<KivoGenerationSteps>(mode);
  steps_->noteTemplateAtStart();
  if (commandLabelsLeftOut_) {
    steps_->leaveCommandLabelsOut();
  }
  progress_->setText(loadString(interactive_ != 0 ? kMsgGeneratingReport : kMsgGeneratingBatch));
  progressText_ = loadString(interactive_ != 0 ? kMsgReportProgress : kMsgBatchProgress);
  progressLine_ = progressText_;
  progress_->reportId(kMsgPreparingGeneration, documentStatus_, 1);
}

bool KivoGeneratorCore::prepareDocument(KivoElement &element) {
  if (isCancelled()) {
    endCancelledBeforeGeneration();
    return false;
  }
  resetAccounts();
  switchAccount("Pre-Generation");
  setCurrentDocumentName(document_.getDocumentFilename(documentStatus_));
  refreshAllDomains();
  if (isCancelled()) {
    endCancelledBeforeGeneration();
    return false;
  }
  document_.lockDocument(documentStatus_);
  if (isCancelled()) {
    document_.unlockDocument(documentStatus_);
    endCancelledBeforeGeneration();
    return false;
  }
  showWhatEarlierRunsHid();
  restoreTableRegions(element);
  stopKeepingPartners();
  return true;
}

void KivoGeneratorCore::generateOver(KivoElement &element, int sectionAtSelection) {
  KivoStatus bodyStatus;
  const KivWordGenericKivoElement body = element.getWordElement(bodyStatus);
  const int start = body.getStartPosition() < 0 ? 0 : body.getStartPosition();
  const int end = body.getEndPosition() + (sectionAtSelection != 0 ? 1 : 0);
  if (start > 0) {
    status_ = context_.establishAt(element);
  }
  if (!status_.isOk() || isCancelled()) {
    if (isCancelled() != 0) {
      endCancelledBeforeGeneration();
    }
    return;
  }
  readCommands(start, end);
  if (status_.isOk()) {
    switchAccount("Generation");
    (void)generateMarkers();
  } else {
    endRunBeforeGeneration();
  }
}

void KivoGeneratorCore::readCommands(int start, int end) {
  KivoStatus cacheStatus;
  cacheCommentsInRange(cacheStatus, start, end);
  markers_->clear();
  int loaded = 1;
  if (const auto &comments = getCachedComments()) {
    // What the run read before it made its table regions tables, where they left it as it was.
    const std::vector<KivoCommentMark> read = takeCommentsOf(comments.get(), start, end);
    loaded = markers_->load(read);
    warnKeywordCommentsWithoutCommand(read);
  }
  // The run switches between template and report many times; nobody should watch or touch
  // them meanwhile.
  if (isWordWindowLocked() != 0) {
    enableWordWindowUpdates(1);
  } else {
    (void)setScreenUpdating(1);
  }
  hideWord();
  wordHidden_ = 1;
  if (loaded == 0) {
    // The list stops at an END marker without its START; generating the markers before it
    // would report success for a template that is not whole.
    failUnpairedEnd();
    return;
  }
  if (remote_ != 0) {
    applyRemoteArguments();
  }
  pushAccount("GetDynamicSchemaExtensions");
  loadDomainSchemas(*markers_, status_, 1);
  popAccount();
  if (status_.isOk()) {
    promptConditions();
  }
  if (!status_.isOk()) {
    failureSeen_ = true;
    logMessage(status_, KivoString(), markers_->current().getPosition());
  }
}

void KivoGeneratorCore::endRunBeforeGeneration() {
  failed_ = 1;
  const KivoString templateName = documentFileName(document_);
  keepTableRegionsAsText();
  if (steps_->generatesInPlace()) {
    steps_->giveTemplateBack();
  }
  showWord();
  offerLog(templateName, KivoString());
}

void KivoGeneratorCore::failUnpairedEnd() {
  const KivoString &endMark = markers_->getUnpairedEndMark();
  if (failBrokenRegion(markers_->getUnpairedRegionText(), endMark.find("[ENDLINK") == 0,
                       markers_->getUnpairedPosition())) {
    return;
  }
  if (endMark.find("[ENDREP") == 0 && failRepeatLost(markers_->getUnpairedPosition())) {
    return;
  }
  // A MASTER's END before its REPEAT's is the mistake its own message names.
  const KivoMessageId id = endMark.find("[ENDLINK") == 0        ? kMsgLinkEndWithoutStart
                           : endMark.find("[ENDLIM") == 0       ? kMsgLimitEndWithoutStart
                           : markers_->isRepeatCutByMasterEnd() ? kMsgMasterEndMissing
                                                                : kMsgUnexpectedMarker;
  failAndTell(kStructureErrorCode, id, markers_->getUnpairedPosition());
}

KivoStatus KivoGeneratorCore::generateMarkers() {
  KivoStatus local;
  newRegionDepth_ = 0;
  saving_ = false;
  releasedMarkers_ = 0;
  waitingMarkers_ = 0;
  waitingCopies_ = {};
  generationStart_ = 0;
  const int smartCutPaste = getSmartCutPaste();
  setSmartCutPaste(0);
  runFirstPass();
  // Failures of pairing and the walk leave no report: the log links to the template alone.
  const bool reportWanted = failed_ == 0;
  if (!isCancelled()) {
    progress_->report(progressText_, documentStatus_, 20);
  }
  writeReportText();
  switchAccount("Post-Generation");
  KivoStatus selectionStatus;
  setCursor(selectionStatus, 0);
  const bool written = failed_ == 0 && !isCancelled();
  // Before the report is finished: its save is a step of its own, which no later step hides.
  progress_->report(progressLine_, documentStatus_, 100);
  const bool succeeded = written && finishSucceededRun();
  if (!written) {
    endUnwrittenRun(reportWanted);
  } else if (!succeeded && failed_ == 0) {
    noteCancelledBeforeSave();
  }
  setSmartCutPaste(smartCutPaste);
  refreshDomain("Word");
  if (wordHidden_ != 0) {
    showWord();
  }
  if (!succeeded) {
    setShowFieldCodes(0);
  }
  // Nothing after the report's links reads the list: the log has its own positions.
  releaseMarkers();
  closeRunWithLog(reportWanted);
  steps_->dropUnsavedPreviousCopy();
  steps_.reset();
  return local;
}

void KivoGeneratorCore::runFirstPass() {
  pairMarkers();
  if (!status_.isOk()) {
    failed_ = 1;
  }
  if (failed_ == 0 && !isCancelled()) {
    resolvePrimaryLink();
  }
  if (failed_ == 0 && !isCancelled()) {
    options_ = readGenerationOptions();
    walkMarkers();
    // Before anything is written: the refusal leaves the document as it was.
    if (status_.isOk() && !failureSeen_ && mode_ == 0 && !isCancelled() &&
        !addedTextStaysWithRecords()) {
      failed_ = 1;
    }
    if (!status_.isOk() || failureSeen_) {
      failed_ = 1;
    }
  }
}

void KivoGeneratorCore::writeReportText() {
  if (failed_ == 0 && !isCancelled()) {
    records_.startWriting();
    runSecondPass();
    if (!status_.isOk()) {
      failed_ = 1;
    }
  }
  // Assigning {} would keep the vector's buffer through the save.
  regionObjects_ = decltype(regionObjects_)();
  regionObjectsSorted_ = false;
  if (failed_ == 0 && !isCancelled()) {
    copyRestOfTemplate();
  }
}

void KivoGeneratorCore::endUnwrittenRun(bool reportWanted) {
  if (!steps_->hasReport()) {
    keepTableRegionsAsText();
    // Stopped by the person before a report: the run's edits of the template go with it. A
    // failure keeps them, where its log's places are, unless the document is generated in
    // place: its file is the report's, which a failed run leaves as it was.
    if (isCancelled() != 0 || status_.getCode() == kReportNotCreated ||
        steps_->generatesInPlace()) {
      steps_->giveTemplateBack();
    }
  }
  if (steps_->hasReport() || isCancelled() != 0) {
    noteIncompleteReport(isCancelled() != 0, reportWanted && isCancelled() == 0);
  }
  restoreShowAll();
  setShowFieldCodes(0);
}

void KivoGeneratorCore::copyRestOfTemplate() {
  const int templateEnd = documentEnd();
  if (generationStart_ >= templateEnd) {
    return;
  }
  KivoStatus status;
  steps_->copyRange(status, generationStart_, templateEnd, 0);
  if (!status.isOk() || mode_ != 0) {
    return;
  }
  // The copy begins with the mark after the regions. It is hidden only where its paragraph shows
  // nothing (markers and the hidden REPEAT region), so regenerating adds no empty paragraph; a
  // paragraph that holds the regions' text keeps its mark, or the next paragraph would join it.
  steps_->activateReport(status);
  const long insertionPoint = getSelectionStart();
  const long copyStart = insertionPoint + generationStart_ - templateEnd;
  if (copyStart >= 0 && paragraphShowsNothingBefore(static_cast<int>(copyStart))) {
    KivoStatus ignored;
    selectRange(ignored, static_cast<int>(copyStart), static_cast<int>(copyStart + 1));
    if (getSelectionText() == KivoString("\r") && isSelectionHidden() == 0) {
      setSelectionHidden(1);
    }
  }
  setSelectionRange(insertionPoint, insertionPoint);
  steps_->activateTemplate();
}
