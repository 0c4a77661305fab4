/*
 * Lets Word's window repaint at chosen moments while a modal dialog holds it frozen. OnInitDialog
 * notes whether the lock was on, and the later handlers freeze Word again only in that case, so a
 * dialog opened over a free Word leaves it free. Derived dialogs call the base versions of
 * OnInitDialog and onHelp and chain their message maps to this one.
 */
#include "kivo/edit/kivo_dialog.h"

#include "kivo/foundation/context_help.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/services/word_window_lock.h"

using namespace host::ui;

KivoDialog::KivoDialog(UINT templateId, CWnd *parent) : CDialog(templateId, parent) {}

KivoDialog::~KivoDialog() = default;

void KivoDialog::setTitle(const KivoString &title) {
  title_ = title;
  if (m_hWnd != 0)
    SetWindowText(title_.str());
}

void KivoDialog::setTitleId(KivoMessageId id) { setTitle(KivoString(loadResourceString(id))); }

int KivoDialog::swapWordWindowLock(int on) {
  // The state is read before it changes. Answer and argument run opposite ways: an answer of 1
  // means locked, while an argument of 1 frees, so a caller that restores a lock passes 0.
  const int locked = isWordWindowLocked();
  enableWordWindowUpdates(on);
  return locked;
}

bool KivoDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The title replaces the layout's caption, also when none was set.
  SetWindowText(title_.str());
  // This must be read before the lock is toggled below, since the handlers rely on the state the
  // dialog found.
  lockWasOn_ = isWordWindowLocked() != 0;
  if (lockWasOn_) {
    // Word repaints once under the dialog, then stays frozen.
    enableWordWindowUpdates(1);
    enableWordWindowUpdates(0);
  }
  return true;
}

int KivoDialog::onHelp() {
  if (!lockWasOn_)
    return 0;
  enableWordWindowUpdates(1);
  enableWordWindowUpdates(0);
  return 1;
}

void KivoDialog::repaintParent() {
  if (CWnd *parent = GetParent())
    parent->UpdateWindow();
}

LRESULT KivoDialog::onEnterSizeMove(WPARAM, LPARAM) {
  enableWordWindowUpdates(1);
  return 0;
}

LRESULT KivoDialog::onExitSizeMove(WPARAM, LPARAM) {
  if (lockWasOn_) {
    repaintParent();
    enableWordWindowUpdates(0);
  }
  return 0;
}

LRESULT KivoDialog::onActivate(WPARAM wParam, LPARAM) {
  const LRESULT result = Default();
  if (lockWasOn_) {
    enableWordWindowUpdates(1);
    repaintParent();
    // When the dialog loses activation Word stays free; the next activation freezes it again.
    if (LOWORD(wParam) != WA_INACTIVE)
      enableWordWindowUpdates(0);
  }
  return result;
}

const MessageMap *KivoDialog::GetMessageMap() const {
  static const MessageMap map = MessageMap(CDialog::GetMessageMap())
                                    .on(WM_ENTERSIZEMOVE, &KivoDialog::onEnterSizeMove)
                                    .on(WM_EXITSIZEMOVE, &KivoDialog::onExitSizeMove)
                                    .on(WM_ACTIVATE, &KivoDialog::onActivate)
                                    .command(kHelpButtonId, &KivoDialog::onHelpCommand);
  return &map;
}

bool KivoSectionOptionDialog::OnInitDialog() {
  KivoDialog::OnInitDialog();
  // One button is checked from the start, so OnOK finds a choice even when the user touches
  // neither.
  CheckRadioButton(kFirstChoice, kSecondChoice, kFirstChoice);
  return true;
}

void KivoSectionOptionDialog::OnOK() {
  if (IsDlgButtonChecked(kFirstChoice))
    choice_ = 0;
  if (IsDlgButtonChecked(kSecondChoice))
    choice_ = 1;
  CDialog::OnOK();
}

void KivoSectionOptionDialog::OnCancel() {
  choice_ = -1;
  CDialog::OnCancel();
}

int KivoSectionOptionDialog::onHelp() {
  showGenerateSectionHelp();
  return KivoDialog::onHelp();
}
