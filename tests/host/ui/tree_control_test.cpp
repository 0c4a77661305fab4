// The tree control: expansion asked of the parent inside the call, the notices a program and a
// person get, selection codes, the visible walk, hit tests, item rectangles and dragging.
#include "notice_recorder.h"
#include "toolkit_fixture.h"

#include "host/ui/snapshot.h"

#include <gtest/gtest.h>

using namespace host::ui;

namespace {

using Log = std::vector<std::string>;

// Each test drives one real tree window whose parent records the notices it is sent, and compares
// that record with the exact sequence expected. SetUp builds the same three roots for each test: a
// flagged branch without children, a closed branch with three, and a leaf. Taking the record
// empties it, so a test takes it to drop the notices of its own preparation. The later tests put
// the tree into a modal dialog instead, where a script plays the person and the dialog keeps its
// own log.
class TreeControlTest : public ToolkitTest {
protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    parent = std::make_unique<NoticeRecorder>();
    // The rectangle is left, top, right, bottom, so the tree is 180 wide and 160 high. With rows
    // 16 high that makes ten rows, and row n starts at y = 16 * n; the clicks and rectangles below
    // rest on these numbers.
    ASSERT_TRUE(tree.Create(WC_TREEVIEW, "",
                            WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT,
                            {8, 8, 188, 168}, parent.get(), 1626));
    parent->tree = &tree;
    // Domains has the flag but no children, Files has children but no flag, and Notes has neither.
    // The tests need all three kinds.
    domains = branch("Domains", TVI_ROOT);
    files = tree.InsertItem("Files");
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
      tree.InsertItem(name, files);
    notes = tree.InsertItem("Notes");
  }

  // A branch by its flag alone: the expand button shows before any child exists.
  HTREEITEM branch(const std::string &text, HTREEITEM parentItem) {
    TVINSERTSTRUCT insert;
    insert.hParent = parentItem;
    // The mask names the fields the tree is to read; without TVIF_CHILDREN the count set below
    // would be ignored and the item would be a plain leaf.
    insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
    insert.item.pszText = const_cast<char *>(text.c_str());
    insert.item.cChildren = 1;
    return tree.InsertItem(&insert);
  }

  // Walks from the first root through the rows that open branches show, so the children of a
  // closed branch are left out. A handle of 0 ends the walk.
  std::vector<std::string> shown() {
    std::vector<std::string> texts;
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextVisibleItem(item))
      texts.push_back(tree.GetItemText(item));
    return texts;
  }

  // Declared before the tree and so destroyed after it: the recorder is still there while the tree
  // object is torn down.
  std::unique_ptr<NoticeRecorder> parent;
  CTreeCtrl tree;
  // The handles are plain numbers, and 0 stands for no item.
  HTREEITEM domains = 0;
  HTREEITEM files = 0;
  HTREEITEM notes = 0;
};

