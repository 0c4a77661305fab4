/*
 * Takes a user's request from the chooser or an entry point to the matching editor hook, and does
 * the document steps around it. The add operations wrap the edit operations: data commands get a
 * paragraph mark afterwards, block commands run between saving and restoring the insertion point.
 * The document process is run here too, from finding its start element to the closing message. The
 * section wizard list is made by an installed function when first shown and kept until
 * releaseWindows.
 */
#include "kivo/edit/command_launcher.h"

#include "kivo/domain/kivo_domain.h"
#include "kivo/edit/add_command_chooser.h"
#include "kivo/edit/command_editors.h"
#include "kivo/edit/delete_command_chooser.h"
#include "kivo/edit/generate_dialog.h"
#include "kivo/edit/insert_point.h"
#include "kivo/edit/kivo_dialog.h"
#include "kivo/edit/link_dialogs.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/generation/document_process.h"
#include "kivo/generation/link_resolver.h"
#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/handle_status_codes.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/selection_helpers.h"

#include <stdexcept>
#include <utility>

using host::ui::CWnd;

namespace {

// The order gives the values 0 to 5 that the chooser hands back, so it must stay the same as the
// chooser's kind numbers.
enum CommandKind { kOpen, kDisplay, kRepeat, kLimit, kOmit, kOtherwise };

// The insertion point ends behind a new paragraph.
void typeParagraphAfter() { insertTextAtSelection("\r", 0); }

// The block command's editor between the insertion-point steps. An editor that fails leaves the
// document as a cancelled one does: the temporary blank goes before the failure is shown.
template <class Edit> bool framedByInsertPoint(bool isRepeat, Edit edit) {
  saveInsertPoint();
  bool confirmed = false;
  try {
    confirmed = edit();
  } catch (...) {
    restoreInsertPoint(false, isRepeat);
    throw;
  }
  // Outside the try block, so that a failure in this restore does not lead to a second restore in
  // the handler.
  restoreInsertPoint(confirmed, isRepeat);
  return confirmed;
}

} // namespace

KivoCommandLauncher::KivoCommandLauncher() = default;

KivoCommandLauncher::~KivoCommandLauncher() { releaseWindows(); }

// Dropping the list destroys it; the next showSectionWizard makes a new one.
void KivoCommandLauncher::releaseWindows() { sectionWizards_.reset(); }

bool KivoCommandLauncher::editOpenCommand(int mode, CWnd *parent) {
  return commandEditors().editOpen(mode, parent);
}

bool KivoCommandLauncher::editDisplayCommand(CWnd *parent) {
  return commandEditors().editDisplay(parent);
}

bool KivoCommandLauncher::editLimitCommand(CWnd *parent) {
  return commandEditors().editLimit(parent);
}

bool KivoCommandLauncher::editRepeatCommand(CWnd *parent) {
  return commandEditors().editRepeat(parent);
}

bool KivoCommandLauncher::insertOmitCommand() { return commandEditors().insertAlternative(1); }

bool KivoCommandLauncher::insertOtherwiseCommand() {
  return commandEditors().insertAlternative(0);
}

bool KivoCommandLauncher::addOpenCommand(CWnd *parent) {
  const bool confirmed = editOpenCommand(0, parent);
  if (confirmed)
    typeParagraphAfter();
  return confirmed;
}

bool KivoCommandLauncher::addDisplayCommand(CWnd *parent) {
  // Over a selection the DISPLAY takes the selected text's place in its line, which goes on
  // after it; at an insertion point it starts a line of its own.
  const bool overSelection = hasSelection();
  // The selection is tested before this call because the answer must describe what the user had
  // selected when the command was started, not what the editor leaves behind.
  const bool confirmed = editDisplayCommand(parent);
  if (confirmed && !overSelection)
    // Shown: after the DISPLAY's hidden end mark it would be hidden, and the values of a
    // REPEAT's copies would run together on one line in every report.
    typeVisible("\r", 0);
  return confirmed;
}

