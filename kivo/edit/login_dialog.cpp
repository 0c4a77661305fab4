/*
 * Asks for a user name and a password and returns them through the prompt that installLoginDialog
 * registers. DoDataExchange moves the texts between the edits and the members, so the prompt can
 * read them once DoModal has returned. After any answer but OK, the caller's user name is
 * unchanged and its password is empty.
 */
#include "kivo/edit/login_dialog.h"

#include "host/ui/data_exchange.h"
#include "kivo/domains/talq/login_prompt.h"
#include "kivo/domains/talq/talq_credentials.h"
#include "kivo/foundation/messages.h"

#include <algorithm>

using namespace host::ui;

namespace {

void wipe(std::string &text) {
  // Clearing alone would just set the length to zero, so the characters are overwritten first.
  std::fill(text.begin(), text.end(), '\0');
  text.clear();
}

} // namespace

KivoLoginDialog::KivoLoginDialog(const KivoString &dataSourceName, CWnd *parent)
    : CDialog(kTemplateId, parent), dataSourceName_(dataSourceName) {}

KivoLoginDialog::~KivoLoginDialog() { wipe(password_); }

bool KivoLoginDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  KivoString title = dataSourceName_;
  title += " ";
  title += std::string_view(loadString(kMsgLoginTitle));
  SetWindowText(title.str());
  SetActiveWindow(m_hWnd);
  return true;
}

void KivoLoginDialog::DoDataExchange(CDataExchange *exchange) {
  DDX_Text(exchange, kUserNameEdit, userName_);
  DDX_Text(exchange, kPasswordEdit, password_);
}

void KivoLoginDialog::takePassword(KivoString &into) {
  // The receiver's old text is wiped before it is replaced. A second call would hand over an empty
  // password, since the dialog's copy is gone after the first.
  wipeText(into);
  into = KivoString(password_);
  wipe(password_);
}

void installLoginDialog() {
  installLoginPrompt([](const KivoString &caption, KivoString &userName, KivoString &password) {
    KivoLoginDialog dialog(caption, nullptr);
    dialog.setUserName(userName);
    // A password the repository refused is not offered again.
    wipeText(password);
    const int answer = dialog.DoModal();
    if (answer == IDOK) {
      userName = dialog.getUserName();
      dialog.takePassword(password);
    }
    return answer;
  });
}