TEST_F(TreeControlTest, TheParentFillsABranchWhileItsFirstExpansionIsAskedAndLaterOnesTellNobody) {
  // Runs inside the Expand call, before the branch opens. The check for a first child keeps a
  // second asking from adding the same names twice, yet lets the branch be filled again once a
  // reset has deleted them.
  parent->during[TVN_ITEMEXPANDING] = [&](NMHDR *header) {
    auto *notice = reinterpret_cast<NMTREEVIEW *>(header);
    if (notice->itemNew.hItem == domains && !tree.GetChildItem(domains))
      for (const char *name : {"FileSys", "Word"})
        tree.InsertItem(name, domains);
  };
  struct Step {
    const char *what;
    std::function<bool()> act;
    bool answer;
    Log notices;
  };
  // The steps share one tree, so their order matters: Domains is opened, left open, closed,
  // reopened by the toggle, closed with its children deleted, and opened afresh. Each of the two
  // deleted children reports its item data, which was left at 0.
  const Step steps[] = {
      {"the first expansion by program asks",
       [&] { return tree.Expand(domains, TVE_EXPAND); },
       true,
       {"expanding Domains open", "expanded Domains open"}},
      {"expanding an open branch does nothing",
       [&] { return tree.Expand(domains, TVE_EXPAND); },
       true,
       {}},
      {"later ones by program tell nobody",
       [&] { return tree.Expand(domains, TVE_COLLAPSE); },
       true,
       {}},
      {"", [&] { return tree.Expand(domains, TVE_TOGGLE); }, true, {}},
      {"a reset deletes the children quietly",
       [&] { return tree.Expand(domains, TVE_COLLAPSE | TVE_COLLAPSERESET); },
       true,
       {"delete 0", "delete 0"}},
      {"after a reset the parent is asked again",
       [&] { return tree.Expand(domains, TVE_EXPAND); },
       true,
       {"expanding Domains open", "expanded Domains open"}},
      {"a leaf cannot open", [&] { return tree.Expand(notes, TVE_EXPAND); }, false, {}},
      {"no such item", [&] { return tree.Expand(0xDEAD, TVE_EXPAND); }, false, {}},
  };
  for (const Step &step : steps) {
    EXPECT_EQ(step.act(), step.answer) << step.what;
    // Compares the whole list, so an extra notice fails the step as surely as a missing one.
    // Taking the notices also empties the record for the next step.
    EXPECT_EQ(parent->take(), step.notices) << step.what;
  }
  EXPECT_EQ(shown(), (std::vector<std::string>{"Domains", "FileSys", "Word", "Files", "Notes"}));
  // The second flag is what keeps later expansions by program quiet. The reset cleared it, and the
  // expansion after the reset set it again.
  EXPECT_EQ(tree.GetItemState(domains, TVIS_EXPANDED | TVIS_EXPANDEDONCE),
            TVIS_EXPANDED | TVIS_EXPANDEDONCE);
}

TEST_F(TreeControlTest, APersonsExpansionAlwaysAsksAndTheParentMayRefuseIt) {
  // Opening and closing Files once by program uses up its first expansion. A further one by
  // program would be silent, so the notices checked below come from the click itself.
  tree.Expand(files, TVE_EXPAND);
  tree.Expand(files, TVE_COLLAPSE);
  parent->take();
  parent->refuse = {TVN_ITEMEXPANDING};
  // x = 9 lies in the first indent, which is 19 wide and holds a root's button; y = 24 is the
  // middle of row 1, which covers 16 to 31.
  SendMessage(tree.m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(9, 16 + 8)); // Files' button
  // A refusal stops the expansion after the question, so no notice that it has expanded follows.
  EXPECT_EQ(parent->take(), Log{"expanding Files open"});
  EXPECT_EQ(tree.GetItemState(files, TVIS_EXPANDED), 0u) << "refused";
  parent->refuse.clear();
  SendMessage(tree.m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(9, 16 + 8));
  EXPECT_EQ(parent->take(), (Log{"expanding Files open", "expanded Files open"}));
  // The keyboard: Left closes the selected branch, Right opens it, again with notices.
  tree.SelectItem(files);
  // Drops the notices of the selection, so that those of the two keys stand alone. Files is open
  // here from the second click, which is why Left has something to close.
  parent->take();
  SendMessage(tree.m_hWnd, WM_KEYDOWN, VK_LEFT);
  SendMessage(tree.m_hWnd, WM_KEYDOWN, VK_RIGHT);
  EXPECT_EQ(parent->take(), (Log{"expanding Files close", "expanded Files close",
                                 "expanding Files open", "expanded Files open"}));
}

