#include "kivo/generation/generator.h"

#include "kivo/command/connector.h"
#include "kivo/command/stored_form.h"
#include "kivo/domain/current_document.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/held_file_stamps.h"
#include "kivo/foundation/platform/timing_accounts.h"
#include "kivo/generation/generation_status_codes.h"
#include "kivo/generation/keyword_comments.h"
#include "kivo/generation/log_place.h"
#include "kivo/generation/report_rows.h"
#include "kivo/generation/table_command.h"
#include "kivo/generation/table_rows.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/fields_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "kivo/word/elements/connector_element.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/elements/saved_selection.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/command_display.h"
#include "kivo/word/services/comment_cache.h"
#include "kivo/word/services/comment_reading.h"
#include "kivo/word/services/domain_schemas.h"
#include "kivo/word/services/kept_partners.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/template_checks.h"
#include "kivo/word/services/view_savers.h"
#include "kivo/word/services/word_application_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"
#include "kivo/word/services/word_window_lock.h"

#include "host/word/interfaces/word_calls.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <iostream>

namespace {

constexpr int kMessageBoxWarning = 48;
constexpr int kMessageBoxQuestion = 36;

bool settingIsTrue(const char *name) {
  std::string value = KivoConfigVariable(name).getValue().str();
  for (char &c : value) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return value == "TRUE";
}

KivoString documentFileName(const KivoGenDoc &document) {
  KivoStatus ignored;
  return document.getDocumentFilename(ignored);
}

} // namespace

int leadingDecimal(const KivoString &text) {
  const std::string &value = text.str();
  std::size_t at = 0;
  while (at < value.size() && std::isspace(static_cast<unsigned char>(value[at]))) {
    ++at;
  }
  bool negative = false;
  if (at < value.size() && (value[at] == '+' || value[at] == '-')) {
    negative = value[at] == '-';
    ++at;
  }
  long long number = 0;
  for (; at < value.size() && std::isdigit(static_cast<unsigned char>(value[at])); ++at) {
    number = std::min<long long>(number * 10 + (value[at] - '0'), INT_MAX);
  }
  return static_cast<int>(negative ? -number : number);
}

KivoGenerationOptions readGenerationOptions() {
  KivoGenerationOptions options;
  options.maxRecursionLevel = leadingDecimal(KivoConfigVariable("MaxRecursionLevel").getValue());
  options.recursionIndent = settingIsTrue("RecursionIndent");
  options.paraMarkerAfterRepeat = settingIsTrue("ParaMarkerAfterRepeat");
  return options;
}

