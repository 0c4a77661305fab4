/*
 * Lets a person pick one of six command kinds in a modal dialog. The mode decides which buttons
 * are enabled; clicks update kind_, and OK hands it through a callback to the controller, which
 * keeps it as choice_. Cancel leaves -1 there.
 */
#include "kivo/edit/add_command_chooser.h"

#include "kivo/foundation/context_help.h"

using namespace host::ui;

namespace {

// Kinds are indexes into kKindButtons, not control ids.
constexpr int kDataKinds[] = {0, 1};
constexpr int kBlockKinds[] = {2, 3, 4, 5};
constexpr int kDisplayKind = 1;
constexpr int kRepeatKind = 2;

} // namespace

KivoAddCommandDialog::KivoAddCommandDialog(int mode, CWnd *parent, const KivoDialogCallback &onOK,
                                           const KivoDialogCallback &onCancel,
                                           const KivoDialogCallback &onHelp)
    : KivoDialog(kTemplateId, parent), mode_(mode), onOK_(onOK.clone()),
      onCancel_(onCancel.clone()), onHelp_(onHelp.clone()) {
  setTitleId(kMsgAddCommandTitle);
}

bool KivoAddCommandDialog::OnInitDialog() {
  KivoDialog::OnInitDialog();
  // Mode 1 enables kinds 0 and 1, mode 2 kinds 2 to 5, any other mode all six.
  const bool data = mode_ != 2;
  const bool blocks = mode_ != 1;
  for (int kind : kDataKinds)
    GetDlgItem(kKindButtons[kind])->EnableWindow(data);
  for (int kind : kBlockKinds)
    GetDlgItem(kKindButtons[kind])->EnableWindow(blocks);
  // The preselected kind is always an enabled one: 2 in mode 2, otherwise 1.
  kind_ = mode_ == 2 ? kRepeatKind : kDisplayKind;
  // The ids are not in a row: each button is set on its own.
  for (int id : kKindButtons)
    CheckDlgButton(id, id == kKindButtons[kind_] ? BST_CHECKED : BST_UNCHECKED);
  if (mode_ != 1 && mode_ != 2)
    GotoDlgCtrl(GetDlgItem(kKindButtons[kDisplayKind]));
  return false;
}

void KivoAddCommandDialog::onKindClicked(UINT id) {
  for (int kind = 0; kind < 6; ++kind)
    if (kKindButtons[kind] == static_cast<int>(id) && IsDlgButtonChecked(static_cast<int>(id)))
      kind_ = kind;
}

void KivoAddCommandDialog::OnOK() {
  CDialog::OnOK();
  // Runs inside DoModal's loop, so choice_ is set before run returns.
  onOK_->call(kind_);
}

void KivoAddCommandDialog::OnCancel() {
  CDialog::OnCancel();
  onCancel_->call(0);
}

int KivoAddCommandDialog::onHelp() {
  const int result = KivoDialog::onHelp();
  onHelp_->call(0);
  return result;
}

const MessageMap *KivoAddCommandDialog::GetMessageMap() const {
  // Built once and shared by later dialogs. Each button gets a range of a single id, because the
  // ids are not consecutive.
  static const MessageMap map = [this] {
    MessageMap made(KivoDialog::GetMessageMap());
    for (int id : kKindButtons)
      made.commandRange(static_cast<UINT>(id), static_cast<UINT>(id),
                        &KivoAddCommandDialog::onKindClicked);
    return made;
  }();
  return &map;
}

KivoAddCommandController::KivoAddCommandController(int mode, CWnd *parent) {
  using Callback = KivoBoundCallback<KivoAddCommandController>;
  dialog_ = std::make_unique<KivoAddCommandDialog>(
      mode, parent, Callback(*this, &KivoAddCommandController::onOK),
      Callback(*this, &KivoAddCommandController::onCancel),
      Callback(*this, &KivoAddCommandController::onHelp));
}

KivoAddCommandController::~KivoAddCommandController() = default;

// False means only that the dialog could not be shown; Cancel also gives true.
bool KivoAddCommandController::run() { return dialog_->DoModal() != -1; }

void KivoAddCommandController::onOK(int kind) { choice_ = kind; }

void KivoAddCommandController::onCancel(int) { choice_ = -1; }

void KivoAddCommandController::onHelp(int) { showAddCommandHelp(); }
