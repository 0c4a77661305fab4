// Menus, toolbars and accelerators from the resource library: what they load, how a pop-up menu
// is answered by the user, and the exact faults of faulty sections.
#include "notice_recorder.h"
#include "toolkit_fixture.h"

#include "host/ui/accelerators.h"
#include "host/ui/menu.h"
#include "host/ui/snapshot.h"
#include "host/ui/toolbar.h"

#include <gtest/gtest.h>

using namespace host::ui;

namespace {

// Drives menus, toolbars and accelerators with scripted answers, mouse messages and key presses,
// and compares the commands that reach an Owner window. Tests that load section 200 or 131 take it
// from the library ToolkitTest made current, so the expected ids, counts and indexes depend on
// that fixture file. The last test puts small libraries of its own in place instead. TearDown
// resets the menus itself, since the base fixture makes no call for them, and does so while the
// library is still loaded.
class ResourcesTest : public ToolkitTest {
protected:
  void TearDown() override {
    ResetMenus();
    ToolkitTest::TearDown();
  }
};

// A window that enables its menu items when a menu opens and writes down the commands it gets.
struct Owner : CWnd {
  std::vector<std::string> log;
  // Read at each opening of a menu, not once: while it is false, item 4002 is greyed again every
  // time.
  bool canDelete = false;
  Owner() { CreateEx(0, "", "owner", WS_POPUP, {0, 0, 100, 100}, nullptr, 0); }
  LRESULT onInitMenu(WPARAM menu, LPARAM) {
    log.push_back("init menu");
    // The flags hold no MF_BYPOSITION, so 4002 is taken as a command id and not as an index.
    EnableMenuItem(static_cast<HMENU>(menu), 4002, canDelete ? MF_ENABLED : MF_GRAYED);
    return 0;
  }
  bool OnCommand(WPARAM wParam, LPARAM) override {
    // The high word tells the sources apart: a menu or toolbar command arrives with code 0, an
    // accelerator with code 1.
    log.push_back("command " + std::to_string(LOWORD(wParam)) + " code " +
                  std::to_string(HIWORD(wParam)));
    return true;
  }
  const MessageMap *GetMessageMap() const override {
    // Built on the first call and shared by all Owner objects. It starts from the map of CWnd, so
    // only the added message is named here.
    static const MessageMap map =
        MessageMap(CWnd::GetMessageMap()).on(WM_INITMENUPOPUP, &Owner::onInitMenu);
    return &map;
  }
};

TEST_F(ResourcesTest, AMenuLoadsWithItsPopupsFlagsAndSeparators) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(200)) << LastMenuError();
  ASSERT_EQ(menu.GetMenuItemCount(), 1);
  CMenu *edit = menu.GetSubMenu(0);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetMenuString(menu.m_hMenu, 0, MF_BYPOSITION), "&Edit");
  ASSERT_EQ(edit->GetMenuItemCount(), 4);
  EXPECT_EQ(edit->GetMenuItemID(0), 4001u);
  EXPECT_EQ(edit->GetMenuItemID(2), 0u) << "a separator";
  EXPECT_EQ(edit->GetMenuItemID(3), static_cast<UINT>(-1)) << "a pop-up";
  EXPECT_EQ(GetMenuState(menu.m_hMenu, 4002, MF_BYCOMMAND), MF_GRAYED);
  // The search starts at the top menu and goes down through Edit into its nested pop-up, so a
  // command id is enough without the handle of the inner menu.
  EXPECT_EQ(GetMenuState(menu.m_hMenu, 4004, MF_BYCOMMAND), MF_CHECKED) << "found in a pop-up";
  // The result is the state before the change: the item was checked, and the call has just
  // unchecked it.
  EXPECT_EQ(edit->CheckMenuItem(4004, MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(EnableMenuItem(menu.m_hMenu, 4999, MF_GRAYED), static_cast<UINT>(-1));
  // Position 3 is the nested pop-up. Its items go with it, which is why 4004 can no longer be
  // found from the top menu on the next line.
  EXPECT_TRUE(edit->DeleteMenu(3, MF_BYPOSITION));
  EXPECT_EQ(GetMenuState(menu.m_hMenu, 4004, MF_BYCOMMAND), static_cast<UINT>(-1));
  // The handle is kept in a local because the check after DestroyMenu must not depend on what the
  // wrapper still holds.
  const HMENU kept = menu.m_hMenu;
  menu.DestroyMenu();
  EXPECT_FALSE(IsMenu(kept));
}

TEST_F(ResourcesTest, APopupMenuIsAnsweredByTheUserAfterItsOwnerPreparedIt) {
  Owner owner;
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(200));
  CMenu *popup = menu.GetSubMenu(0);
  // Each TrackPopupMenu call below uses up one line, so the order of the calls must match the
  // script. An item can be named by its path of labels or by its id.
  auto user = script("menu \"Move > Down\"\n"
                     "menu 4001\n"
                     "menu cancel\n"
                     "menu \"&Delete\"\n"
                     "answer OK\n");
  EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 10, 20, owner.m_hWnd), 4004);
  // Without TPM_RETURNCMD the result only says that it worked. The chosen id travels as a posted
  // message and reaches the log when PumpMessages runs below.
  EXPECT_EQ(popup->TrackPopupMenu(TPM_LEFTALIGN, 10, 20, owner.m_hWnd), 1);
  EXPECT_EQ(owner.log, (std::vector<std::string>{"init menu", "init menu"}))
      << "without TPM_RETURNCMD the command is posted";
  EXPECT_EQ(PumpMessages(), 1);
  EXPECT_EQ(owner.log.back(), "command 4001 code 0");
  EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 10, 20, owner.m_hWnd), 0) << "cancelled";
  // Returns 0 just as the cancelled menu did; what sets the two apart is the failure recorded for
  // this one.
  EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 10, 20, owner.m_hWnd), 0)
      << "the owner greyed Delete";
  EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 10, 20, owner.m_hWnd), 0)
      << "an answer for a box where a menu is open";

  ASSERT_EQ(user->failures().size(), 2u);
  // The failure names the script line and then lists the whole menu, with nested items shown by
  // their path. The listed state is the one after onInitMenu, so Delete appears as disabled.
  EXPECT_EQ(user->failures()[0], "line 4: menu \"&Delete\": the menu item \"Delete\" is disabled\n"
                                 "menu:\n"
                                 "  4001 \"Insert\"\n"
                                 "  4002 \"Delete\" disabled\n"
                                 "  0 \"Move\" >\n"
                                 "  4003 \"Move > Up\"\n"
                                 "  4004 \"Move > Down\" checked\n");
  EXPECT_TRUE(user->failures()[1].starts_with(
      "line 5: answer OK: a menu is open: choose an item or cancel\n"));
  // Menus that ended in a failure are recorded too, so all five calls count. An entry without a
  // choice, such as the cancelled one at index 2, holds no answer.
  const std::vector<ShownMenu> shown = ShownMenus();
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0].answer, 4004u);
  EXPECT_EQ(shown[0].at.x, 10);
  EXPECT_EQ(shown[2].answer, std::nullopt);
}

