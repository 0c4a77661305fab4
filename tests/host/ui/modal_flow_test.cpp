// One script serving nested dialogs, message boxes and pickers in the order they open, and
// windows and controllers that delete themselves inside their own handlers.
#include "sample_dialog.h"
#include "toolkit_fixture.h"

#include "host/ui/message_box.h"

#include <gtest/gtest.h>

using namespace host::ui;

namespace {

class ModalFlowTest : public ToolkitTest {};

// Dialog 102 whose "More..." button runs the sample dialog, then asks a question and a folder.
struct Outer : CDialog {
  Outer() : CDialog(102) {}
  std::string text;
  int innerResult = 0;
  std::string innerName;
  int question = 0;
  std::optional<std::string> folder;
  // Copied while the dialog is open, so the test can compare it with the message box's owner after
  // DoModal has returned.
  HWND window = 0;

  void DoDataExchange(CDataExchange *exchange) override { DDX_Text(exchange, 1001, text); }
  const MessageMap *GetMessageMap() const override {
    static const MessageMap map =
        MessageMap(CDialog::GetMessageMap()).command(1100, &Outer::onMore);
    return &map;
  }
  // Each of the three calls returns only when it has been answered, so the script's next lines go
  // to whatever is open at that moment: first the inner dialog, then the box, then the picker.
  void onMore() {
    window = m_hWnd;
    SampleDialog inner(this);
    innerResult = inner.DoModal();
    innerName = inner.name;
    question = MessageBox(m_hWnd, "Keep it?", "Kivo", MB_YESNOCANCEL);
    folder = BrowseForFolder({m_hWnd, "Folder", "Where to?", "/data", 0});
  }
};

TEST_F(ModalFlowTest, NestedDialogsBoxesAndPickersAreServedFromOneScriptInOrder) {
  // The click opens the inner dialog, which takes the next two lines. "answer" then serves the box
  // and "pick" the folder picker. Only when onMore has returned do the last two lines reach the
  // outer dialog, so its text is "outer" and not "inner".
  auto user = script("click \"More...\"\n"
                     "  set 1001 \"inner\"\n"
                     "  enter\n"
                     "answer No\n"
                     "pick \"/data/out\"\n"
                     "set 1001 \"outer\"\n"
                     "enter\n");
  Outer outer;
  ASSERT_EQ(outer.DoModal(), IDOK);
  EXPECT_EQ(outer.innerResult, IDOK);
  EXPECT_EQ(outer.innerName, "inner");
  EXPECT_EQ(outer.question, IDNO);
  EXPECT_EQ(outer.folder, "/data/out");
  EXPECT_EQ(outer.text, "outer");
  EXPECT_EQ(user->remaining(), 0u);
  EXPECT_TRUE(user->failures().empty()) << user->failures().front();
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].owner, outer.window) << "the box belongs to the outer dialog";
}

TEST_F(ModalFlowTest, WhileTheInnerDialogRunsItsOwnerTakesNoInput) {
  // Outer::onMore is not virtual, so this onMore only hides it. The map below therefore names
  // Watching::onMore for command 1100, and it chains straight to CDialog's map.
  struct Watching : Outer {
    bool ownerEnabled = true;
    void onMore() {
      struct Peek : SampleDialog {
        using SampleDialog::SampleDialog;
        bool *ownerEnabled;
        // The owner's state is read while the inner dialog is starting, the time at which it must
        // already be disabled.
        bool OnInitDialog() override {
          *ownerEnabled = host::ui::IsWindowEnabled(GetParent()->m_hWnd);
          return SampleDialog::OnInitDialog();
        }
      } peek(this);
      // Must be set before DoModal, because OnInitDialog writes through the pointer. The flag
      // starts as true, so the test passes only if the inner dialog really ran and saw a disabled
      // owner.
      peek.ownerEnabled = &ownerEnabled;
      peek.DoModal();
    }
    const MessageMap *GetMessageMap() const override {
      static const MessageMap map =
          MessageMap(CDialog::GetMessageMap()).command(1100, &Watching::onMore);
      return &map;
    }
  };
  // The first escape closes the inner dialog and the second the outer one, which is why the outer
  // result is IDCANCEL.
  auto user = script("click 1100\nescape\nescape\n");
  Watching outer;
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  EXPECT_FALSE(outer.ownerEnabled);
  EXPECT_TRUE(user->failures().empty()) << user->failures().front();
}

