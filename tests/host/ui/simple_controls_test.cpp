// The wrappers of the simple controls, over real controls made at run time as a grid makes its
// cell editors.
#include "toolkit_fixture.h"

#include "host/ui/simple_controls.h"

using namespace host::ui;

namespace {

// Creates real child controls under one visible pop-up window and checks what their wrappers
// return. SetUp runs the base fixture first, because that resets the window table in which the
// parent is then made. The controls are locals of each test, so they are gone before TearDown
// resets the windows.
class SimpleControlsTest : public ToolkitTest {
protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    ASSERT_TRUE(
        parent_.CreateEx(0, "", "parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
  }
  template <class Control> void make(Control &control, const char *className, DWORD style = 0) {
    ASSERT_TRUE(control.CreateEx(0, className, "", WS_CHILD | WS_VISIBLE | style,
                                 RECT{0, 0, 100, 20}, &parent_, 10));
  }
  CWnd parent_;
};

TEST_F(SimpleControlsTest, ItemListsFindItemsByTheirBeginningIgnoringCase) {
  CListBox list;
  make(list, WC_LISTBOX);
  CComboBox combo;
  make(combo, WC_COMBOBOX);
  // Neither control has a sort style, so the indexes follow this order: "=" is 0 and "naïve" is 3.
  for (const char *item : {"=", "LIKE", "NOT LIKE", "naïve"}) {
    list.AddString(item);
    combo.AddString(item);
  }
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_EQ(combo.GetCount(), 4);
  // A start of -1 searches from the first item.
  EXPECT_EQ(list.FindString(-1, "not"), 2);
  EXPECT_EQ(combo.FindString(-1, "li"), 1);
  EXPECT_EQ(list.FindString(-1, "x"), -1);
  EXPECT_EQ(combo.FindStringExact(-1, "not"), -1);
  EXPECT_EQ(list.GetText(3), "naïve");
  EXPECT_EQ(combo.GetLBText(3), "naïve");
  EXPECT_EQ(list.GetText(4), "") << "no such item";
  EXPECT_EQ(list.SetCurSel(1), 1);
  EXPECT_EQ(list.GetCurSel(), 1);
  // LB_ERR is also the result of clearing the selection, so here it does not mean a failure.
  EXPECT_EQ(list.SetCurSel(-1), LB_ERR);
  EXPECT_EQ(list.GetCurSel(), -1);
  combo.SetCurSel(2);
  EXPECT_EQ(combo.GetWindowTextString(), "NOT LIKE");
  // Returns how many items are left.
  EXPECT_EQ(list.DeleteString(0), 3);
  combo.ResetContent();
  EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(SimpleControlsTest, EditSelectionAndCheckState) {
  CEdit edit;
  make(edit, WC_EDIT);
  edit.SetWindowText("héllo");
  edit.SetSel(0, -1);
  int start = -1;
  int end = -1;
  edit.GetSel(start, end);
  EXPECT_EQ(std::pair(start, end), std::pair(0, 5)) << "characters, not bytes";
  edit.SetSel(1, 3);
  // Characters 1 to 3 are "él"; replacing them with "a" turns "héllo" into "halo".
  edit.ReplaceSel("a");
  EXPECT_EQ(edit.GetWindowTextString(), "halo");

  CButton box;
  make(box, WC_BUTTON, BS_CHECKBOX);
  EXPECT_EQ(box.GetCheck(), BST_UNCHECKED);
  box.SetCheck(BST_CHECKED);
  EXPECT_EQ(box.GetCheck(), BST_CHECKED);
}

} // namespace
