#include "sample_frame.h"
#include "toolkit_fixture.h"

#include "host/ui/snapshot.h"

#include <gtest/gtest.h>

#include <memory>

using namespace host::ui;
using sample::Journal;
using sample::SampleController;
using sample::SampleFrame;

namespace {

class FrameTest : public ToolkitTest {
protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    Journal::clear();
  }

  // A frame from resource 131 with its controller; the frame owns itself from here on.
  static SampleFrame *openFrame(SampleController &controller, bool withPanes = true) {
    auto *frame = new SampleFrame(withPanes);
    controller.setFrame(frame);
    EXPECT_TRUE(frame->LoadFrame(131)) << frame->GetCreateError();
    if (withPanes)
      frame->layOutPanes();
    frame->InitialUpdateFrame(false);
    return frame;
  }

  // Posts the message and dispatches everything posted, as a message loop would.
  static void post(const CWnd &window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    ASSERT_TRUE(window.PostMessage(message, wParam, lParam));
    PumpMessages();
  }

  static void command(const CWnd &frame, UINT id) { post(frame, WM_COMMAND, id); }

  static void clickButton(CToolBar &toolBar, UINT id) {
    RECT rect;
    toolBar.SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(toolBar.CommandToIndex(id)),
                        reinterpret_cast<LPARAM>(&rect));
    toolBar.SendMessage(
        WM_LBUTTONDOWN, MK_LBUTTON,
        MAKELPARAM(static_cast<WORD>(rect.left + 2), static_cast<WORD>(rect.top + 2)));
  }

  // The toolbar's buttons as "id" or "id disabled" / "id checked".
  static std::string buttonStates(const CToolBar &toolBar) {
    std::string states;
    for (UINT id : {4001u, 4002u, 4003u, 4004u})
      states += (states.empty() ? "" : ", ") + std::to_string(id) +
                (toolBar.IsButtonEnabled(id) ? "" : " disabled") +
                (toolBar.IsButtonChecked(id) ? " checked" : "");
    return states;
  }
};

TEST_F(FrameTest, CommandsGoToTheControllerThenTheActiveViewThenTheFrame) {
  auto controller = std::make_unique<SampleController>();
  SampleFrame *frame = openFrame(*controller);
  ASSERT_NE(frame->treeView, nullptr);
  EXPECT_EQ(frame->GetActiveView(), frame->treeView);

  command(*frame, 4001);            // the controller and the frame both handle it
  command(*frame, 4010);            // the views and the frame
  frame->inner.SetActivePane(0, 1); // the list view becomes active
  command(*frame, 4010);
  command(*frame, 4011);             // the frame alone
  command(*frame, 4012);             // nobody
  clickButton(frame->toolBar, 4001); // a toolbar button sends its command to the frame
  MSG key{frame->treeView->m_hWnd, WM_KEYDOWN, 'N', 0};
  SetKeyState(static_cast<int>(VK_CONTROL), true);
  SetKeyState(static_cast<int>(VK_SHIFT), true);
  EXPECT_TRUE(frame->PreTranslateMessage(&key)) << "Ctrl+Shift+N is the frame's accelerator";
  SetKeyState(static_cast<int>(VK_CONTROL), false);
  SetKeyState(static_cast<int>(VK_SHIFT), false);
  EXPECT_EQ(Journal::lines,
            (std::vector<std::string>{"controller 4001", "tree view 4010", "list view 4010",
                                      "frame 4011", "controller 4001", "frame 4011"}));
}