bool KivoCommandLauncher::addRepeatCommand(CWnd *parent) {
  return framedByInsertPoint(true, [&] { return editRepeatCommand(parent); });
}

bool KivoCommandLauncher::addLimitCommand(CWnd *parent) {
  return framedByInsertPoint(false, [&] { return editLimitCommand(parent); });
}

bool KivoCommandLauncher::addOmitCommand() {
  return framedByInsertPoint(false, [&] { return insertOmitCommand(); });
}

bool KivoCommandLauncher::addOtherwiseCommand() {
  return framedByInsertPoint(false, [&] { return insertOtherwiseCommand(); });
}

void KivoCommandLauncher::addCommand() { addChosenKind(0); }

void KivoCommandLauncher::addDataCommand() { addChosenKind(1); }

void KivoCommandLauncher::addBlockCommand() { addChosenKind(2); }

// The mode is tested again for each kind, so a kind outside the mode adds nothing: mode 1 with
// choice 3 (LIMIT) reaches its case and leaves without a call. A choice of -1 goes to the default.
// The editors run without a parent window, and their answers are not needed here.
void KivoCommandLauncher::addChosenKind(int mode) {
  KivoAddCommandController chooser(mode, nullptr);
  if (!chooser.run())
    return;
  switch (chooser.choice()) {
  case kOpen:
    if (mode != 2)
      addOpenCommand(nullptr);
    break;
  case kDisplay:
    // In a single table column the DISPLAY editor runs alone, so no paragraph mark is typed after
    // the command. Only mode 0 makes this distinction; mode 1 goes through addDisplayCommand even
    // there.
    if (mode == 0 && isSingleTableColumn())
      editDisplayCommand(nullptr);
    else if (mode != 2)
      addDisplayCommand(nullptr);
    break;
  case kRepeat:
    // Inside table columns the insertion point is only marked and the editor runs without the save
    // and restore steps. Mode 2 does not take this path: it uses the framed form in a table as
    // well.
    if (mode == 0 && isInTableColumns()) {
      markInsertPoint();
      editRepeatCommand(nullptr);
    } else if (mode != 1) {
      addRepeatCommand(nullptr);
    }
    break;
  case kLimit:
    if (mode != 1)
      addLimitCommand(nullptr);
    break;
  case kOmit:
    if (mode != 1)
      addOmitCommand();
    break;
  case kOtherwise:
    if (mode != 1)
      addOtherwiseCommand();
    break;
  default:
    break;
  }
}

// The result of run is not used; the answer is read from the controller, which must therefore live
// until after the dialog has ended.
int KivoCommandLauncher::confirmDelete(KivoMessageId question, CWnd *parent) {
  KivoDeleteCommandController confirmation(loadString(question), parent);
  confirmation.run();
  return confirmation.answer();
}

int KivoCommandLauncher::confirmDeleteOpen(CWnd *parent) {
  return confirmDelete(kMsgDeleteOpenQuestion, parent);
}

int KivoCommandLauncher::confirmDeleteDisplay(CWnd *parent) {
  return confirmDelete(kMsgDeleteDisplayQuestion, parent);
}

int KivoCommandLauncher::confirmDeleteRepeat(CWnd *parent) {
  return confirmDelete(kMsgDeleteRepeatQuestion, parent);
}

int KivoCommandLauncher::confirmDeleteLimit(CWnd *parent) {
  return confirmDelete(kMsgDeleteLimitQuestion, parent);
}

int KivoCommandLauncher::chooseSectionOption() {
  KivoSectionOptionDialog dialog(nullptr);
  dialog.setTitleId(kMsgSectionOptionTitle);
  // A dialog that cannot be shown answers as Cancel.
  return dialog.DoModal() == host::ui::IDOK ? dialog.getChoice() : -1;
}