TEST_F(TreeControlTest, SelectionsSayWhetherTheMouseTheKeyboardOrAProgramMadeThem) {
  // Children can be reached through their parent while the branch is closed; b.txt is the second
  // of the three.
  const HTREEITEM b = tree.GetNextSiblingItem(tree.GetChildItem(files));
  struct Step {
    const char *what;
    std::function<void()> act;
    Log notices;
  };
  // Each step starts from the selection the one before it left: b.txt, then c.txt below it, then
  // Domains. The click at x = 45 hits the Domains label, which starts at 19 and is 7 * 7 + 6 = 55
  // wide.
  const Step steps[] = {
      {"by program, opening the way once the parent lets the selection change",
       [&] { tree.SelectItem(b); },
       {"selchanging none -> b.txt by program", "expanding Files open", "expanded Files open",
        "selchanged none -> b.txt by program"}},
      {"the same item again tells nobody", [&] { tree.SelectItem(b); }, {}},
      {"by keyboard",
       [&] { SendMessage(tree.m_hWnd, WM_KEYDOWN, VK_DOWN); },
       {"selchanging b.txt -> c.txt by keyboard", "selchanged b.txt -> c.txt by keyboard"}},
      {"by mouse on the label of row 0",
       [&] { SendMessage(tree.m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(45, 4)); },
       {"selchanging c.txt -> Domains by mouse", "selchanged c.txt -> Domains by mouse"}},
      {"closing the branch around the selection selects the branch",
       [&] {
         // The click before moved the selection to Domains, so it is put back inside Files and
         // those notices are dropped. What remains is what the collapse itself causes.
         tree.SelectItem(b);
         parent->take();
         tree.Expand(files, TVE_COLLAPSE);
       },
       {"selchanging b.txt -> Files by program", "selchanged b.txt -> Files by program"}},
  };
  for (const Step &step : steps) {
    step.act();
    EXPECT_EQ(parent->take(), step.notices) << step.what;
  }
  // The last step left Files selected, so a refused change must leave it selected, and SelectItem
  // reports the refusal by returning false.
  parent->refuse = {TVN_SELCHANGING};
  EXPECT_FALSE(tree.SelectItem(notes));
  EXPECT_EQ(tree.GetSelectedItem(), files) << "the parent refused the change";
}

TEST_F(TreeControlTest, DeletingTheSelectionSelectsTheNextSiblingThenThePreviousThenTheParent) {
  // Opening Files first puts its two expansion notices at the head of the log, and selecting b.txt
  // then has no branch to open. That is why the selection notice is found at index 2 below.
  tree.Expand(files, TVE_EXPAND);
  const HTREEITEM a = tree.GetChildItem(files);
  const HTREEITEM b = tree.GetNextSiblingItem(a);
  const HTREEITEM c = tree.GetNextSiblingItem(b);
  // The delete notice carries the item's data, so 22 marks the one for b.txt among the others,
  // which carry 0.
  tree.SetItemData(b, 22);
  tree.SelectItem(b);
  struct Step {
    HTREEITEM gone;
    HTREEITEM heir;
  };
  // Each deletion removes the item selected at that moment. Without b.txt its next sibling c.txt
  // takes over; c.txt has none after it, so a.txt does; a.txt was the last child, so Files does.
  for (const Step &step : {Step{b, c}, Step{c, a}, Step{a, files}}) {
    ASSERT_TRUE(tree.DeleteItem(step.gone));
    EXPECT_EQ(tree.GetSelectedItem(), step.heir);
  }
  EXPECT_EQ(parent->log[2], "selchanging none -> b.txt by program");
  EXPECT_EQ(std::count(parent->log.begin(), parent->log.end(), "delete 22"), 1);
  EXPECT_TRUE(tree.DeleteAllItems());
  EXPECT_EQ(tree.GetCount(), 0u);
  EXPECT_EQ(tree.GetSelectedItem(), 0u);
}

TEST_F(TreeControlTest, TheFlagOrElseTheChildrenMakeABranch) {
  EXPECT_TRUE(tree.ItemHasChildren(domains)) << "the flag, before any child exists";
  EXPECT_TRUE(tree.ItemHasChildren(files)) << "no flag: its children";
  EXPECT_FALSE(tree.ItemHasChildren(notes));
  TVITEM clear;
  // Only the flag is written; the text and the three children of Files stay as they are.
  clear.mask = TVIF_CHILDREN;
  clear.hItem = files;
  clear.cChildren = 0;
  tree.SetItem(&clear);
  EXPECT_FALSE(tree.ItemHasChildren(files)) << "a flag set to 0 wins over the children";
  EXPECT_FALSE(tree.Expand(files, TVE_EXPAND));
}

