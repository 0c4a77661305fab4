// What the page is given to draw an open window from: a real dialog of the test layouts, its
// tree, grid and tabs filled, taken while its modal loop asks for an action, and a message box
// asked over it, stacked on the dialog.
#include "host/studio/window_view.h"

#include "host/studio/web_user.h"
#include "host/ui/list_control.h"
#include "host/ui/message_box.h"
#include "host/ui/toolkit_fixture.h"
#include "host/ui/tree_control.h"

#include <gtest/gtest.h>

namespace host::studio {
namespace {

using namespace host::ui;
using nlohmann::json;

struct ControlsDialog : CDialog {
  ControlsDialog() : CDialog(105) {}
  CTreeCtrl tree;
  CListCtrl grid;
  bool OnInitDialog() override {
    tree.SubclassDlgItem(1626, this);
    grid.SubclassDlgItem(1030, this);
    const HTREEITEM files = tree.InsertItem("Files");
    tree.InsertItem("a.txt", files);
    tree.Expand(files, TVE_EXPAND);
    tree.InsertItem("Notes");
    grid.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
    grid.InsertColumn(1, "Value", LVCFMT_LEFT, 100);
    grid.InsertItem(0, "Filename");
    grid.SetItemText(0, 1, "/data");
    // A combo box a person types in, made as a dialog's code makes one at run time.
    const HWND combo = CreateWindowEx(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 8,
                                      200, 120, 80, m_hWnd, 1301);
    host::ui::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Rpt"));
    host::ui::SetWindowText(combo, "Out");
    return CDialog::OnInitDialog();
  }
  // OK asks first, as a dialog that checks its fields does.
  void OnOK() override { MessageBox(m_hWnd, "Sure?", "Kivo", MB_YESNO | MB_ICONQUESTION); }
};

// Keeps what the page would be given at each prompt, and answers as a script would.
class RecordingUser : public ScriptedUser {
public:
  std::vector<json> stacks;
  std::optional<UserAction> nextAction(const Prompt &prompt) override {
    stacks.push_back(promptStack(prompt));
    return ScriptedUser::nextAction(prompt);
  }
};

const json *childWithId(const json &window, int id) {
  for (const json &child : window["children"])
    if (child.value("id", 0) == id)
      return &child;
  return nullptr;
}

class WindowViewTest : public ToolkitTest {};

TEST_F(WindowViewTest, ADialogIsGivenWithItsControlsPlacedAndAMessageBoxStacksOverIt) {
  auto user = std::make_shared<RecordingUser>();
  std::string error;
  ASSERT_TRUE(user->addScript("enter\nanswer No\nescape\n", error)) << error;
  SetUser(user);
  ControlsDialog dialog;
  ASSERT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_EQ(user->stacks.size(), 3u);

  const json &first = user->stacks[0];
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0]["kind"], "dialog");
  EXPECT_EQ(first[0]["caption"], "Controls");
  const json &window = first[0]["window"];
  const json *tree = childWithId(window, 1626);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ((*tree)["kind"], "tree");
  EXPECT_EQ((*tree)["rect"], json({8, 8, 180, 160}));
  EXPECT_EQ((*tree)["items"], json::parse(R"([{"text": "Files", "branch": true, "open": true,
                                             "children": [{"text": "a.txt"}]},
                                            {"text": "Notes"}])"));
  const json *grid = childWithId(window, 1030);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ((*grid)["columns"], json::parse(R"([{"title": "Name", "width": 80},
                                               {"title": "Value", "width": 100}])"));
  EXPECT_EQ((*grid)["items"],
            json::parse(R"([{"text": "Filename", "cells": ["Filename", "/data"]}])"));
  // The grid's metrics, by which the page lays its cell editors on their cells.
  EXPECT_EQ((*grid)["headerHeight"], LIST_HEADER_HEIGHT);
  EXPECT_EQ((*grid)["rowHeight"], ROW_HEIGHT);
  EXPECT_EQ((*grid)["top"], 0);
  EXPECT_EQ((*grid)["rowsInView"], 6);
  // The toolkit's base units, through which the page converts places and sizes into its font:
  // a grid's row is one line of text.
  EXPECT_EQ(first[0]["baseUnits"], json({{"x", CHARACTER_WIDTH}, {"y", ROW_HEIGHT}}));
  // Its edit box is the combo box's text, not a window of its own.
  const json *combo = childWithId(window, 1301);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ((*combo)["editable"], true);
  EXPECT_EQ((*combo)["text"], "Out");
  EXPECT_EQ((*combo)["items"], json::parse(R"([{"text": "Rpt"}])"));
  EXPECT_FALSE(combo->contains("children"));
  const json *ok = childWithId(window, 1);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ((*ok)["default"], true);
  EXPECT_EQ((*ok)["text"], "OK");

  const json &asked = user->stacks[1];
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0]["caption"], "Controls");
  EXPECT_EQ(asked[1], json::parse(R"({"kind": "box", "caption": "Kivo", "text": "Sure?",
                                      "icon": "question", "buttons": ["Yes", "No"],
                                      "default": "Yes"})"));
  EXPECT_EQ(user->stacks[2].size(), 1u);
}

} // namespace
} // namespace host::studio