void KivoCommandLauncher::generateDocument() {
  int process = 0;
  {
    // The inner block destroys the dialog's controller before the process starts; only the
    // requested process number outlives it.
    KivoGenerateController controller;
    controller.run();
    process = controller.processRequested();
  }
  if (process != 0)
    processDocument();
}

void KivoCommandLauncher::processDocument() {
  KivoStatus status;
  KivoGenDoc document = currentGenDoc(status);
  // Without a document the user hears why: the run is never silently dropped.
  if (!status.isOk() || !document.isWordDocument()) {
    if (status.isOk())
      status = KivoStatus(kDocumentHandleEmpty, kMsgNoDocumentObject);
    status.display();
    return;
  }
  // Only a 0 from the lookup keeps the element it found. The starting value 2 means that a lookup
  // which leaves the variable alone also leads to the whole document.
  int report = 2;
  KivoElement start = elementAtSelection(status, 1, 1, &report);
  // Only a selection limits the run to the command there.
  if (report != 0) {
    // An error from the selection lookup does not matter once the run starts at the highest
    // element, so the status is cleared first.
    status = okStatus();
    start = document.getHighestLevelElement(status);
  }
  // The progress window has its own status, so trouble in showing or closing it is not mistaken
  // for the result of the run.
  KivoStatus progressStatus;
  progress_.start(progressStatus);
  KivoDocumentProcess process(&document);
  KivoStatus runStatus;
  (void)process.run(runStatus, start, &progress_);
  // The progress window is closed before any report, question or message box appears.
  progress_.stop(progressStatus);
  if (process.hasChangeReport()) {
    KivoStatus shown;
    process.showChangeReport(shown);
  }
  // One closing step is chosen in this order: collected messages, then a failed run, then the
  // plain end. With messages the user is asked whether to see them, and a failed status gets no
  // box of its own; without messages, a cancelled run that ended ok gets the cancelled text.
  if (process.hasMessages()) {
    if (askYesNo(kMsgLogQuestion)) {
      KivoStatus shown;
      process.showMessages(shown);
    }
  } else if (!runStatus.isOk()) {
    runStatus.display();
  } else {
    infoMessage(process.wasCancelled() ? kMsgProcessCancelled : kMsgProcessDone);
  }
}

void KivoCommandLauncher::editLink() {
  KivoLinkEditController controller;
  controller.run();
}

void KivoCommandLauncher::adjustLinks() {
  KivoLinkAdjustController controller;
  controller.run();
}

void KivoCommandLauncher::visitSource() {
  const KivoStatus status = visitSourceObject();
  if (!status.isOk())
    status.display();
}

void KivoCommandLauncher::refreshDomains() {
  // The domains are emptied before the wizards refresh, or the wizards would read their schemas
  // from what was loaded earlier.
  cleanAllDomains();
  if (sectionWizards_)
    sectionWizards_->refreshAll();
}

namespace {

// The function is kept in a local static, so it exists as soon as anyone asks for it, even if the
// installation runs during the start-up of another source file.
std::function<std::unique_ptr<KivoSectionWizards>()> &sectionWizardListMaker() {
  static std::function<std::unique_ptr<KivoSectionWizards>()> make;
  return make;
}

} // namespace

// A new maker does not replace a list that already exists; it is used the next time
// showSectionWizard finds none.
void installSectionWizardList(std::function<std::unique_ptr<KivoSectionWizards>()> make) {
  sectionWizardListMaker() = std::move(make);
}

void KivoCommandLauncher::showSectionWizard() {
  if (!sectionWizards_) {
    if (!sectionWizardListMaker())
      throw std::logic_error("the Section Wizard is not installed");
    // The first call returns the stored function and the second runs it. The list then belongs to
    // the launcher.
    sectionWizards_ = sectionWizardListMaker()();
  }
  sectionWizards_->showForActiveDocument();
}

KivoCommandLauncher &getCommandLauncher() {
  static KivoCommandLauncher launcher;
  return launcher;
}
