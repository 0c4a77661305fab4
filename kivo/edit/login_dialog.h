// KivoLoginDialog: the user name and password of a repository login. It only collects the two
// texts; the repository domain tries them and asks again after a refusal. The password edit is
// masked, and the dialog's own copy of the password is wiped when the dialog goes.
#pragma once

#include "host/ui/dialog.h"
#include "kivo/foundation/kivo_string.h"

#include <string>

class KivoLoginDialog : public host::ui::CDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 487;
  static constexpr int kUserNameEdit = 1729;
  static constexpr int kPasswordEdit = 1728;

  KivoLoginDialog(const KivoString &dataSourceName, host::ui::CWnd *parent);
  ~KivoLoginDialog() override;

  bool OnInitDialog() override;
  void DoDataExchange(host::ui::CDataExchange *exchange) override;

  // Shown in the user name edit when the dialog opens.
  void setUserName(const KivoString &userName) { userName_ = userName.str(); }
  [[nodiscard]] KivoString getUserName() const { return KivoString(userName_); }
  // Hands the password over after OK: `into` gets it and the dialog forgets it.
  void takePassword(KivoString &into);

private:
  KivoString dataSourceName_;
  std::string userName_;
  std::string password_;
};

// Makes the repository domain ask its logins through KivoLoginDialog: after a refused login the
// user name is shown again and the password asked afresh.
void installLoginDialog();