TEST_F(ModalFlowTest, AScriptEndingInANestedDialogCancelsEachDialogInTurn) {
  // The script runs out with the inner dialog still open and its edit half filled. Control still
  // returns through onMore, so the box and the picker open too, and each finds no line left.
  auto user = script("click 1100\nset 1001 \"half\"\n");
  Outer outer;
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  EXPECT_EQ(outer.innerResult, IDCANCEL);
  EXPECT_EQ(outer.question, IDYES) << "the box takes its default button";
  EXPECT_EQ(outer.folder, std::nullopt);
  const auto &failures = user->failures();
  // One failure for each thing that was open, in the order they were met: inner dialog, box,
  // picker, outer dialog. The outer one comes last because it is asked again only after onMore
  // returns.
  ASSERT_EQ(failures.size(), 4u);
  EXPECT_TRUE(failures[0].starts_with("the script ended while this was open:\ndialog \"Sample\""));
  EXPECT_NE(failures[0].find("edit 1001 \"half\""), std::string::npos);
  EXPECT_TRUE(
      failures[1].starts_with("the script ended while this was open:\nmessage box \"Kivo\": "
                              "Keep it?\n  buttons: Yes No Cancel (default Yes)"));
  EXPECT_TRUE(failures[2].starts_with("the script ended while this was open:\nfolder picker"));
  EXPECT_TRUE(failures[3].starts_with("the script ended while this was open:\ndialog \"Outer\""));
}

TEST_F(ModalFlowTest, AnActionThatDoesNotFitFailsTheScriptAndCancels) {
  struct Case {
    const char *script;
    const char *failure;
  };
  const Case cases[] = {
      {"click 9999", "line 1: click 9999: the dialog has no control 9999"},
      {"click 2", "line 1: click 2: control 2 is hidden"},
      {"answer Yes", "line 1: answer Yes: a dialog is open, not a message box"},
      {"choose 1001 #0", "line 1: choose 1001 #0: control 1001 is not a list"},
      {"tick 1100", "line 1: tick 1100: control 1100 is not a check box"},
      {"set 1100 \"x\"", "line 1: set 1100 \"x\": control 1100 is not an edit box"},
      {"click 1100\nclick 1300\nchoose 1300 \"delta\"",
       "line 3: choose 1300 \"delta\": control 1300 has no item \"delta\"; its items: \"alpha\", "
       "\"beta\", \"gamma\""},
      {"click 1100\nanswer Maybe", nullptr},
  };
  for (const Case &c : cases) {
    // A null failure marks a script that cannot be parsed. It is rejected as a whole, before any
    // dialog opens, though its first line is valid.
    if (c.failure == nullptr) {
      std::string error;
      EXPECT_EQ(ScriptedUser::fromText(c.script, error), nullptr);
      EXPECT_EQ(error, "line 2: answer takes OK, Cancel, Yes, No, Abort, Retry, Ignore, TryAgain "
                       "or Continue");
      continue;
    }
    auto user = script(c.script);
    Outer outer;
    EXPECT_EQ(outer.DoModal(), IDCANCEL) << c.script;
    ASSERT_FALSE(user->failures().empty()) << c.script;
    // Only the start of the first failure is compared, since the message goes on to describe what
    // was open and later failures may follow.
    EXPECT_TRUE(user->failures()[0].starts_with(c.failure)) << user->failures()[0];
  }
}

TEST_F(ModalFlowTest, NobodyThereCancelsDialogsAndSaysWhich) {
  ResetUser(); // no script: the user that stands for nobody
  Outer outer;
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  // With nobody there, cancelling is the expected course, so it is listed by caption and not
  // counted as a failure.
  auto nobody = CurrentScript();
  EXPECT_TRUE(nobody->failures().empty());
  EXPECT_EQ(nobody->cancelledDialogs(), std::vector<std::string>{"Outer"});
}

TEST_F(ModalFlowTest, ADialogThatNeedsNoPersonRunsOnPostedMessagesWithoutAsking) {
  struct Progress : CDialog {
    Progress() : CDialog(101) { SetNeedsNoPerson(true); }
    int steps = 0;
    bool OnInitDialog() override {
      // Posted, not sent, so the step waits in the queue until the dialog's loop runs instead of
      // being handled during initialization.
      PostMessage(WM_USER + 1);
      return CDialog::OnInitDialog();
    }
    const MessageMap *GetMessageMap() const override {
      static const MessageMap map =
          MessageMap(CDialog::GetMessageMap()).on(WM_USER + 1, &Progress::onStep);
      return &map;
    }
    // Steps 1 and 2 each post the next message and step 3 ends the dialog, so the queue never runs
    // dry while the dialog is open.
    LRESULT onStep(WPARAM, LPARAM) {
      if (++steps == 3)
        EndDialog(IDOK);
      else
        PostMessage(WM_USER + 1);
      return 0;
    }
  };
  // An "answer" line does not fit a dialog, so if this dialog consulted the script there would be
  // a failure. One line remaining and no failures show it was not asked.
  auto user = script("answer Yes\n");
  Progress progress;
  EXPECT_EQ(progress.DoModal(), IDOK);
  EXPECT_EQ(progress.steps, 3);
  EXPECT_EQ(user->remaining(), 1u) << "the script is left for whoever asks next";
  EXPECT_TRUE(user->failures().empty());
}

