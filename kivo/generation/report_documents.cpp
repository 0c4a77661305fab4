// The report document's life in a run: its creation from the template, a run in place's previous
// copy (written beside the report's file, put in its place once the report is saved, dropped
// when it is not), the report's save at the end, and the template given back as its file holds
// it when the run stops before its report.
#include "kivo/generation/generation_steps.h"

#include "kivo/generation/generation_status_codes.h"

#include "host/ui/message_box.h"
#include "host/win32/atomic_file.h"

#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/folder_stream.h"
#include "kivo/foundation/platform/path_names.h"
#include "kivo/foundation/text_utilities.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "kivo/word/elements/confirm_overwrite.h"
#include "kivo/word/elements/document_names.h"
#include "kivo/word/services/command_display.h"
#include "kivo/word/services/selection_helpers.h"

#include <iostream>

namespace {

// The name in the folder; the name alone when no folder is given.
KivoString pathInFolder(const KivoString &folder, const KivoString &name) {
  if (folder.isEmpty()) {
    return name;
  }
  KivoString path = stripTrailingSeparator(folder);
  path += '/';
  path += name;
  return path;
}

// The question before a document open with unsaved changes is replaced: No by default, as the
// changes exist nowhere else. The document may never have been saved (a report whose run was
// cancelled): it is named by its folder's full path, which needs no file of its own.
int askToDropChanges(const KivoString &path) {
  return showMessage(
      kMsgOpenDocumentChangesLost, canonicalFilePath(path),
      host::ui::MB_YESNOCANCEL | host::ui::MB_ICONEXCLAMATION | host::ui::MB_DEFBUTTON2, -1);
}

} // namespace

void KivoGenerationSteps::createReport(KivoStatus &status) {
  keptPrevious_ = 0;
  const KivoReportNames names =
      planReportNames(activeWindowCaption(), getActiveDocumentName(), reportSuffix());
  templateFolder_ = directoryOf(getActiveDocumentFullName());
  const KivoString reportPath = pathInFolder(reportFolder(), names.reportName);
  const KivoString otherPath = pathInFolder(templateFolder_, names.previousName);
  // In place the open document is kept as the previous copy and the report opened from its
  // file; otherwise the open template becomes the report and the template is opened again. A
  // stale window of the name about to be saved goes first, unsaved.
  const bool inPlace = names.keptPrevious != 0;
  const KivoString &savedName = inPlace ? names.templateName : names.reportName;
  const KivoString &keptName = inPlace ? names.reportName : names.templateName;
  const KivoString &savedPath = inPlace ? otherPath : reportPath;
  // A stale window of the name about to be saved goes unsaved, once the question is answered:
  // changes made in it are said to go in the question itself, and No leaves it as it is.
  const bool staleOpen = activateWindowByCaption(savedName) != 0;
  const bool staleChanged = staleOpen && hasUnsavedChanges() != 0;
  if (staleOpen) {
    (void)activateWindowByCaption(keptName);
  }
  // The question comes now, the writing at the end: until the new report is written whole, the
  // file under its name stays the previous report. In place, that file is the report's, and the
  // copy of the previous state is written beside it now.
  // A name that cannot be examined was told as such; no answer was given to be told of.
  bool unexamined = false;
  const int answer =
      staleChanged ? askToDropChanges(savedPath) : askOverwrite(savedPath, &unexamined);
  if (answer != 6) {
    status = KivoStatus(kReportNotCreated,
                        unexamined ? kMsgFileCannotBeExamined : kMsgReportNotCreated, savedPath);
    return;
  }
  if (staleOpen && activateWindowByCaption(savedName) != 0) {
    closeActiveDocument(0);
    (void)activateWindowByCaption(keptName);
  }
  status = inPlace ? keepPreviousCopy(savedPath) : renameActiveDocument(savedPath);
  if (!status.isOk()) {
    return;
  }
  // In place the report's file is the one the open document was read from: Word makes the
  // report from what it kept of that file, without reading it again, where it can.
  const bool emptied = inPlace && openEmptiedFileOfActiveDocument(reportPath);
  if (!emptied) {
    openDocument(inPlace ? reportPath : otherPath, 0);
  }
  // Only a file saved by another program, or by a version that kept them, holds the labels:
  // the template opened again from it tells.
  if (!inPlace && leavesCommandLabelsOut_ && removeCommandLabels() > 0) {
    std::cerr << "*** Warning: "
              << loadString(kMsgTemplateSavedWithCommandsShown, getActiveDocumentFileName(0)).str()
              << std::endl;
  }
  reportName_ = names.reportName;
  templateName_ = names.templateName;
  previousCopyName_ = inPlace ? names.templateName : KivoString();
  keptPrevious_ = names.keptPrevious;
  (void)activateWindowByCaption(reportName_);
  // The report keeps the template's styles, page setup and properties, but none of its text.
  if (!emptied) {
    KivoStatus ignored;
    selectRange(ignored, 0, documentEnd());
    deleteAtSelection(1, 1);
  }
  const KivoString property = loadString(kMsgReportPropertyName);
  if (getCustomProperty(property).isEmpty()) {
    addCustomProperty(
        property, loadString(mode_ == 0 ? kMsgBatchReportPropertyValue : kMsgReportPropertyValue));
  }
  status = okStatus();
}

