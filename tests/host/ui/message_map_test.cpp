// Message maps: lookups by message, command id and range, control notification and WM_NOTIFY
// code, a derived map before its base, and notifications reflected to the control that sent
// them, which keeps them or lets the parent see them too.
#include "toolkit_fixture.h"

#include "host/ui/cwnd.h"

#include <gtest/gtest.h>

using namespace host::ui;

namespace {

class MessageMapTest : public ToolkitTest {};

// Handlers write to one log, so its final order shows which map entry answered each message.
struct Base : CWnd {
  std::vector<std::string> log;
  // The map is built on the first call and shared by every instance, so it holds member pointers
  // and no object. Passing in the CWnd map makes that the next place to look when no entry here
  // matches.
  const MessageMap *GetMessageMap() const override {
    static const MessageMap map =
        MessageMap(CWnd::GetMessageMap()).command(5, &Base::onFive).on(WM_USER + 1, &Base::onUser);
    return &map;
  }
  void onFive() { log.push_back("base 5"); }
  LRESULT onUser(WPARAM w, LPARAM) {
    log.push_back("base user " + std::to_string(w));
    return 77;
  }
};

struct Derived : Base {
  // Command 5 is listed here and in Base, and this map is searched first, so Derived::onFive runs
  // alone. WM_USER + 1 has no entry here and is found in Base.
  const MessageMap *GetMessageMap() const override {
    static const MessageMap map = MessageMap(Base::GetMessageMap())
                                      .command(5, &Derived::onFive)
                                      .commandRange(100, 110, &Derived::onRange)
                                      .control(EN_CHANGE, 20, &Derived::onChange)
                                      .notify(7, 30, &Derived::onNotify)
                                      .notifyRange(7, 40, 49, &Derived::onNotifyRange)
                                      .control(BN_CLICKED, 50, &Derived::onClicked)
                                      .notify(8, 50, &Derived::onKept);
    return &map;
  }
  void onFive() { log.push_back("derived 5"); }
  void onRange(UINT id) { log.push_back("range " + std::to_string(id)); }
  void onChange() { log.push_back("change 20"); }
  // The value stored in result becomes the return value of SendMessage, hence the 3 the test
  // expects.
  void onNotify(NMHDR *header, LRESULT *result) {
    log.push_back("notify " + std::to_string(header->idFrom));
    *result = 3;
  }
  void onNotifyRange(UINT id, NMHDR *, LRESULT *) {
    log.push_back("notify range " + std::to_string(id));
  }
  void onClicked() { log.push_back("parent sees click 50"); }
  void onKept(NMHDR *, LRESULT *) { log.push_back("parent sees notify 8"); }
};

// A control that handles its own click and lets the parent see it, and keeps notify code 8.
struct Reflecting : CWnd {
  std::vector<std::string> *log = nullptr;
  // Reflected entries sit in the control's own map, though the notification is sent to the parent.
  // They are tried before the parent's entries.
  const MessageMap *GetMessageMap() const override {
    static const MessageMap map = MessageMap(CWnd::GetMessageMap())
                                      .reflectControl(BN_CLICKED, &Reflecting::onClicked)
                                      .reflectNotify(8, &Reflecting::onNotify);
    return &map;
  }
  // Returning false passes the click on, so the parent's BN_CLICKED entry for control 50 runs
  // next.
  bool onClicked() {
    log->push_back("control sees its click");
    return false;
  }
  // Returning true ends the search, so Derived::onKept must not run; the 9 stored here is the
  // sender's answer.
  bool onNotify(NMHDR *, LRESULT *result) {
    log->push_back("control keeps notify 8");
    *result = 9;
    return true;
  }
};

TEST_F(MessageMapTest, EntriesAreFoundByKindFromTheDerivedMapToItsBase) {
  Derived window;
  ASSERT_TRUE(window.CreateEx(0, "", "w", WS_OVERLAPPEDWINDOW, {0, 0, 10, 10}, nullptr, 0));
  Reflecting control;
  // Both objects write to the same log so that their relative order can be checked. The pointer
  // must be set before any notification arrives, since the handlers use it without a null check.
  control.log = &window.log;
  ASSERT_TRUE(
      control.CreateEx(0, WC_BUTTON, "b", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, &window, 50));

  EXPECT_EQ(window.SendMessage(WM_USER + 1, 4), 77);
  // A plain id leaves the notification code in the high word at 0, which is what a command entry
  // matches.
  window.SendMessage(WM_COMMAND, 5);
  window.SendMessage(WM_COMMAND, 104);
  window.SendMessage(WM_COMMAND, 111); // outside the range: nobody
  // The id 20 goes in the low word and EN_CHANGE in the high word. Both must match: the next line
  // has the same id with EN_UPDATE and logs nothing.
  window.SendMessage(WM_COMMAND, MAKEWPARAM(20, EN_CHANGE));
  window.SendMessage(WM_COMMAND, MAKEWPARAM(20, EN_UPDATE)); // no entry
  // The fields are sender, id and code. With a sender of 0 there is no control to reflect to, so
  // the parent's entry for code 7 and id 30 answers.
  NMHDR header{0, 30, 7};
  EXPECT_EQ(window.SendMessage(WM_NOTIFY, 30, reinterpret_cast<LPARAM>(&header)), 3);
  header.idFrom = 42;
  window.SendMessage(WM_NOTIFY, 42, reinterpret_cast<LPARAM>(&header));
  control.SendMessage(BM_CLICK);
  // The sender's handle is filled in this time, which lets the window find the control and offer
  // it the notification first.
  NMHDR fromControl{control.m_hWnd, 50, 8};
  EXPECT_EQ(window.SendMessage(WM_NOTIFY, 50, reinterpret_cast<LPARAM>(&fromControl)), 9);
  EXPECT_EQ(window.log,
            (std::vector<std::string>{"base user 4", "derived 5", "range 104", "change 20",
                                      "notify 30", "notify range 42", "control sees its click",
                                      "parent sees click 50", "control keeps notify 8"}));
}

TEST_F(MessageMapTest, DefaultPassesTheMessageBeingHandledToTheClassProcedure) {
  struct Upper : CWnd {
    const MessageMap *GetMessageMap() const override {
      static const MessageMap map =
          MessageMap(CWnd::GetMessageMap()).on(WM_SETTEXT, &Upper::onSetText);
      return &map;
    }
    LRESULT onSetText(WPARAM, LPARAM) {
      // Default has to come first: it stores the plain "x", which the next line reads back and
      // wraps. StoreWindowText then writes the text directly, where SetWindowText would send
      // WM_SETTEXT again and re-enter this handler.
      LRESULT result = Default(); // the edit stores the text and notifies
      StoreWindowText(m_hWnd, "[" + WindowTextOf(m_hWnd) + "]");
      return result;
    }
  };
  HWND frame = CreateWindowEx(0, "", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0);
  HWND edit = CreateWindowEx(0, WC_EDIT, "", WS_CHILD, 0, 0, 50, 20, frame, 3);
  Upper upper;
  ASSERT_TRUE(upper.SubclassWindow(edit));
  EXPECT_TRUE(SetWindowText(edit, "x"));
  EXPECT_EQ(GetWindowTextString(edit), "[x]");
  EXPECT_EQ(CWnd::FromHandle(edit), &upper);
  upper.UnsubclassWindow();
  EXPECT_NE(CWnd::FromHandle(edit), &upper) << "a temporary wrapper once detached";
  EXPECT_EQ(CWnd::FromHandle(edit)->GetDlgCtrlID(), 3);
  // The edit is a child of the frame and is destroyed with it, after which its handle no longer
  // maps to a wrapper.
  DestroyWindow(frame);
  EXPECT_EQ(CWnd::FromHandle(edit), nullptr);
}

} // namespace