TEST_F(ResourcesTest, ASystemMenuWithoutCloseTakesTheCloseBoxAway) {
  Owner owner;
  // Owner is made with WS_POPUP alone; the system menu style has to be added before the close box
  // can work.
  owner.ModifyStyle(0, WS_SYSMENU);
  EXPECT_TRUE(CloseBoxWorks(owner.m_hWnd));
  HMENU system = GetSystemMenu(owner.m_hWnd, false);
  EXPECT_EQ(GetMenuItemCount(system), 7);
  EnableMenuItem(system, static_cast<UINT>(SC_CLOSE), MF_GRAYED);
  EXPECT_FALSE(CloseBoxWorks(owner.m_hWnd));
  // Passing true throws the changes away and restores the standard menu. The handle is taken again
  // because the delete below must act on the restored menu.
  system = GetSystemMenu(owner.m_hWnd, true);
  EXPECT_TRUE(CloseBoxWorks(owner.m_hWnd)) << "reverted";
  DeleteMenu(system, static_cast<UINT>(SC_CLOSE), MF_BYCOMMAND);
  EXPECT_FALSE(CloseBoxWorks(owner.m_hWnd));
}

TEST_F(ResourcesTest, AToolbarLoadsItsButtonsAndImagesAndClicksSendCommands) {
  Owner owner;
  CToolBar toolbar;
  ASSERT_TRUE(toolbar.Create(&owner));
  ASSERT_TRUE(toolbar.LoadToolBar(131)) << toolbar.GetLoadError();
  ASSERT_EQ(toolbar.GetCount(), 5);
  EXPECT_EQ(toolbar.GetItemID(2), 0u) << "a separator";
  // The separator counts as an index but has no image: 4004 is at index 4 and yet uses image 3,
  // the last of four.
  EXPECT_EQ(toolbar.CommandToIndex(4004), 4);
  EXPECT_EQ(ImageList_GetImageCount(toolbar.GetImageList()), 4) << "64 pixels of 16";
  toolbar.EnableButton(4002, false);
  toolbar.CheckButton(4003, true);
  // Buttons are 23 pixels wide, the separator 8.
  for (int x : {5, 30, 23 + 23 + 4, 23 + 23 + 8 + 5})
    toolbar.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(static_cast<WORD>(x), 5));
  // The clicks at 5, 30, 50 and 59 fall on 4001 (0 to 22), the disabled 4002 (23 to 45), the
  // separator (46 to 53) and 4003 (54 to 76). The button-down message alone is enough to send the
  // command.
  EXPECT_EQ(owner.log, (std::vector<std::string>{"command 4001 code 0", "command 4003 code 0"}))
      << "the disabled button and the separator send nothing";
  EXPECT_FALSE(toolbar.IsButtonEnabled(4002));
  // The click on 4003 sent its command but did not toggle the check set before it.
  EXPECT_TRUE(toolbar.IsButtonChecked(4003));
  EXPECT_EQ(Snapshot(toolbar.m_hWnd), "toolbar 59392 @0,0 100x22\n"
                                      "    4001 image 0\n"
                                      "    4002 image 1 disabled\n"
                                      "    |\n"
                                      "    4003 image 2 checked\n"
                                      "    4004 image 3\n");
}