TEST_F(TreeControlTest, TheVisibleWalkHitTestsAndRectanglesFollowTheOpenBranches) {
  tree.Expand(files, TVE_EXPAND);
  EXPECT_EQ(shown(),
            (std::vector<std::string>{"Domains", "Files", "a.txt", "b.txt", "c.txt", "Notes"}));
  EXPECT_EQ(tree.GetItemText(tree.GetNextItem(0, TVGN_LASTVISIBLE)), "Notes");
  // The row above Notes is the last child of the open branch, not its previous sibling Files.
  EXPECT_EQ(tree.GetItemText(tree.GetPrevVisibleItem(notes)), "c.txt");
  // Counts the rows that fit, 160 / 16 = 10, though just six items are shown.
  EXPECT_EQ(tree.GetVisibleCount(), 10u);
  const HTREEITEM a = tree.GetChildItem(files);

  RECT label;
  ASSERT_TRUE(tree.GetItemRect(a, &label, true));
  // a.txt is in row 2, so its top is 2 * 16 = 32. Its label starts after two indents of 19 and is
  // five characters of 7 plus 6 wide, which gives 38 to 79.
  EXPECT_EQ(label, (RECT{38, 32, 38 + 5 * 7 + 6, 48}))
      << "two indents at level 1 with lines at root";
  RECT row;
  // With false the rectangle covers the whole row across the client width, not the label alone.
  ASSERT_TRUE(tree.GetItemRect(a, &row, false));
  EXPECT_EQ(row, (RECT{0, 32, 180, 48}));

  struct Hit {
    POINT point;
    HTREEITEM item;
    UINT flags;
  };
  // The same x means different things by level: 25 is on the label of Files, which starts at 19,
  // but still in the indent of a.txt, which starts at 38. y = 120 is row 7, past the six items yet
  // inside the window. The edges are exclusive, so y = 160 is already below and x = 180 already to
  // the right.
  const Hit hits[] = {
      {{45, 36}, a, TVHT_ONITEMLABEL},     {{5, 36}, a, TVHT_ONITEMINDENT},
      {{25, 36}, a, TVHT_ONITEMINDENT},    {{5, 20}, files, TVHT_ONITEMBUTTON},
      {{25, 20}, files, TVHT_ONITEMLABEL}, {{150, 36}, a, TVHT_ONITEMRIGHT},
      {{45, 120}, 0, TVHT_NOWHERE},        {{45, -1}, 0, TVHT_ABOVE},
      {{45, 160}, 0, TVHT_BELOW},          {{180, 20}, 0, TVHT_TORIGHT},
  };
  for (const Hit &hit : hits) {
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(hit.point, &flags), hit.item) << hit.point.x << "," << hit.point.y;
    EXPECT_EQ(flags, hit.flags) << hit.point.x << "," << hit.point.y;
  }

  tree.Expand(files, TVE_COLLAPSE);
  EXPECT_FALSE(tree.GetItemRect(a, &label, true)) << "a hidden item has no rectangle";
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24, 3, 3);
  // The call returns the list that was set before, and 0 means there was none.
  EXPECT_EQ(tree.SetImageList(images, TVSIL_NORMAL), 0u);
  EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), images);
  ASSERT_TRUE(tree.GetItemRect(notes, &label, true));
  EXPECT_EQ(label.left, 19 + 18) << "an image list moves the label right";
  // The test created the list and destroys it itself; the tree does not take ownership.
  ImageList_Destroy(images);
}

