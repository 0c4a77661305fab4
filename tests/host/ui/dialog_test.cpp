/*
 * Runs modal dialogs against scripted user input and checks how they end, what they exchange,
 * which notices they log and what a failed script reports. A test sets its script first, because
 * DoModal blocks while the dialog is open and the script's steps are what end it. The object
 * returned by script() is kept to read failures and leftover steps afterwards. Dialogs derived
 * inside the tests record values while their windows still exist, for the assertions to read
 * later.
 */
#include "sample_dialog.h"
#include "toolkit_fixture.h"

#include "host/ui/snapshot.h"

#include <gtest/gtest.h>

using namespace host::ui;

namespace {

class DialogTest : public ToolkitTest {};

TEST_F(DialogTest, ScriptsEndTheDialogWithTheButtonTheyPress) {
  struct Case {
    const char *script;
    int result;
  };
  // The focus starts on edit 1001, so two tabs pass edit 1002 and reach the check box, where Enter
  // falls to the default button and gives IDOK.
  const Case cases[] = {
      {"escape", IDCANCEL},           {"enter", IDOK},     {"click 1", IDOK},
      {"click \"Cancel\"", IDCANCEL}, {"close", IDCANCEL}, {"tab\ntab\nenter", IDOK},
      {"focus 2\nenter", IDCANCEL}, // Enter presses the push button that has the focus
  };
  for (const Case &c : cases) {
    auto user = script(c.script);
    SampleDialog dialog;
    EXPECT_EQ(dialog.DoModal(), c.result) << c.script;
    EXPECT_EQ(user->remaining(), 0u) << c.script;
    // The message is streamed only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(user->failures().empty()) << c.script << "\n" << user->failures().front();
    EXPECT_FALSE(IsWindow(dialog.m_hWnd));
  }
}

TEST_F(DialogTest, OkExchangesTheControlsIntoTheMembersAndCancelLeavesThem) {
  // Indexes count from zero: #2 is the third combo entry and gives comboIndex 2, and "Two" is the
  // second radio button and gives choice 1.
  auto user = script("set 1001 \"Bob\"\n"
                     "type 1002 \"s3cret\"\n"
                     "tick 1200\n"
                     "click \"Two\"\n"
                     "choose 1300 \"gamma\"\n"
                     "choose 1301 #2\n"
                     "enter\n");
  SampleDialog dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.name, "Bob");
  EXPECT_EQ(dialog.password, "s3cret");
  EXPECT_EQ(dialog.remember, 1);
  EXPECT_EQ(dialog.choice, 1);
  EXPECT_EQ(dialog.item, "gamma");
  EXPECT_EQ(dialog.comboIndex, 2);
  EXPECT_TRUE(user->failures().empty());

  // The new script takes over although its result is dropped; user still refers to the first one.
  script("set 1001 \"Carl\"\ntick 1200\nescape\n");
  SampleDialog cancelled;
  ASSERT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(cancelled.name, "Ann");
  EXPECT_EQ(cancelled.remember, 0);
}

TEST_F(DialogTest, TheCloseBoxExistsOnlyWithASystemMenu) {
  // A step that cannot be done cancels the dialog, so a wrong script shows up as a failure instead
  // of leaving DoModal waiting.
  auto user = script("close\n");
  CDialog noCloseBox(101);
  EXPECT_EQ(noCloseBox.DoModal(), IDCANCEL) << "the script fails, and the dialog is cancelled";
  ASSERT_EQ(user->failures().size(), 1u);
  EXPECT_TRUE(user->failures()[0].starts_with("line 1: close: the dialog has no close box\n"
                                              "dialog \"No close box\""))
      << user->failures()[0];
}

TEST_F(DialogTest, AMissingOrFaultyLayoutGivesMinusOne) {
  struct Case {
    UINT id;
    const char *error;
  };
  // The rows fail at successive stages: finding the layout, reading it, and creating a control
  // from it.
  const Case cases[] = {
      {999, "no layout [dialog 999] in the resource library"},
      {103, "[dialog 103] line 39: unknown style \"BS_BOGUS\""},
      {104, "control 1: no window class \"NoSuchClass\""},
  };
  auto user = script("");
  for (const Case &c : cases) {
    CDialog dialog(c.id);
    EXPECT_EQ(dialog.DoModal(), -1) << c.id;
    EXPECT_EQ(dialog.GetCreateError(), c.error);
  }
  EXPECT_TRUE(user->failures().empty()) << "nothing opened, so nothing was asked";
  std::vector<HWND> windows;
  EnumWindows([&](HWND window) {
    windows.push_back(window);
    return true;
  });
  EXPECT_TRUE(windows.empty()) << "a half-made dialog is destroyed";
}