KivoStatus KivoGenerationSteps::keepPreviousCopy(const KivoString &path) {
  // The earlier previous copy stays until the report is saved: a run that ends unsaved leaves it.
  auto copy = std::make_unique<host::win32::PendingReplacement>(platformPath(path.str()));
  const KivoString waiting(copy->waitingName());
  if (waiting.isEmpty()) {
    return KivoStatus(kReportNotCreated,
                      loadString(kMsgCopyFailed, getActiveDocumentFullName(), path));
  }
  KivoStatus status;
  if (savedTemplate_.isEmpty()) {
    status = saveActiveDocumentAs(waiting, 0);
    copy->holdRewritten();
  } else if (const auto problem = copy->copyFrom(platformPath(savedTemplate_.str()))) {
    // The previous copy is the file as it was saved: the open document holds the run's own
    // edits, the regions an earlier run hid shown again and rows kept as text made tables.
    // Copied, not written again from the document, which at a large report costs a whole save.
    return KivoStatus(kReportNotCreated, loadString(kMsgCopyFailed, savedTemplate_, path),
                      KivoString("\n"), KivoString(*problem));
  }
  if (status.isOk()) {
    status = renameActiveDocument(path);
  }
  if (status.isOk()) {
    // Its file is what it stands for; the run's edits are not the person's to save.
    setDocumentSaved(1);
    previousCopy_ = std::move(copy);
  }
  return status;
}

void KivoGenerationSteps::placePreviousCopy() {
  if (!previousCopy_) {
    return;
  }
  if (const auto problem = previousCopy_->place()) {
    std::cerr << "*** Warning: "
              << loadString(kMsgCopyFailed, KivoString(previousCopy_->waitingName()),
                            pathInFolder(templateFolder_, previousCopyName_))
                     .str()
              << " " << *problem << std::endl;
  }
  previousCopy_.reset();
}

void KivoGenerationSteps::dropUnsavedPreviousCopy() {
  if (!previousCopy_) {
    return;
  }
  previousCopy_.reset();
  if (activateWindowByCaption(previousCopyName_) != 0) {
    closeActiveDocument(0);
  }
}

void KivoGenerationSteps::finishReport() {
  // Only a report this run created is saved: without one, the active document is the template.
  if (!reportName_.isEmpty() && activateWindowByCaption(reportName_) != 0) {
    setViewShowAll(0);
    setSelectionRange(1, 1);
    try {
      if (!leftUnsaved_) {
        saveActiveDocument();
        placePreviousCopy();
      }
    } catch (const host::com::ComError &) {
      // A report that cannot be written (a read-only folder) stays open: Word tells the person
      // why, as it tells whoever asked for the save, and that reason is all there is to say.
    }
    activateTemplate();
    (void)activateWindowByCaption(reportName_);
    if (keptPrevious_ == 1 && getWindowCount() > 1) {
      activateNextWindow();
      (void)activateWindowByCaption(reportName_);
    }
  }
  reportName_.clear();
  templateName_.clear();
  leftUnsaved_ = false;
}

void KivoGenerationSteps::closePreviousCopy() {
  if (keptPrevious_ == 1 && activateWindowByCaption(templateName_) != 0) {
    closeActiveDocument(0);
    (void)activateWindowByCaption(reportName_);
  }
}

void KivoGenerationSteps::reopenTemplate() {
  closeActiveDocument(0);
  if (!templateName_.isEmpty() && toUpper(templateName_).find("PREV") < 0) {
    openDocument(pathInFolder(templateFolder_, templateName_), 0);
  }
}

void KivoGenerationSteps::noteTemplateAtStart() {
  savedTemplate_ = hasUnsavedChanges() == 0 ? getActiveDocumentFullName() : KivoString();
  inPlaceAtStart_ = planReportNames(activeWindowCaption(), getActiveDocumentName(), reportSuffix())
                        .keptPrevious != 0;
}

void KivoGenerationSteps::giveTemplateBack() {
  if (savedTemplate_.isEmpty() || getActiveDocumentFullName() != savedTemplate_) {
    return;
  }
  closeActiveDocument(0);
  openDocument(savedTemplate_, 0);
  // The person had the labels shown: the template comes back as it was in the window.
  if (leavesCommandLabelsOut_) {
    showCommands(1);
    setDocumentSaved(1);
  }
}