TEST_F(TreeControlTest, ChildrenSortByTextIgnoringCaseOrByTheCallersOrder) {
  const HTREEITEM z = tree.InsertItem("zeta", notes);
  tree.InsertItem("Alpha", notes);
  tree.InsertItem("beta", notes, TVI_SORT);
  // zeta gets 1 while the other two keep 0, so the data order used at the end differs from the
  // text order.
  tree.SetItemData(z, 1);
  tree.Expand(notes, TVE_EXPAND);
  auto children = [&] {
    std::vector<std::string> texts;
    for (HTREEITEM item = tree.GetChildItem(notes); item; item = tree.GetNextSiblingItem(item))
      texts.push_back(tree.GetItemText(item));
    return texts;
  };
  EXPECT_EQ(children(), (std::vector<std::string>{"beta", "zeta", "Alpha"}))
      << "a sorted insert goes before the first greater text";
  tree.SortChildren(notes);
  EXPECT_EQ(children(), (std::vector<std::string>{"Alpha", "beta", "zeta"}));
  // The comparison puts greater data first, so zeta comes to the front. Alpha and beta tie at 0,
  // which is why just the first child is checked.
  TVSORTCB byData{notes, [](LPARAM a, LPARAM b, LPARAM) { return a > b ? -1 : a < b ? 1 : 0; }, 0};
  tree.SortChildrenCB(&byData);
  EXPECT_EQ(children().front(), "zeta");
}

// A tree that handles its own drag, as the command tree does: capture, drop highlight, drop.
struct DragTree : CTreeCtrl {
  // Tells the two mouse handlers whether a drag is going on; at 0 they leave the message to the
  // control's default handling.
  HTREEITEM dragged = 0;
  std::vector<std::string> drops;
  bool onBeginDrag(NMHDR *header, LRESULT *) {
    dragged = reinterpret_cast<NMTREEVIEW *>(header)->itemNew.hItem;
    // With the capture held, moves and the button's release still arrive here when the pointer
    // leaves the tree.
    SetCapture(m_hWnd);
    return false; // the parent hears of it too
  }
  LRESULT onMouseMove(WPARAM, LPARAM point) {
    if (dragged == 0)
      return Default();
    // Away from the items the hit test gives 0, which takes the highlight away.
    SelectDropTarget(HitTest({LOWORD(point), HIWORD(point)}));
    return 0;
  }
  LRESULT onButtonUp(WPARAM, LPARAM) {
    if (dragged == 0)
      return Default();
    // The target is read from the highlight, so the drop must be recorded before the highlight is
    // cleared.
    drops.push_back(GetItemText(dragged) + " onto " + GetItemText(GetDropHilightItem()));
    dragged = 0;
    SelectDropTarget(0);
    ReleaseCapture();
    return 0;
  }
  const MessageMap *GetMessageMap() const override {
    // Built once, on the first call, and shared by all trees of this type. It starts from the base
    // class's map, so messages not named here are handled as before.
    static const MessageMap map = MessageMap(CTreeCtrl::GetMessageMap())
                                      .reflectNotify(TVN_BEGINDRAG, &DragTree::onBeginDrag)
                                      .on(WM_MOUSEMOVE, &DragTree::onMouseMove)
                                      .on(WM_LBUTTONUP, &DragTree::onButtonUp);
    return &map;
  }
};

struct TreeDialog : CDialog {
  TreeDialog() : CDialog(105) {}
  DragTree tree;
  std::vector<std::string> log;
  bool OnInitDialog() override {
    // Ties the object to the control the dialog template has already created. It must come before
    // the inserts, which need that window.
    tree.SubclassDlgItem(1626, this);
    const HTREEITEM files = tree.InsertItem("Files");
    for (const char *name : {"a.txt", "b.txt"})
      tree.InsertItem(name, files);
    tree.InsertItem("Notes");
    return CDialog::OnInitDialog();
  }
  bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT *result) override {
    const auto *header = reinterpret_cast<NMHDR *>(lParam);
    // The drag notice gets this far because the tree's own handler returned false.
    if (header->code == TVN_BEGINDRAG || header->code == NM_DBLCLK)
      log.push_back(header->code == NM_DBLCLK ? "double-click" : "begin drag");
    return CDialog::OnNotify(wParam, lParam, result);
  }
};