TEST_F(DialogTest, AScriptThatEndsWhileTheDialogIsOpenFailsWithItsSnapshot) {
  // Also shows the edit limit kept while typing and the password masked in the snapshot.
  auto user = script("set 1001 \"abcdefgh\"\n"
                     "type 1001 \"XY\"\n"
                     "set 1002 \"secret\"\n");
  SampleDialog dialog;
  dialog.nameLimit = 5;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.name, "Ann") << "cancelled: nothing exchanged";
  // With a limit of 5, set loses f, g and h and type loses X and Y: one notice for each refused
  // character, 3 + 2 = 5.
  EXPECT_EQ(std::count(dialog.log.begin(), dialog.log.end(), "max 1001"), 5);
  ASSERT_EQ(user->failures().size(), 1u);
  // The snapshot is taken before the dialog is cancelled, so it shows the edits as the script left
  // them: one cut to "abcde", the other as six stars for six letters.
  EXPECT_EQ(user->failures()[0], "the script ended while this was open:\n"
                                 "dialog \"Sample\" @372,304 280x160 close-box\n"
                                 "  static -1 \"&Name:\" @8,8 56x16\n"
                                 "  edit 1001 \"abcde\" @70,8 140x20 limit 5\n"
                                 "  edit 1002 \"******\" @70,32 140x20 password focus\n"
                                 "  check 1200 \"&Remember\" @8,56 120x16 [ ]\n"
                                 "  radio 1201 \"One\" @8,76 80x16 (*)\n"
                                 "  radio 1202 \"Two\" @90,76 80x16 ( )\n"
                                 "  list 1300 @8,96 120x48\n"
                                 "        \"alpha\"\n"
                                 "      > \"beta\"\n"
                                 "        \"gamma\"\n"
                                 "  combo 1301 \"green\" @140,96 130x100\n"
                                 "        \"red\"\n"
                                 "      > \"green\"\n"
                                 "        \"blue\"\n"
                                 "  button 1 \"OK\" @140,130 63x22 default\n"
                                 "  button 2 \"Cancel\" @210,130 63x22\n");
  EXPECT_EQ(user->failures()[0].find("secret"), std::string::npos);
}

TEST_F(DialogTest, FocusLossNoticesNameTheWindowThatGetsTheFocus) {
  // The edits log their loss of focus but the check box does not, so leaving 1200 adds nothing. At
  // Escape the focus is already gone, which leaves four entries.
  auto user = script("type 1001 \"x\"\n" // the focus is already there: no notice
                     "click 1200\n"      // a click gives the button the focus
                     "focus 1002\n"
                     "tab\n" // to the check box
                     "focus 1001\n"
                     "focus none\n" // another application
                     "escape\n");
  SampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"kill 1001 to 1200", "remember clicked",
                                                  "kill 1002 to 1200", "kill 1001 to none"}));
  EXPECT_TRUE(user->failures().empty());
}

TEST_F(DialogTest, KillFocusCarriesTheNewFocusWindowInWParam) {
  struct Recording : CWnd {
    std::vector<WPARAM> gainedBy;
    const MessageMap *GetMessageMap() const override {
      static const MessageMap map =
          MessageMap(CWnd::GetMessageMap()).on(WM_KILLFOCUS, &Recording::onKill);
      return &map;
    }
    LRESULT onKill(WPARAM next, LPARAM) {
      gainedBy.push_back(next);
      EXPECT_EQ(host::ui::GetFocus(), static_cast<HWND>(next)) << "the focus has already moved";
      return Default();
    }
  };
  HWND frame = CreateWindowEx(0, "", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0);
  HWND first = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, frame, 1);
  HWND second = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 0, 30, 50, 20, frame, 2);
  Recording recording;
  ASSERT_TRUE(recording.SubclassWindow(first));
  SetFocus(first);
  SetFocus(second);
  SetFocus(first);
  SetFocus(0);
  // The object is attached to the first edit alone. The first and third SetFocus calls give that
  // edit the focus and add no entry; the second takes it away for the other edit, and the last for
  // no window, hence 0.
  EXPECT_EQ(recording.gainedBy, (std::vector<WPARAM>{second, 0}));
  // The edit outlives this local object, so it is detached before the object goes out of scope.
  recording.UnsubclassWindow();
}

