#include "kivo/wizards/pick_list_dialog.h"

#include "kivo/wizards/section_wizard.h"

#include "host/ui/data_exchange.h"

using namespace host::ui;

KivoPickListDialog::KivoPickListDialog(KivoSectionWizard *owner)
    : KivoDialog(kTemplateId, nullptr), owner_(owner) {}

KivoPickListDialog::~KivoPickListDialog() = default;

void KivoPickListDialog::DoDataExchange(CDataExchange *exchange) {
  DDX_Control(exchange, kChoiceList, list_);
}

bool KivoPickListDialog::OnInitDialog() {
  KivoDialog::OnInitDialog();
  // A name picked the last time the dialog was shown is no answer to this one.
  chosenName_.clear();
  enableOk(false);
  if (owner_ != nullptr)
    owner_->fillPickList();
  // The focus goes where the layout puts it: the list of names.
  return true;
}

void KivoPickListDialog::addChoice(const KivoString &text) { list_.AddString(text.str()); }

void KivoPickListDialog::preselect(const KivoString &text) {
  chosenName_ = text;
  enableOk(true);
  list_.SetCurSel(list_.FindString(-1, text.str()));
}

void KivoPickListDialog::setPrompt(const KivoString &text) {
  SetDlgItemText(kPromptText, text.str());
}

void KivoPickListDialog::enableOk(bool enable) {
  if (CWnd *ok = GetDlgItem(IDOK))
    ok->EnableWindow(enable);
}

void KivoPickListDialog::onSelectionChange() {
  const int index = list_.GetCurSel();
  if (index < 0) {
    enableOk(false);
    return;
  }
  chosenName_ = KivoString(list_.GetText(index));
  enableOk(true);
}

// Leaving the list for anything but OK takes the choice back until an entry is selected again.
void KivoPickListDialog::onListFocusLost() {
  const CWnd *ok = GetDlgItem(IDOK);
  if (ok == nullptr || host::ui::GetFocus() != ok->GetSafeHwnd())
    enableOk(false);
}

void KivoPickListDialog::onDoubleClick() {
  const int index = list_.GetCurSel();
  // A double-click beside the entries picks nothing.
  if (index < 0)
    return;
  chosenName_ = KivoString(list_.GetText(index));
  enableOk(true);
  OnOK();
}

const MessageMap *KivoPickListDialog::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(KivoDialog::GetMessageMap())
          .control(LBN_SELCHANGE, kChoiceList, &KivoPickListDialog::onSelectionChange)
          .control(LBN_KILLFOCUS, kChoiceList, &KivoPickListDialog::onListFocusLost)
          .control(LBN_DBLCLK, kChoiceList, &KivoPickListDialog::onDoubleClick);
  return &map;
}