TEST_F(TreeControlTest, AScriptedPersonExpandsChoosesAndDragsThroughTheMouse) {
  auto user = script("expand 1626 \"Files\"\n"
                     "choose 1626 \"b.txt\"\n"
                     "drag 1626 \"a.txt\" \"Notes\"\n"
                     "double-click 1626 \"Files\"\n"
                     "escape\n");
  TreeDialog dialog;
  ASSERT_EQ(dialog.DoModal(), IDCANCEL);
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(user->failures().empty()) << user->failures().front();
  EXPECT_EQ(dialog.tree.drops, std::vector<std::string>{"a.txt onto Notes"});
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"begin drag", "double-click"}));
}

// The items chosen, as the tree tells its dialog.
struct ChoiceDialog : TreeDialog {
  std::vector<std::string> chosen;
  bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT *result) override {
    const auto *shown = reinterpret_cast<NMTREEVIEW *>(lParam);
    // An item of 0 means that nothing is selected any more, and there is no text to record.
    if (shown->hdr.code == TVN_SELCHANGED && shown->itemNew.hItem != 0)
      chosen.push_back(tree.GetItemText(shown->itemNew.hItem));
    return TreeDialog::OnNotify(wParam, lParam, result);
  }
};

// A page names tree items by their place among the shown rows, as two branches may share a name.
TEST_F(TreeControlTest, AScriptedPersonReachesShownItemsByTheirPlace) {
  // Places count from 0 and shift as branches open. With Files open the rows are Files, a.txt,
  // b.txt, Notes, so #2 is b.txt; once it is closed, #1 is Notes.
  auto user = script("expand 1626 #0\n"
                     "choose 1626 #2\n"
                     "collapse 1626 #0\n"
                     "choose 1626 #1\n"
                     "escape\n");
  ChoiceDialog dialog;
  ASSERT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(user->failures().empty()) << user->failures().front();
  ASSERT_FALSE(dialog.chosen.empty());
  // Just the two ends are checked, since closing Files around the selected b.txt may itself select
  // Files in between.
  EXPECT_EQ(dialog.chosen.front(), "b.txt");
  EXPECT_EQ(dialog.chosen.back(), "Notes");
}

TEST_F(TreeControlTest, ItemsAPersonCannotSeeCannotBeChosen) {
  auto user = script("choose 1626 \"a.txt\"\n");
  TreeDialog dialog;
  dialog.DoModal();
  ASSERT_EQ(user->failures().size(), 1u);
  EXPECT_TRUE(user->failures()[0].starts_with(
      "line 1: choose 1626 \"a.txt\": control 1626 shows no item \"a.txt\"\n"))
      << user->failures()[0];
  // The failure also carries a picture of the dialog, where the plus sign shows Files closed and
  // a.txt is absent.
  EXPECT_NE(user->failures()[0].find("  tree 1626 @8,8 180x160 focus\n"
                                     "        [+] \"Files\"\n"
                                     "            \"Notes\"\n"),
            std::string::npos)
      << user->failures()[0];
}

// A path of texts reaches an item in a closed branch: the branches on the way are opened as a
// person opens them, and stay open; a step that is missing fails as an unseen item does.
TEST_F(TreeControlTest, APathOpensTheBranchesOnTheWayToAnItem) {
  auto user = script("double-click 1626 \"Files > b.txt\"\n"
                     "choose 1626 \"a.txt\"\n"
                     "choose 1626 \"Files > z.txt\"\n"
                     "escape\n");
  TreeDialog dialog;
  dialog.DoModal();
  EXPECT_EQ(dialog.log, std::vector<std::string>{"double-click"});
  ASSERT_EQ(user->failures().size(), 1u);
  EXPECT_TRUE(user->failures()[0].starts_with("line 3: choose 1626 \"Files > z.txt\": control "
                                              "1626 shows no item \"Files > z.txt\"\n"))
      << user->failures()[0];
}

} // namespace