// A window that holds the mouse when a modal dialog opens gives it up, as on Windows: the
// person's clicks reach the dialog, whether the capturing window owns it or another does.
TEST_F(DialogTest, AWindowHoldingTheMouseGivesItUpToAModalDialog) {
  for (const bool capturerOwnsTheDialog : {true, false}) {
    SCOPED_TRACE(capturerOwnsTheDialog ? "the capturing window owns it" : "another window does");
    HWND frame = CreateWindowEx(0, "", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0);
    // With a null parent the dialog is owned by the active window, so activating the frame is what
    // makes the capturing window the owner in the first pass.
    SetActiveWindow(frame);
    SetCapture(frame);
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, "", "owner", WS_POPUP, {0, 0, 10, 10}, nullptr, 0));
    auto user = script("click \"Two\"\nclick 1\n");
    SampleDialog dialog(capturerOwnsTheDialog ? nullptr : &owner);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.choice, 1);
    EXPECT_EQ(GetCapture(), 0u);
    EXPECT_TRUE(user->failures().empty()) << user->failures().front();
    owner.DestroyWindow();
    DestroyWindow(frame);
  }
}

TEST_F(DialogTest, AMessagePostedFromAHandlerArrivesAfterItReturnsInTheSameLoop) {
  struct Posting : CDialog {
    Posting() : CDialog(102) {}
    std::vector<std::string> log;
    const MessageMap *GetMessageMap() const override {
      static const MessageMap map = MessageMap(CDialog::GetMessageMap())
                                        .command(1100, &Posting::onMore)
                                        .on(WM_USER + 7, &Posting::onPosted);
      return &map;
    }
    void onMore() {
      // Posting before logging makes the order visible: a handler run at once would put "posted
      // 42" first.
      PostMessage(WM_USER + 7, 42);
      log.push_back("handler returns");
    }
    LRESULT onPosted(WPARAM value, LPARAM) {
      log.push_back("posted " + std::to_string(value));
      return 0;
    }
    void OnOK() override {
      log.push_back("ok");
      CDialog::OnOK();
    }
  };
  auto user = script("click 1100\nclick 1\n");
  Posting dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"handler returns", "posted 42", "ok"}));
  EXPECT_TRUE(user->failures().empty());
}

TEST_F(DialogTest, ARefusedValueKeepsTheDialogOpenWithTheFocusOnItsControl) {
  struct Numbers : SampleDialog {
    int count = 3;
    int focusAfterRefusal = 0;
    DWORD selectedTo = 0;
    void DoDataExchange(CDataExchange *exchange) override {
      DDX_Text(exchange, 1001, count);
      // Checks the value the line above has just converted. It is given no control id, so it must
      // directly follow the exchange of its control for the focus to return there.
      DDV_MinMaxInt(exchange, count, 1, 99);
    }
    void OnOK() override {
      SampleDialog::OnOK();
      // After a refusal the dialog is still on screen, which tells it from an accepted value. A
      // later refusal overwrites what an earlier one stored.
      if (host::ui::IsWindowVisible(m_hWnd)) {
        focusAfterRefusal = host::ui::GetDlgCtrlID(host::ui::GetFocus());
        // A zero wParam leaves out the start of the selection; the end is written through lParam.
        // For "120" that is 3.
        host::ui::SendMessage(host::ui::GetFocus(), EM_GETSEL, 0,
                              reinterpret_cast<LPARAM>(&selectedTo));
      }
    }
  };
  // The message box opens while Enter is being handled, so its answer has to be the next step.
  // "12x" fails the conversion, "120" converts but fails the range, and " +42 " passes with its
  // sign and spaces.
  auto user = script("set 1001 \"12x\"\nenter\nanswer OK\n"
                     "set 1001 \"120\"\nenter\nanswer OK\n"
                     "set 1001 \" +42 \"\nenter\n");
  Numbers dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.count, 42);
  EXPECT_TRUE(user->failures().empty()) << user->failures().front();
  auto boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Enter a whole number.");
  EXPECT_EQ(boxes[1].text, "Enter a whole number from 1 to 99.");
  EXPECT_EQ(dialog.focusAfterRefusal, 1001);
  EXPECT_EQ(dialog.selectedTo, 3u) << "its text selected";
}