TEST_F(FrameTest, ToolbarMenuAndStatusStatesFollowTheRouteAfterEveryDispatchedMessage) {
  auto controller = std::make_unique<SampleController>();
  SampleFrame *frame = openFrame(*controller);
  CToolBar &toolBar = frame->toolBar;
  EXPECT_EQ(buttonStates(toolBar), "4001, 4002, 4003, 4004") << "as loaded, before any message";

  post(*frame, WM_NULL);
  // 4001 has a handler and no update handler; 4002 and 4004 answer from the controller's state;
  // nobody handles 4003.
  EXPECT_EQ(buttonStates(toolBar), "4001, 4002 disabled, 4003 disabled, 4004");
  EXPECT_EQ(frame->statusBar.GetPaneText(1), "") << "the selection indicator is off";

  clickButton(toolBar, 4003);
  EXPECT_TRUE(Journal::lines.empty()) << "a disabled button sends nothing";

  command(*frame, 4001);
  command(*frame, 4004);
  EXPECT_EQ(buttonStates(toolBar), "4001, 4002, 4003 disabled, 4004 checked");
  EXPECT_EQ(frame->statusBar.GetPaneText(1), "SEL");

  // A menu's items get their states when it opens, its nested pop-ups included.
  const HMENU edit = GetSubMenu(GetMenu(frame->m_hWnd), 0);
  const HMENU move = GetSubMenu(edit, 3);
  frame->SendMessage(WM_INITMENUPOPUP, edit, MAKELPARAM(0, 0));
  EXPECT_EQ(GetMenuState(edit, 4001, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(GetMenuState(edit, 4002, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(GetMenuState(move, 4003, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(GetMenuState(move, 4004, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);

  // The Delete key's command runs while it is enabled, and not once its handler disables it.
  // A loop translates the key instead of dispatching it, and runs the idle pass after it.
  MSG key{frame->m_hWnd, WM_KEYDOWN, VK_DELETE, 0};
  EXPECT_TRUE(frame->PreTranslateMessage(&key));
  RunIdlePass();
  EXPECT_FALSE(toolBar.IsButtonEnabled(4002));
  EXPECT_TRUE(frame->PreTranslateMessage(&key));
  EXPECT_EQ(Journal::lines, (std::vector<std::string>{"controller 4001", "controller 4002"}));
  frame->SendMessage(WM_INITMENUPOPUP, edit, MAKELPARAM(0, 0));
  EXPECT_EQ(GetMenuState(edit, 4002, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
}

TEST_F(FrameTest, TheIdlePassFollowsAUsersActionsInAModalDialogOverTheFrame) {
  auto controller = std::make_unique<SampleController>();
  SampleFrame *frame = openFrame(*controller, false);
  auto user = script("set 1001 \"x\"\nescape\n");
  controller->selected = true;
  CDialog dialog(100, frame);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(frame->toolBar.IsButtonEnabled(4002)) << "updated while the dialog ran";
  EXPECT_TRUE(user->failures().empty());
}

TEST_F(FrameTest, TwoFramesKeepTheirOwnStatesViewsAndUpdates) {
  auto first = std::make_unique<SampleController>();
  auto second = std::make_unique<SampleController>();
  SampleFrame *one = openFrame(*first);
  SampleFrame *two = openFrame(*second);
  command(*one, 4001);
  EXPECT_EQ(buttonStates(one->toolBar), "4001, 4002, 4003 disabled, 4004");
  EXPECT_EQ(buttonStates(two->toolBar), "4001, 4002 disabled, 4003 disabled, 4004");
  EXPECT_EQ(one->statusBar.GetPaneText(1), "SEL");
  EXPECT_EQ(two->statusBar.GetPaneText(1), "");

  two->inner.SetActivePane(0, 1);
  command(*one, 4010);
  command(*two, 4010);

  // One frame closing (hidden, so the ordinary way) leaves the other's updates running.
  one->SendMessage(WM_CLOSE);
  EXPECT_EQ(first->frame, nullptr);
  EXPECT_EQ(Journal::framesDeleted, 1);
  command(*two, 4001);
  EXPECT_EQ(buttonStates(two->toolBar), "4001, 4002, 4003 disabled, 4004");
  EXPECT_EQ(Journal::lines, (std::vector<std::string>{"controller 4001", "tree view 4010",
                                                      "list view 4010", "controller 4001"}));
}

TEST_F(FrameTest, AVisibleFrameIsClosedByItsControllerWhichDeletesItselfAndTheFrame) {
  auto *controller = new SampleController();
  SampleFrame *frame = openFrame(*controller);
  frame->ShowWindow(SW_SHOW);
  const HWND window = frame->m_hWnd;
  const HWND tree = frame->treeView->m_hWnd;

  // The close box's WM_CLOSE: the controller deletes itself, which destroys the frame, and the
  // frame's handler still sets its flag afterwards.
  post(*frame, WM_SYSCOMMAND, SC_CLOSE);
  EXPECT_EQ(Journal::controllersDeleted, 1);
  EXPECT_EQ(Journal::framesDeleted, 1);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(IsWindow(tree));
  PumpMessages();
}

TEST_F(FrameTest, SplittersHoldFormViewsMadeFromLayouts) {
  auto controller = std::make_unique<SampleController>();
  SampleFrame *frame = openFrame(*controller);
  // 800 x 600: the toolbar takes 22 pixels at the top, the status bar 20 at the bottom.
  EXPECT_EQ(GetWindowPlacement(frame->toolBar.m_hWnd), (RECT{0, 0, 800, 22}));
  EXPECT_EQ(GetWindowPlacement(frame->statusBar.m_hWnd), (RECT{0, 580, 800, 600}));
  EXPECT_EQ(GetWindowPlacement(frame->outer.m_hWnd), (RECT{0, 22, 800, 580}));
  // 558 high: 446 and, after the 6-pixel gap, the rest; 800 wide: 560 and the rest.
  EXPECT_EQ(frame->outer.GetPane(0, 0), &frame->inner);
  EXPECT_EQ(GetWindowPlacement(frame->inner.m_hWnd), (RECT{0, 0, 800, 446}));
  EXPECT_EQ(GetWindowPlacement(frame->treeView->m_hWnd), (RECT{0, 0, 560, 446}));
  EXPECT_EQ(GetWindowPlacement(frame->listView->m_hWnd), (RECT{566, 0, 800, 446}));
  EXPECT_EQ(GetWindowPlacement(frame->editView->m_hWnd), (RECT{0, 452, 800, 558}));
  int current = 0;
  int minimum = 0;
  frame->outer.GetRowInfo(1, current, minimum);
  EXPECT_EQ(current, 106);
  EXPECT_EQ(minimum, 10);

  // Each view holds its layout's controls, knows its frame, and had its first update.
  EXPECT_EQ(GetClassName(frame->treeView->GetDlgItem(1663)->m_hWnd), WC_TREEVIEW);
  EXPECT_EQ(GetClassName(frame->listView->GetDlgItem(1030)->m_hWnd), WC_LISTVIEW);
  EXPECT_EQ(frame->editView->GetDlgItemText(1008), "first notes");
  EXPECT_EQ(frame->listView->GetParentFrame(), frame);
  frame->editView->SetDlgItemText(1008, "changed");
  EXPECT_TRUE(frame->editView->UpdateData(true));
  EXPECT_EQ(frame->editView->notes, "changed");

  // An activated frame gives the focus to its active view.
  SetActiveWindow(frame->m_hWnd);
  EXPECT_EQ(GetFocus(), frame->treeView->m_hWnd);

  // A resized frame lays its bars and panes out again.
  frame->MoveWindow(0, 0, 400, 300);
  EXPECT_EQ(GetWindowPlacement(frame->statusBar.m_hWnd), (RECT{0, 280, 400, 300}));
  EXPECT_EQ(GetWindowPlacement(frame->outer.m_hWnd), (RECT{0, 22, 400, 280}));
}

TEST_F(FrameTest, AViewOrFrameThatCannotBeMadeSaysWhyAndStaysWithItsCaller) {
  CSplitterWnd splitter;
  auto *plain = new CFrameWnd; // frames own themselves
  ASSERT_TRUE(plain->Create("Plain"));
  ASSERT_TRUE(splitter.CreateStatic(plain, 1, 2));
  EXPECT_FALSE(splitter.CreateView(0, 0, RuntimeClass<sample::BrokenForm>(), {50, 50}, nullptr));
  EXPECT_EQ(splitter.GetCreateError(), "control 1: no window class \"NoSuchClass\"");
  EXPECT_EQ(splitter.GetPane(0, 0), nullptr);
  EXPECT_FALSE(splitter.CreateView(0, 2, RuntimeClass<sample::EditForm>(), {50, 50}, nullptr));
  EXPECT_EQ(splitter.GetCreateError(), "no pane 0, 2");
  EXPECT_FALSE(splitter.CreateStatic(plain, 0, 1));
  plain->DestroyWindow();

  SampleFrame missing;
  EXPECT_FALSE(missing.LoadFrame(999));
  EXPECT_EQ(missing.GetCreateError(), "no [menu 999] in the resource library");
  EXPECT_EQ(Journal::framesDeleted, 0) << "the caller still has it";
}

TEST_F(FrameTest, TheSnapshotShowsTheFrameItsBarsPanesAndStatusText) {
  auto controller = std::make_unique<SampleController>();
  SampleFrame *frame = openFrame(*controller);
  command(*frame, 4001);
  // The mouse over the Delete button shows its tooltip and its prompt.
  frame->toolBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(30, 5));
  EXPECT_EQ(Snapshot(frame->m_hWnd), "frame-window \"Section builder\" @0,0 800x600 hidden\n"
                                     "  splitter 59648 @0,22 800x558\n"
                                     "    splitter 59648 @0,0 800x446\n"
                                     "      view 59648 @0,0 560x446 active\n"
                                     "        tree 1663 @5,5 190x140\n"
                                     "      view 59649 @566,0 234x446\n"
                                     "        grid 1030 @0,5 100x140\n"
                                     "            columns:\n"
                                     "    view 59664 @0,452 800x106\n"
                                     "      edit 1008 \"first notes\" @5,5 290x30\n"
                                     "  toolbar 59392 @0,0 800x22\n"
                                     "      4001 image 0\n"
                                     "      4002 image 1\n"
                                     "      |\n"
                                     "      4003 image 2 disabled\n"
                                     "      4004 image 3\n"
                                     "      tooltip \"Delete\"\n"
                                     "  status-bar 59393 @0,580 800x20\n"
                                     "      \"Delete the selected command\" 772\n"
                                     "      \"SEL\" 28\n");
  // A person's view names the menu bar's commands, which the toolbar shows by id only.
  EXPECT_TRUE(CompactView(frame->m_hWnd)
                  .starts_with("window \"Section builder\"\n"
                               "  menu \"Edit\": 4001 \"Insert\", 4002 \"Delete\", 4003 \"Move > "
                               "Up\", 4004 \"Move > Show all\"\n"
                               "  menu \"View\": 4010 \"Save\", 4011 \"New\", 4012 \"Reload\"\n"
                               "  1663 tree\n"))
      << CompactView(frame->m_hWnd);
  frame->toolBar.SendMessage(WM_MOUSELEAVE);
  EXPECT_EQ(frame->statusBar.GetPaneText(0), "Ready");
  EXPECT_EQ(frame->toolBar.GetShownToolTip(), "");
}

// A frame a command left open is served to the person until it closes: menu items by their path
// or id as the menu shows them (a disabled one does not fit), and the close box; nobody's script
// closes it at once.
TEST_F(FrameTest, APersonWorksAnOpenFramesMenuUntilClosingIt) {
  auto *controller = new SampleController;
  SampleFrame *frame = openFrame(*controller);
  frame->ShowWindow(SW_SHOW);
  const auto user = script("menu \"Edit > Insert\"\nmenu 4002\nmenu 4002\nclose\n");
  RunWindowLoop(frame->m_hWnd);
  // The second Delete found the command disabled: the script did not fit, and the frame closed.
  EXPECT_EQ(Journal::lines, (std::vector<std::string>{"controller 4001", "controller 4002"}));
  ASSERT_EQ(user->failures().size(), 1U);
  EXPECT_NE(user->failures()[0].find("\"Edit > Delete\" is disabled"), std::string::npos)
      << user->failures()[0];
  EXPECT_EQ(Journal::controllersDeleted, 1);
  EXPECT_EQ(Journal::framesDeleted, 1);

  auto *unattended = new SampleController;
  SampleFrame *left = openFrame(*unattended);
  left->ShowWindow(SW_SHOW);
  SetUser(std::make_shared<ScriptedUser>(false));
  RunWindowLoop(left->m_hWnd);
  EXPECT_EQ(Journal::controllersDeleted, 2);
  EXPECT_EQ(Journal::framesDeleted, 2);
}

// A person's keys go through the frame's accelerators (the active view hears their command
// first), and the toolbar's buttons are chosen by their tooltip or place: a disabled one does not
// fit, and a key whose command is disabled does nothing.
TEST_F(FrameTest, KeysGoThroughTheAcceleratorsAndToolbarButtonsAreChosenByTooltipOrPlace) {
  auto *controller = new SampleController;
  SampleFrame *frame = openFrame(*controller);
  frame->ShowWindow(SW_SHOW);
  const auto user = script("key \"Ctrl+S\"\n"
                           "key \"ctrl+shift+n\"\n"
                           "choose 59392 \"Insert\"\n"
                           "choose 59392 #1\n"
                           "key \"Q\"\n"
                           "key \"Delete\"\n"
                           "choose 59392 #1\n");
  RunWindowLoop(frame->m_hWnd);
  // Delete's key found its command disabled and did nothing; its button did not fit.
  EXPECT_EQ(Journal::lines, (std::vector<std::string>{"tree view 4010", "frame 4011",
                                                      "controller 4001", "controller 4002"}));
  ASSERT_EQ(user->failures().size(), 1U);
  EXPECT_NE(user->failures()[0].find("the toolbar button #1 is disabled"), std::string::npos)
      << user->failures()[0];
  // No modifier stays down after a key.
  EXPECT_EQ(GetKeyState(static_cast<int>(VK_CONTROL)), 0);
}

TEST(AcceleratorKeyText, AKeyReadsAsTheResourceLibraryWritesIt) {
  for (const char *text :
       {"Ctrl+E", "Ctrl+Shift+N", "F5", "F12", "Delete", "Insert", "Alt+Enter", "Ctrl+7"}) {
    std::string error;
    const std::optional<ACCEL> key = parseAcceleratorKey(text, error);
    ASSERT_TRUE(key) << error;
    EXPECT_EQ(acceleratorKeyText(*key), text);
  }
}

} // namespace