TEST_F(ResourcesTest, AcceleratorsTurnKeysWithTheirModifiersIntoCommands) {
  Owner owner;
  const HACCEL table = LoadAccelerators(host::win32::GetResourceHandle(), 131);
  ASSERT_NE(table, 0u) << LastAcceleratorError();
  EXPECT_EQ(CopyAcceleratorTable(table).size(), 4u);
  // One key press: the modifiers held down, the virtual key, and whether the table should turn it
  // into a command.
  struct Press {
    std::vector<int> held;
    WPARAM key;
    bool translated;
  };
  // Modifiers must match exactly: Ctrl+S is in the table, yet S alone and Ctrl+Shift+S are not
  // translated. VK_F1 + 4 is F5.
  const Press presses[] = {
      {{static_cast<int>(VK_CONTROL)}, 'S', true},
      {{}, 'S', false},
      {{static_cast<int>(VK_CONTROL), static_cast<int>(VK_SHIFT)}, 'S', false},
      {{static_cast<int>(VK_CONTROL), static_cast<int>(VK_SHIFT)}, 'N', true},
      {{}, VK_F1 + 4, true},
      {{}, VK_DELETE, true},
  };
  // Held keys live in the shared key state and not in the message, so they are released after each
  // press to keep them out of the next row.
  for (const Press &press : presses) {
    for (int key : press.held)
      SetKeyState(key, true);
    EXPECT_EQ(TranslateAccelerator(owner.m_hWnd, table, {owner.m_hWnd, WM_KEYDOWN, press.key, 0}),
              press.translated)
        << press.key;
    for (int key : press.held)
      SetKeyState(key, false);
  }
  // Four of the six presses are translated, and their commands appear in the order of the rows.
  EXPECT_EQ(owner.log, (std::vector<std::string>{"command 4010 code 1", "command 4011 code 1",
                                                 "command 4012 code 1", "command 4002 code 1"}));
  DestroyAcceleratorTable(table);
}

TEST_F(ResourcesTest, FaultySectionsAreRefusedWithTheirNameAndLine) {
  struct Case {
    std::string library;
    std::function<std::string()> load;
    std::string error;
  };
  auto menu = [] {
    LoadMenu(host::win32::GetResourceHandle(), 9);
    return LastMenuError();
  };
  // This loader hands its error back through a parameter instead of a last-error call. Success
  // gives an empty string, which matches no expected error and so fails the case.
  auto toolbar = [] {
    std::string error;
    return loadToolbarLayout(host::win32::GetResourceHandle(), 9, error) ? "" : error;
  };
  auto keys = [] {
    LoadAccelerators(host::win32::GetResourceHandle(), 9);
    return LastAcceleratorError();
  };
  const Case cases[] = {
      {"[menu 9]\npopup\tFile\nitem\t1\tOpen\n", menu, "[menu 9] line 2: the popup has no end"},
      {"[menu 9]\nend\n", menu, "[menu 9] line 2: an end without its popup"},
      {"[menu 9]\nitem\t0\tNothing\n", menu, "[menu 9] line 2: the command id \"0\" is not 1 to 65535"},
      {"[menu 9]\nitem\t5\tOpen\tBOLD\n", menu, "[menu 9] line 2: unknown menu item flag \"BOLD\""},
      {"[menu 9]\nitem\t5\n", menu,
       "[menu 9] line 2: a line reads item, popup, separator or end with its tab-separated fields"},
      {"[strings]\n", menu, "no [menu 9] in the resource library"},
      {"[toolbar 9]\nsize\t0\t15\n", toolbar,
       "[toolbar 9] line 2: the image width and height are numbers from 1 to 256"},
      {"[toolbar 9]\nbutton\tSave\n", toolbar,
       "[toolbar 9] line 2: the command id \"Save\" is not 1 to 65535"},
      {"[accelerators 9]\nCtrl+\t5\n", keys,
       "[accelerators 9] line 2: \"Ctrl+\" is no key: modifiers Ctrl, Shift, Alt joined by '+' "
       "before a letter, a digit, F1 to F12 or a named key"},
      {"[accelerators 9]\nF13\t5\n", keys,
       "[accelerators 9] line 2: \"F13\" is no key: modifiers Ctrl, Shift, Alt joined by '+' "
       "before a letter, a digit, F1 to F12 or a named key"},
      {"[accelerators 9]\nCtrl+S\n", keys,
       "[accelerators 9] line 2: a line reads the key, a tab and the command id"},
  };
  for (const Case &test : cases) {
    std::string error;
    auto library = host::win32::ResourceLibrary::parse(test.library, error);
    // Faults inside a section must not stop the library from parsing; they come out only when that
    // section is loaded.
    ASSERT_NE(library, nullptr) << error;
    // The handle does not keep the library alive, so it is cleared before the local owner goes out
    // of scope at the end of each round.
    host::win32::SetResourceHandle(library.get());
    EXPECT_EQ(test.load(), test.error) << test.library;
    host::win32::SetResourceHandle(nullptr);
  }
}

} // namespace