TEST_F(DialogTest, DoubleClicksChooseAndNotifyOrSelectTheEditsText) {
  struct Watching : SampleDialog {
    // Starts at a value no selection in "Ann" can have, so one that is not written fails the
    // checks.
    DWORD start = 9;
    DWORD end = 9;
    // Reads the selection before the base call ends the dialog. The click on button 1 has already
    // moved the focus by then, so the selection has to survive that.
    void OnOK() override {
      host::ui::SendMessage(host::ui::GetDlgItem(m_hWnd, 1001), EM_GETSEL,
                            reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      SampleDialog::OnOK();
    }
  };
  auto user = script("double-click 1300 \"alpha\"\ndouble-click 1001\nclick 1\n");
  Watching dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.item, "alpha");
  // The name edit has the focus from the start, as the first tab stop.
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"kill 1001 to 1300", "list change",
                                                  "list double-click", "kill 1001 to 1"}));
  EXPECT_EQ(dialog.start, 0u);
  EXPECT_EQ(dialog.end, 3u) << "the whole of \"Ann\"";
}

} // namespace

// A dialog with two pages of the same layout, as a tab control's pages are made.
class PagedDialog : public CDialog {
public:
  explicit PagedDialog(bool showFirst = true) : CDialog(141), showFirst_(showFirst) {}
  bool OnInitDialog() override {
    CDialog::OnInitDialog();
    // Both pages come from one layout and hold the same control ids, so a control has to be looked
    // up through its page.
    first.Create(142, this);
    second.Create(142, this);
    second.MoveWindow(10, 0, 180, 80);
    if (showFirst_)
      first.ShowWindow(SW_SHOW);
    first.GetDlgItem(1201)->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, 77);
    return true;
  }
  CDialog first{142, nullptr};
  CDialog second{142, nullptr};
  std::string typed;
  std::string snapshot;
  void OnOK() override {
    // The text and the snapshot are read before the base call, while the windows still exist.
    typed = first.GetDlgItemText(1001);
    snapshot = Snapshot(m_hWnd);
    CDialog::OnOK();
  }

private:
  bool showFirst_;
};

TEST_F(DialogTest, AChildLayoutMakesAPageWhoseControlsTheUserReachesWhileItIsShown) {
  auto user = script("set 1001 \"typed\"\nclick 1");
  PagedDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(user->failures().empty()) << user->failures().front();
  EXPECT_EQ(dialog.typed, "typed");
  EXPECT_EQ(dialog.second.GetDlgItemText(1001), "") << "the hidden page is not reached";
  // Pages are children at their parent's origin, kept out of view until shown.
  EXPECT_NE(dialog.snapshot.find("\" @0,0 180x80\n"), std::string::npos) << dialog.snapshot;
  EXPECT_NE(dialog.snapshot.find("\" @10,0 180x80 hidden\n"), std::string::npos) << dialog.snapshot;
  EXPECT_NE(dialog.snapshot.find("button 1201 \"Pick\" @5,40 70x22 image 77\n"), std::string::npos)
      << dialog.snapshot;

  // Only a page in view offers its controls.
  user = script("set 1001 \"x\"");
  // With neither page shown, control 1001 exists but cannot be used, so the script fails at its
  // first step and the dialog is cancelled.
  PagedDialog hidden(false);
  EXPECT_EQ(hidden.DoModal(), IDCANCEL);
  ASSERT_EQ(user->failures().size(), 1u);
  EXPECT_NE(user->failures()[0].find("control 1001 is hidden"), std::string::npos)
      << user->failures()[0];
}
