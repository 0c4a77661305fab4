// The repository login dialog on the real road: the facade opens a customer of a database that
// asks for a login, and a scripted user types into the dialog. Every snapshot of the dialog the
// user was shown is kept, so that the password can be looked for in all of them.
#include "talq_facade_fixture.h"

#include "host/ui/message_box_script.h"
#include "host/ui/snapshot.h"
#include "host/ui/user.h"
#include "host/ui/window_system.h"
#include "kivo/domains/talq/login_prompt.h"
#include "kivo/domains/talq/talq_credentials.h"
#include "kivo/domains/talq/talq_facade.h"
#include "kivo/domains/talq/talq_session.h"
#include "kivo/edit/login_dialog.h"

namespace talq_facade_test {
namespace {

// The scripted user, keeping what each open dialog showed before every action.
class WatchingUser : public host::ui::ScriptedUser {
public:
  std::optional<host::ui::UserAction> nextAction(const host::ui::Prompt &prompt) override {
    if (prompt.kind == host::ui::PromptKind::Dialog) {
      if (prompt.dialog != last_)
        opened.push_back(host::ui::Snapshot(prompt.dialog));
      last_ = prompt.dialog;
      captions.push_back(host::ui::WindowTextOf(prompt.dialog));
      seen += host::ui::Snapshot(prompt.dialog) + "\n";
    }
    return ScriptedUser::nextAction(prompt);
  }
  std::vector<std::string> opened; // the first look at each dialog
  std::vector<std::string> captions;
  std::string seen;

private:
  host::ui::HWND last_ = 0;
};

class LoginDialogTest : public TalqFacadeTest {
protected:
  void SetUp() override {
    TalqFacadeTest::SetUp();
    installLoginDialog();
    user_ = std::make_shared<WatchingUser>();
    host::ui::SetUser(user_);
  }
  void TearDown() override {
    for (const std::string &failure : user_->failures())
      ADD_FAILURE() << failure;
    EXPECT_EQ(user_->remaining(), 0U) << "actions of the script were left over";
    host::ui::ResetUser();
    host::ui::ResetWindows();
    TalqFacadeTest::TearDown();
  }
  void script(const std::string &text) {
    std::string error;
    ASSERT_TRUE(user_->addScript(text, error)) << error;
  }
  ComPtr<TALQArtifact> openAcme(KivoString &locator, KivoStatus &status) {
    return KivoTALQFacade::instance().openArtifact(1, fennmarkClass("Customer"),
                                                   salesArguments("Acme"), locator, status);
  }

  std::shared_ptr<WatchingUser> user_;
};

// The text a snapshot shows in the edit, between its quotes; "?" when the edit is not there.
std::string editText(const std::string &snapshot, int id) {
  const std::string key = "edit " + std::to_string(id) + " \"";
  const std::size_t at = snapshot.find(key);
  if (at == std::string::npos)
    return "?";
  const std::size_t start = at + key.size();
  return snapshot.substr(start, snapshot.find("\" @", start) - start);
}

TEST_F(LoginDialogTest, LoginsAreAskedUntilTheRepositoryTakesOneAndThePasswordIsNeverShown) {
  struct Row {
    const char *name;
    std::string script;
    int code;
    std::size_t dialogs;
    std::size_t refusals;
  };
  const std::string password = kPassword;
  const std::vector<Row> rows = {
      {"accepted", "set 1729 \"ann\"\nset 1728 \"" + password + "\"\nclick 1", 0, 1, 0},
      {"refused, then accepted",
       "set 1729 \"ann\"\nset 1728 \"wrong\"\nenter\nanswer OK\nset 1728 \"" + password +
           "\"\nclick 1",
       0, 2, 1},
      {"cancelled", "type 1729 \"ann\"\ntype 1728 \"" + password + "\"\nclick 2", 64, 1, 0},
      {"empty, refused, then closed", "click 1\nanswer OK\nclose", 64, 2, 1},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    releaseTALQSession();
    forgetCredentials();
    host::ui::ResetMessageBoxes();
    host::ui::SetUser(user_ = std::make_shared<WatchingUser>());
    script(row.script);
    KivoStatus status;
    KivoString locator;
    const ComPtr<TALQArtifact> acme = openAcme(locator, status);
    EXPECT_EQ(status.getCode(), row.code) << status.getMessage();
    EXPECT_EQ(bool(acme), row.code == 0);
    EXPECT_EQ(user_->remaining(), 0U);
    ASSERT_EQ(user_->opened.size(), row.dialogs);
    for (const std::string &caption : user_->captions)
      EXPECT_EQ(caption, "Fennmark login");
    // Each time both fields start empty but for the user name typed before a refusal.
    EXPECT_EQ(editText(user_->opened[0], 1729), "") << user_->opened[0];
    EXPECT_EQ(editText(user_->opened[0], 1728), "") << user_->opened[0];
    if (row.dialogs == 2) {
      EXPECT_EQ(editText(user_->opened[1], 1729), row.code == 0 ? "ann" : "") << user_->opened[1];
      EXPECT_EQ(editText(user_->opened[1], 1728), "") << user_->opened[1];
    }
    // What was typed into the password edit shows masked, one mark a character.
    if (row.script.find("1728") != std::string::npos) {
      EXPECT_NE(user_->seen.find("edit 1728 \"" + std::string(password.size(), '*') + "\""),
                std::string::npos)
          << row.name;
    }
    EXPECT_EQ(host::ui::ShownMessageBoxes().size(), row.refusals);
    if (row.code == 0) {
      EXPECT_EQ(locator,
                KivoString("Fennmark|Name=sales;UserName=ann;Password=****|Customer|Name=Acme"));
    }
    EXPECT_EQ(
        everythingWritten({locator, status.getMessage(), KivoString(user_->seen)}).find(password),
        std::string::npos);
  }
}

TEST_F(LoginDialogTest, OKWithEmptyFieldsHandsOverTwoEmptyTexts) {
  script("click 1");
  KivoLoginDialog dialog("Holmex", nullptr);
  EXPECT_EQ(dialog.DoModal(), 1);
  EXPECT_TRUE(dialog.getUserName().isEmpty());
  KivoString password("left over");
  dialog.takePassword(password);
  EXPECT_TRUE(password.isEmpty());
}

TEST_F(LoginDialogTest, ADialogWithoutItsLayoutCannotBeShown) {
  host::win32::SetResourceHandle(nullptr);
  KivoString userName;
  KivoString password;
  EXPECT_EQ(runLoginPrompt("Holmex", userName, password), -1);
}

} // namespace
} // namespace talq_facade_test
