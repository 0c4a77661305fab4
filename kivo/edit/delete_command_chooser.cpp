/*
 * Asks for confirmation before a command is deleted and turns the buttons into the controller's
 * answer. The question text decides whether the two region choices or the plain question is shown,
 * and the dialog passes the user's choice back through onOK or onCancel before it closes.
 */
#include "kivo/edit/delete_command_chooser.h"

#include "kivo/foundation/context_help.h"
#include "kivo/foundation/messages.h"

using namespace host::ui;

namespace {

// OPEN and DISPLAY have no region to offer.
bool offersExtent(const KivoString &question) {
  // The command's kind is known only from its question, so the caller must pass the text exactly
  // as loaded from the messages.
  return question != loadString(kMsgDeleteOpenQuestion) &&
         question != loadString(kMsgDeleteDisplayQuestion);
}

} // namespace

KivoDeleteCommandDialog::KivoDeleteCommandDialog(KivoDeleteCommandController &controller,
                                                 CWnd *parent)
    : KivoDialog(kTemplateId, parent), controller_(controller) {}

bool KivoDeleteCommandDialog::OnInitDialog() {
  KivoDialog::OnInitDialog();
  // The controller sets showExtent_ here, and OnOK relies on it later.
  controller_.onInit(*this, showExtent_);
  return true;
}

void KivoDeleteCommandDialog::OnOK() {
  // The extent is 1 only when the choices are shown and the region button alone is checked.
  const int extent =
      showExtent_ && !IsDlgButtonChecked(kMarkersOnly) && IsDlgButtonChecked(kWithRegion) ? 1 : 0;
  controller_.onOK(extent);
  CDialog::OnOK();
}

void KivoDeleteCommandDialog::OnCancel() {
  controller_.onCancel();
  CDialog::OnCancel();
}

int KivoDeleteCommandDialog::onHelp() {
  showDeleteCommandHelp();
  return KivoDialog::onHelp();
}

KivoDeleteCommandController::KivoDeleteCommandController(const KivoString &question,
                                                         CWnd *parent)
    : question_(question),
      dialog_(std::make_unique<KivoDeleteCommandDialog>(*this, parent)) {}

KivoDeleteCommandController::~KivoDeleteCommandController() = default;

int KivoDeleteCommandController::run() { return dialog_->DoModal(); }

void KivoDeleteCommandController::onInit(KivoDeleteCommandDialog &dialog, bool &showExtent) {
  dialog.setTitle(question_);
  showExtent = offersExtent(question_);
  if (showExtent) {
    dialog.GetDlgItem(KivoDeleteCommandDialog::kQuestionText)->ShowWindow(SW_HIDE);
    // The dialog starts on the choice that keeps the region, so removing it takes a deliberate
    // click.
    dialog.CheckRadioButton(KivoDeleteCommandDialog::kMarkersOnly,
                            KivoDeleteCommandDialog::kWithRegion,
                            KivoDeleteCommandDialog::kMarkersOnly);
  } else {
    dialog.GetDlgItem(KivoDeleteCommandDialog::kMarkersOnly)->ShowWindow(SW_HIDE);
    dialog.GetDlgItem(KivoDeleteCommandDialog::kWithRegion)->ShowWindow(SW_HIDE);
  }
}

void KivoDeleteCommandController::onOK(int extent) {
  answer_ = offersExtent(question_) ? extent : 0;
}