KivoGeneratorCore::KivoGeneratorCore(const KivoGenDoc &document)
    : markers_(std::make_unique<KivoMarkerList>()), document_(document), progress_(makeProgress()) {
  const char *filledCopy = std::getenv("KIVO_FILLED_COPY");
  filledCopyRefused_ = filledCopy != nullptr && std::string(filledCopy) == "refuse";
  const char *restoreFails = std::getenv("KIVO_FAIL_IN_RESTORE");
  restoreFails_ = restoreFails != nullptr && *restoreFails != '\0';
  const char *lostMark = std::getenv("KIVO_REPORT_MARK_LOST");
  lostReportMark_ = lostMark != nullptr ? lostMark : "";
  const char *changedRow = std::getenv("KIVO_REPORT_ROW_CHANGED");
  changedReportRow_ = changedRow != nullptr ? changedRow : "";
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
    showMessage(kMsgAlreadyReport, getActiveDocumentFullName(), kMessageBoxWarning, -1);
    return local;
  }
  if (mode != 0 && !hasComments()) {
    showMessage(kMsgNoCommands, getActiveDocumentFullName(), kMessageBoxWarning, -1);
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

namespace {

// A copied OPEN left under its first name replaces what the name opened for every command after
// it; templates may rely on that, so it stays, and the run says which OPEN the commands use.
void warnIfOpenedAgain(const Connector &open, const std::vector<Connector> &earlier,
                       KivoElement &element) {
  const KivoString name = open.getName();
  if (std::none_of(earlier.begin(), earlier.end(),
                   [&](const Connector &before) { return before.getName() == name; }))
    return;
  KivoStatus placeStatus;
  const int at = element.getWordElement(placeStatus).getStartPosition();
  KivoString line = loadString(kMsgOpenNameOpenedAgain, name);
  line += describeLogPlace(at);
  std::cerr << "*** Warning: " << line.str() << std::endl;
}

// Only the first value of an argument given twice counts: the second is the one a person
// changed last, most often, and would be left out without a word.
void warnIfArgumentRepeated(const Connector &open, KivoElement &element) {
  const KivoString argument = open.repeatedArgumentName();
  if (argument.isEmpty())
    return;
  KivoStatus placeStatus;
  const int at = element.getWordElement(placeStatus).getStartPosition();
  KivoString line = loadString(kMsgOpenArgumentRepeated, open.getName(), argument);
  line += describeLogPlace(at);
  std::cerr << "*** Warning: " << line.str() << std::endl;
}

// A prompt for the arguments given no value that was cancelled ends the run before it starts:
// the log names them, since the prompt's caption names only the OPEN.
void tellEmptyArgumentsUnanswered(const Connector &open, KivoElement &element) {
  KivoStatus placeStatus;
  const int at = element.getWordElement(placeStatus).getStartPosition();
  KivoString line =
      loadString(kMsgOpenArgumentsUnanswered, open.getName(), open.emptyArgumentNames());
  line += describeLogPlace(at);
  std::cerr << "*** " << line.str() << std::endl;
}

} // namespace

bool KivoGeneratorCore::runOpenCommands(KivoGenDoc document) {
  KivoStatus status;
  saveSelection(status);
  KivoElement whole = document.getHighestLevelElement(status);
  std::vector<Connector> earlier;
  KivoElement child;
  whole.getFirstChild(status, child);
  while (!child.isNull()) {
    if (child.isConnectorElement()) {
      KivoStatus elementStatus;
      KivoString text = child.getCommandText(elementStatus);
      KivoStatus decodeStatus;
      Connector command(decodeStatus, text);
      if (!decodeStatus.isOk()) {
        // Its classes may come from the schema extensions the OPEN commands before it name.
        for (const Connector &open : earlier) {
          KivoStatus schemaStatus;
          open.loadSchema(schemaStatus);
        }
        decodeStatus = okStatus();
        command = Connector(decodeStatus, text);
      }
      if (!decodeStatus.isOk()) {
        // What is wrong and where, in the box and in the log alike.
        KivoStatus placeStatus;
        const int at = child.getWordElement(placeStatus).getStartPosition();
        KivoString reason =
            joinMessage(loadString(kMsgOpenFailed), readableStatusMessage(decodeStatus));
        reason += describeLogPlace(at);
        std::cerr << "*** " << reason.str() << std::endl;
        showMessage(reason, kMessageBoxWarning, -1);
        showMessage(kMsgGenerationNotStarted, kMessageBoxWarning, -1);
        restoreSelection(status);
        return false;
      }
      warnIfOpenedAgain(command, earlier, child);
      warnIfArgumentRepeated(command, child);
      earlier.push_back(command);
      if (command.countEmptyArguments() > 0) {
        moveRightChars(1, 0);
        if (!runOpenEditor(text)) {
          tellEmptyArgumentsUnanswered(command, child);
          restoreSelection(status);
          return false;
        }
        KivoConnectorElement open = child.toConnectorElement(elementStatus);
        open.setCommandText(elementStatus, text);
        if (hasUnsavedChanges()) {
          (void)saveActiveDocumentAs(getActiveDocumentFullName(), 0);
        }
      }
    }
    KivoElement next;
    child.getNextSibling(status, next);
    child = next;
  }
  restoreSelection(status);
  return true;
}

KivoStatus KivoGeneratorCore::runPhases(KivoElement &element, int mode, int regenerationMode,
                                        int markChanges, int saveAsHtml, int sectionAtSelection) {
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
  if (isCancelled()) {
    endCancelledBeforeGeneration();
    return status_;
  }
  resetAccounts();
  switchAccount("Pre-Generation");
  setCurrentDocumentName(document_.getDocumentFilename(documentStatus_));
  refreshAllDomains();
  if (isCancelled()) {
    endCancelledBeforeGeneration();
    return status_;
  }
  document_.lockDocument(documentStatus_);
  if (isCancelled()) {
    document_.unlockDocument(documentStatus_);
    endCancelledBeforeGeneration();
    return status_;
  }
  showWhatEarlierRunsHid();
  restoreTableRegions(element);
  stopKeepingPartners();
  // The document holds the run's own edits from here on: a step of its own, which a cancel may
  // come at.
  progress_->reportId(kMsgReadingCommands, documentStatus_, 2);
  KivoStatus bodyStatus;
  const KivWordGenericKivoElement body = element.getWordElement(bodyStatus);
  const int start = body.getStartPosition() < 0 ? 0 : body.getStartPosition();
  const int end = body.getEndPosition() + (sectionAtSelection != 0 ? 1 : 0);
  if (start > 0) {
    status_ = context_.establishAt(element);
  }
  if (status_.isOk() && !isCancelled()) {
    KivoStatus cacheStatus;
    cacheCommentsInRange(cacheStatus, start, end);
    markers_->clear();
    int loaded = 1;
    if (const auto &comments = getCachedComments()) {
      loaded = markers_->load(comments.get(), 1);
      warnKeywordCommentsWithoutCommand(comments.get());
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
    } else {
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
    if (status_.isOk()) {
      switchAccount("Generation");
      (void)generateMarkers();
    } else {
      failed_ = 1;
      const KivoString templateName = documentFileName(document_);
      keepTableRegionsAsText();
      if (steps_->generatesInPlace()) {
        steps_->giveTemplateBack();
      }
      showWord();
      offerLog(templateName, KivoString());
    }
  } else if (isCancelled() != 0) {
    endCancelledBeforeGeneration();
  }
  document_.unlockDocument(documentStatus_);
  // Word's own separator back.
  tableCommand_.reset();
  stopAccountClock();
  reportAccounts();
  return status_;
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
  // Failures of pairing and the walk leave no report: the log links to the template alone.
  const bool reportWanted = failed_ == 0;
  if (!isCancelled()) {
    progress_->report(progressText_, documentStatus_, 20);
  }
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
  switchAccount("Post-Generation");
  KivoStatus selectionStatus;
  setCursor(selectionStatus, 0);
  const bool written = failed_ == 0 && !isCancelled();
  // Before the report is finished: its save is a step of its own, which no later step hides.
  progress_->report(progressLine_, documentStatus_, 100);
  const bool succeeded = written && finishSucceededRun();
  if (!written) {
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

bool KivoGeneratorCore::reportHolds() {
  pushAccount("ReportCheck");
  std::vector<KivoCommentMark> comments = documentComments();
  if (!lostReportMark_.empty()) {
    const auto lost = std::find_if(comments.rbegin(), comments.rend(), [&](const auto &comment) {
      return comment.initials.str() == lostReportMark_;
    });
    if (lost != comments.rend()) {
      comments.erase(std::next(lost).base());
    }
  }
  std::vector<long> marks;
  marks.reserve(comments.size());
  for (const KivoCommentMark &comment : comments) {
    marks.push_back(comment.mark);
  }
  // Reading whether a mark is hidden selects it: the report is saved with its selection as the
  // run left it.
  const long selected = getSelectionStart();
  const std::vector<bool> hidden = whatKivoHid_.hidNowAt(marks);
  KivoStatus selecting;
  setCursor(selecting, static_cast<int>(selected));
  std::vector<KivoRowRegion> rowRegions;
  const std::optional<KivoReportFault> fault =
      firstReportFault(comments, hidden, regionsMeant_, &rowRegions);
  regionsMeant_ = KivoRegionsMeant();
  const std::optional<KivoString> rowFault = fault ? std::nullopt : firstReportRowFault(rowRegions);
  setCursor(selecting, static_cast<int>(selected));
  popAccount();
  if (!fault && !rowFault) {
    return true;
  }
  // The report stays open, unsaved: the document's file and its previous copy keep their bytes.
  failed_ = 1;
  steps_->leaveReportUnsaved();
  const KivoString message =
      rowFault ? loadString(kMsgReportRowsUnlikeTemplate, *rowFault)
               : loadString(fault->unpaired ? kMsgReportMarksUnpaired : kMsgReportRegionsUnmeant,
                            fault->found);
  fail(KivoStatus(kStructureErrorCode, KivoString()), message, -1);
  return false;
}

std::optional<KivoString>
KivoGeneratorCore::firstReportRowFault(const std::vector<KivoRowRegion> &regions) {
  std::vector<KivoRegionRows> rows;
  rows.reserve(regions.size());
  std::vector<long> rowStarts;
  for (const KivoRowRegion &region : regions) {
    const auto tableRows = tableRowsHolding(region.from, region.to);
    KivoRegionRows &reported = rows.emplace_back();
    if (!tableRows) {
      continue;
    }
    reported.emplace();
    for (const KivoTableRow &row : *tableRows) {
      reported->push_back({row, true});
      rowStarts.push_back(row.start);
    }
  }
  // One search of what the run hid for every row: a row shows unless the run hid it.
  const std::vector<bool> hidden = whatKivoHid_.hidNowAt(rowStarts);
  std::size_t next = 0;
  for (KivoRegionRows &reported : rows) {
    if (!reported) {
      continue;
    }
    for (KivoReportRow &row : *reported) {
      row.shown = !hidden[next++];
    }
  }
  if (!rows.empty() && rows.back() && !rows.back()->empty()) {
    if (changedReportRow_ == "cell") {
      ++rows.back()->front().row.cells;
    } else if (changedReportRow_ == "text") {
      rows.back().reset();
    }
  }
  return firstRowFault(regions, rows, rangeWords);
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
  if (showMessage(kMsgLogQuestion, kMessageBoxQuestion, -1) == 6) {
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
  if (showMessage(kMsgLogQuestion, kMessageBoxQuestion, -1) == 6) {
    log_->writeToDocument(templateName, reportName);
  } else {
    log_->clearEntries();
  }
}

KivoDocumentGenerator::KivoDocumentGenerator(const KivoGenDoc &document, int changeLogOn,
                                             int optionWord1, int optionWord2, int upgradeTitle)
    : KivoGeneratorCore(document), optionWord2_(optionWord2) {
  optionWord1_ = optionWord1;
  const KivoString fileName = documentFileName(document_);
  log_ = std::make_unique<KivoMessageLog>(
      loadString(upgradeTitle != 0 ? kMsgUpgradeLogTitle : kMsgGenerationLogTitle, fileName));
  changeLogOn_ = changeLogOn;
  if (changeLogOn != 0) {
    KivoString title = loadString(kMsgChangeLogTitle);
    title += fileName;
    changeLog_ = std::make_unique<KivoGenerationChangeLog>(title);
  }
  context_ = KivoLinkContext(log_.get());
}

KivoDocumentGenerator::~KivoDocumentGenerator() = default;

void KivoDocumentGenerator::beginLinkRecord(KivoMarker *insertionPoint, KivoMarker *repeatMarker,
                                            const Replicator &repeat) {
  records_.Push(current_);
  current_.insertionPoint = insertionPoint;
  current_.domainMark = repeat.hasDomainMark() ? 1 : 0;
  current_.replicatorName = repeat.getName();
  current_.repeatMarker = repeatMarker;
  current_.hasNested = repeat.hasNested() ? 1 : 0;
}

void KivoDocumentGenerator::endLinkRecord() {
  if (!records_.IsEmpty()) {
    current_ = records_.Top();
    records_.Pop();
  }
}

void KivoDocumentGenerator::logAddedObject(const KivoObject &object, int) {
  if (changeLog_) {
    KivoStatus status;
    changeLog_->logAdded(object.writeImage(status).c_str());
  }
}

void KivoDocumentGenerator::markRegionPair(KivoMarker *start, KivoMarker *end) {
  for (KivoMarker *marker : {start, end}) {
    if (marker == nullptr) {
      continue;
    }
    if (regenerationMode_ == 0) {
      marker->setModeFlag0(true);
    } else if (regenerationMode_ == 1) {
      marker->setModeFlag1(true);
    }
  }
}

void KivoDocumentGenerator::logDeletedLink(const KivoString &text, int) {
  if (changeLog_) {
    changeLog_->logDeleted(text.c_str());
  }
}

void KivoDocumentGenerator::setInsertionPoint(KivoMarker *marker) {
  current_.insertionPoint = marker;
}
