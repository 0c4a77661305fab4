#include "kivo/edit/generate_dialog.h"

#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/context_help.h"
#include "kivo/foundation/messages.h"
#include "kivo/generation/generation_runs.h"
#include "kivo/generation/generation_steps.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/gen_doc_functions.h"

using namespace host::ui;

namespace {

constexpr KivoMessageId kOptionCaptions[4] = {
    kMsgGenerateProcessOption, kMsgGenerateMarkChangesOption, kMsgGenerateChangeLogOption,
    kMsgGenerateRegenerateOption};

} // namespace

KivoGenerateDialog::KivoGenerateDialog(KivoGenerateController &controller, CWnd *parent)
    : KivoDialog(kTemplateId, parent), controller_(controller) {}

CWnd *KivoGenerateDialog::optionControl(int index) const { return GetDlgItem(kControlIds[index]); }

bool KivoGenerateDialog::isOptionChecked(int index) const {
  return IsDlgButtonChecked(kControlIds[index]) == BST_CHECKED;
}

bool KivoGenerateDialog::OnInitDialog() {
  KivoDialog::OnInitDialog();
  for (int index = 0; index < 4; ++index) {
    CWnd *box = optionControl(index);
    box->SetWindowText(loadResourceString(kOptionCaptions[index]));
    box->ShowWindow(SW_SHOW);
    box->EnableWindow(true);
  }
  SetDlgItemText(kControlIds[5], whereOkWrites().str());
  shorten();
  controller_.checkDocument();
  return true;
}

// OK runs the generator as GenerateBatch does: without a GenSuffix (the default) the document
// itself is generated, its state before kept beside it; with one, a report is written beside it.
KivoString KivoGenerateDialog::whereOkWrites() {
  const KivoString name = getActiveDocumentFileName(0);
  const KivoReportNames names =
      KivoGenerationSteps::planReportNames(name, name, KivoConfigVariable("GenSuffix").getValue());
  return names.keptPrevious != 0 ? loadString(kMsgGenerateOkInPlace, names.previousName)
                                 : loadString(kMsgGenerateOkBeside, names.reportName);
}

// Only the four options and the buttons beside them stay: the rest is cut off at the bottom.
void KivoGenerateDialog::shorten() {
  RECT fourth;
  optionControl(3)->GetWindowRect(&fourth);
  RECT lowest;
  optionControl(7)->GetWindowRect(&lowest);
  RECT window;
  GetWindowRect(&window);
  MoveWindow(window.left, window.top, window.width(),
             window.height() - (lowest.bottom - fourth.bottom + 1));
}

void KivoGenerateDialog::onFirstOptionClicked() {
  const bool others = !isOptionChecked(0);
  for (int index = 1; index < 4; ++index)
    optionControl(index)->EnableWindow(others);
}

void KivoGenerateDialog::OnOK() {
  controller_.onOK(*this);
  CDialog::OnOK();
}

void KivoGenerateDialog::OnCancel() {
  controller_.onCancel();
  CDialog::OnCancel();
}

int KivoGenerateDialog::onHelp() {
  controller_.onHelp();
  return KivoDialog::onHelp();
}

const MessageMap *KivoGenerateDialog::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(KivoDialog::GetMessageMap())
          .command(static_cast<UINT>(kControlIds[0]), &KivoGenerateDialog::onFirstOptionClicked);
  return &map;
}

KivoGenerateController::KivoGenerateController()
    : dialog_(std::make_unique<KivoGenerateDialog>(*this, nullptr)) {
  dialog_->setTitle(kTitle);
}

KivoGenerateController::~KivoGenerateController() = default;

void KivoGenerateController::run() {
  // A dialog that cannot be shown counts as Cancel.
  if (dialog_->DoModal() == -1)
    action_ = 1;
  if (action_ == 0)
    generate();
  else
    processRequested_ = 0;
}

void KivoGenerateController::checkDocument() {
  KivoStatus status;
  (void)currentGenDoc(status);
  if (!status.isOk()) {
    status.display();
    documentFailureShown_ = true;
  }
}

void KivoGenerateController::onOK(const KivoGenerateDialog &dialog) {
  action_ = 0;
  for (int index = 0; index < 4; ++index)
    options_[index] = dialog.isOptionChecked(index) ? 1 : 0;
  processRequested_ = options_[0];
}

void KivoGenerateController::onHelp() { showGenerateHelp(); }

void KivoGenerateController::generate() {
  if (processRequested_ != 0)
    return;
  KivoStatus status;
  const KivoGenDoc document = currentGenDoc(status);
  // Without a document nothing is generated: its failure is shown once, not again as a run's.
  if (!status.isOk()) {
    if (!documentFailureShown_)
      status.display();
    return;
  }
  KivoRunRequest request;
  request.mode = 0;
  request.regenerationMode = options_[3] != 0 ? 1 : 0;
  request.markChanges = options_[1];
  request.changeLogOn = options_[2];
  // The run reports its failures through its own message log.
  generateReportFrom(document, request);
}