// A modeless dialog that owns itself: its Close button destroys the window, and the object
// deletes itself once the window is gone.
struct SelfOwned : CDialog {
  // Counts live objects in a static, so the test can tell that the object is gone without touching
  // freed memory.
  static inline int alive = 0;
  SelfOwned() { ++alive; }
  ~SelfOwned() override { --alive; }
  void OnCancel() override { DestroyWindow(); }
  // The object must come from new, and nothing may use it after this call. Deleting in OnCancel
  // instead would free it while its window was still being destroyed.
  void PostNcDestroy() override { delete this; }
};

// A controller that deletes itself, and with it its window, from inside a command handler.
struct SelfDeleting : CDialog {
  static inline int alive = 0;
  SelfDeleting() { ++alive; }
  ~SelfDeleting() override { --alive; }
  // The destructor takes the window down as well, so both the object and its window are gone
  // before the code that called the handler resumes.
  void OnOK() override { delete this; }
};

TEST_F(ModalFlowTest, AWindowOrControllerMayDeleteItselfInsideItsOwnHandler) {
  auto *owned = new SelfOwned;
  ASSERT_TRUE(owned->Create(101));
  // The handle is copied first because the object can no longer be read once the action has been
  // applied.
  HWND ownedWindow = owned->m_hWnd;
  UserAction escape;
  escape.kind = ActionKind::Escape;
  EXPECT_EQ(ApplyAction(ownedWindow, escape), "");
  EXPECT_FALSE(IsWindow(ownedWindow));
  EXPECT_EQ(SelfOwned::alive, 0);

  auto *controller = new SelfDeleting;
  ASSERT_TRUE(controller->Create(101));
  HWND controllerWindow = controller->m_hWnd;
  // A default UserAction acts as Enter, which leads to OnOK.
  UserAction enter;
  EXPECT_EQ(ApplyAction(controllerWindow, enter), "");
  EXPECT_FALSE(IsWindow(controllerWindow));
  EXPECT_EQ(SelfDeleting::alive, 0);
  EXPECT_EQ(SendMessage(controllerWindow, WM_COMMAND, IDOK), 0) << "messages to it are dropped";
}

TEST_F(ModalFlowTest, ActivationNamesTheOtherWindow) {
  struct Recording : CWnd {
    std::vector<std::pair<int, HWND>> activations;
    const MessageMap *GetMessageMap() const override {
      static const MessageMap map =
          MessageMap(CWnd::GetMessageMap()).on(WM_ACTIVATE, &Recording::onActivate);
      return &map;
    }
    LRESULT onActivate(WPARAM state, LPARAM other) {
      // The low word of the first parameter holds the activation state, and the second holds the
      // handle of the other window, or 0 if there is none.
      activations.emplace_back(LOWORD(state), static_cast<HWND>(other));
      return 0;
    }
  };
  Recording first;
  Recording second;
  ASSERT_TRUE(first.CreateEx(0, "", "first", WS_OVERLAPPEDWINDOW, {0, 0, 100, 100}, nullptr, 0));
  ASSERT_TRUE(second.CreateEx(0, "", "second", WS_OVERLAPPEDWINDOW, {0, 0, 100, 100}, nullptr, 0));
  // The first call has no earlier window, so "first" sees 0. The second tells "first" it lost to
  // "second" and "second" that it took over from "first". The last leaves no active window, so
  // "second" is deactivated with 0.
  SetActiveWindow(first.m_hWnd);
  SetActiveWindow(second.m_hWnd);
  SetActiveWindow(0);
  EXPECT_EQ(first.activations,
            (std::vector<std::pair<int, HWND>>{{WA_ACTIVE, 0}, {WA_INACTIVE, second.m_hWnd}}));
  EXPECT_EQ(second.activations,
            (std::vector<std::pair<int, HWND>>{{WA_ACTIVE, first.m_hWnd}, {WA_INACTIVE, 0}}));
}

} // namespace
