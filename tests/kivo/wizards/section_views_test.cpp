// The Section Wizard's views over real templates: the command tree view's update after a
// reload, where a new command goes, what a delete leaves, the outline, and the commands the
// views send their frame for what a person does.
#include "host/ui/control_classes.h"
#include "host/ui/menu.h"
#include "host/ui/user.h"
#include "host/win32/cursor.h"
#include "host/win32/window_lock.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/wizards/command_descriptions.h"
#include "kivo/wizards/section_view_fixture.h"

namespace kivo_test {
namespace {

using namespace host::ui;

// The folder template's nodes in scan order. The seven labels make five items, because /LIMIT and
// /REPEAT get none; the LIMIT is empty, as its END follows at once.
const std::vector<std::string> kFolderLabels{"OPEN Dir",  "REPEAT Files", "DISPLAY Name",
                                             "LIMIT All", "/LIMIT",       "/REPEAT",
                                             "DISPLAY Text"};

class SectionViews : public SectionViewTest {
protected:
  // A LIMIT of the folder holding a DISPLAY of its name, inside the folder template's REPEAT.
  void makeNestedTemplate() {
    // MASTER, ENDMAST and ENDDISP marks yield no node in the scan, so seven labels are enough for
    // this template.
    makeTemplate("Nested.docx", {{"OPEN", dirOpen("Dir")},
                                 {nullptr, "\r"},
                                 {"MASTER", kFilesMaster},
                                 {"REPEAT", kFiles},
                                 {nullptr, "Files \r"},
                                 {"LIMIT", kAll},
                                 {"DISPLAY", kFileName},
                                 {nullptr, "NAME"},
                                 {"ENDDISP", kFileName},
                                 {"ENDLIM", kAll},
                                 {nullptr, "\r"},
                                 {"DISPLAY", kFileText},
                                 {nullptr, "TEXT"},
                                 {"ENDDISP", kFileText},
                                 {nullptr, "\r"},
                                 {"ENDREP", kFiles},
                                 {"ENDMAST", kFilesMaster},
                                 {nullptr, "\rThe end."}});
    buildTree({"OPEN Dir", "REPEAT Files", "LIMIT All", "DISPLAY Name", "/LIMIT",
               "DISPLAY Text", "/REPEAT"});
  }
  // Deletes the comment mark at the position from the active document.
  static void deleteMarkAt(int position) {
    KivoStatus status;
    // A comment mark takes up one character, so the range is one long.
    selectRange(status, position, position + 1);
    deleteAtSelection(1, 1);
  }
  // A node of the kind for a command just added, made from the marker of a scanned node.
  KivoCommandNode &newNode(int kind, const std::string &label, const std::string &from) {
    auto made = std::make_unique<KivoCommandNode>();
    made->kind = kind;
    made->text = label;
    made->marker = node(from).marker;
    labels[made.get()] = label;
    return *added.emplace_back(std::move(made));
  }
  // Owns the new nodes until the fixture is destroyed, which is after TearDown has destroyed the
  // frame with the tree that refers to them. The pointers keep node addresses stable while the
  // vector grows.
  std::vector<std::unique_ptr<KivoCommandNode>> added;
};

TEST_F(SectionViews, AnUpdateKeepsTheItemsOfUnchangedCommandsAndMakesTheMovedOnesAgain) {
  makeNestedTemplate();
  std::map<std::string, HTREEITEM> before;
  for (const auto &[scanned, label] : labels)
    before[label] = static_cast<HTREEITEM>(scanned->treeItem);

  // The reload of an unchanged template has to keep the node objects too, since the labels are
  // still looked up by their addresses.
  ASSERT_EQ(commands.load(), 0);
  updateTree();
  for (const auto &[scanned, label] : labels)
    EXPECT_EQ(static_cast<HTREEITEM>(scanned->treeItem), before[label]) << label;
  EXPECT_EQ(tree().GetCount(), 5U);

  // The LIMIT's marks gone: its DISPLAY now stands in the REPEAT and gets a new item there.
  const int limitEnd = node("/LIMIT").marker->getPosition();
  // Both positions are read before anything is deleted, and the later mark goes first. With marks
  // at 20 and 30, deleting 20 first would move the other to 29.
  const int limit = node("LIMIT All").marker->getPosition();
  deleteMarkAt(limitEnd);
  deleteMarkAt(limit);
  ASSERT_EQ(commands.load(), 0);
  updateTree();
  // These commands are no longer in the template, so their labels go as well. The node serves here
  // only as an address to look up.
  labels.erase(&node("LIMIT All"));
  labels.erase(&node("/LIMIT"));
  EXPECT_EQ(shape(), (Lines{"OPEN Dir", "REPEAT Files", "  DISPLAY Name", "  DISPLAY Text"}));
  EXPECT_NE(item("DISPLAY Name"), before["DISPLAY Name"]);
  EXPECT_EQ(item("DISPLAY Text"), before["DISPLAY Text"]);
  EXPECT_EQ(item("REPEAT Files"), before["REPEAT Files"]);
  // Five items less the LIMIT; the DISPLAY's old item must not remain beside its new one.
  EXPECT_EQ(tree().GetCount(), 4U);
  expectNodesKnowTheirItems();
}

TEST_F(SectionViews, AContainerPutIntoANewContainerLeavesNoStaleItem) {
  makeFolderTemplate();
  buildTree(kFolderLabels);
  const HTREEITEM name = item("DISPLAY Name");
  // A new LIMIT around the MASTER region of the REPEAT.
  const std::string some = "S:Some:FileSys:Directory:Dir:FileSys:Directory::";
  // Marks are one character each and the MASTER pair encloses the REPEAT pair directly. With
  // REPEAT at 10 and its END at 30, the region runs from 9 to 31, so ENDLIM goes in at 32 and
  // LIMIT at 9. The end is inserted first because an insert at the start would shift it.
  const int masterEnd = node("/REPEAT").marker->getPosition() + 1;
  const int masterStart = node("REPEAT Files").marker->getPosition() - 1;
  markAt(masterEnd + 1, "ENDLIM", some);
  markAt(masterStart, "LIMIT", some);
  ASSERT_EQ(commands.load(), 0);
  updateTree();
  tree().expandAll(TVE_EXPAND);
  // The new LIMIT has no label, so its line is the command's own text. DISPLAY Text is in error
  // because it stands behind the REPEAT; inside it, as in the nested template, it is not.
  EXPECT_EQ(shape(), (Lines{"OPEN Dir", stipulatorCommandText(some).str(), "  REPEAT Files",
                            "    DISPLAY Name", "    LIMIT All", "DISPLAY Text !"}));
  // Five items and the new LIMIT. A stale REPEAT with its two children would make nine.
  EXPECT_EQ(tree().GetCount(), 6U) << "the REPEAT's old item is gone with everything below it";
  EXPECT_NE(item("DISPLAY Name"), name);
  expectNodesKnowTheirItems();
}

TEST_F(SectionViews, LockingTheTreeLeavesAnotherWindowsLockAlone) {
  makeFolderTemplate();
  buildTree(kFolderLabels);
  // 0 takes the lock, disables the view and shows the wait cursor; 1 undoes all three.
  treeView->lockTree(0);
  EXPECT_EQ(host::win32::lockedWindow(), tree().m_hWnd);
  EXPECT_FALSE(treeView->IsWindowEnabled());
  EXPECT_EQ(host::win32::GetCursor(), host::win32::LoadCursor(0, host::win32::IDC_WAIT));
  treeView->lockTree(1);
  EXPECT_EQ(host::win32::lockedWindow(), 0U);
  EXPECT_TRUE(treeView->IsWindowEnabled());
  EXPECT_NE(host::win32::GetCursor(), host::win32::LoadCursor(0, host::win32::IDC_WAIT));

  // Word's window holds the lock: the tree cannot take it and gives back nothing.
  ASSERT_TRUE(host::win32::LockWindowUpdate(frame->m_hWnd));
  treeView->lockTree(0);
  treeView->lockTree(1);
  EXPECT_EQ(host::win32::lockedWindow(), frame->m_hWnd);
  // The lock is not tied to the fixture, so the test gives it back itself.
  host::win32::LockWindowUpdate(0);
}

TEST_F(SectionViews, ATreeOfACommandListWithoutNodesIsEmpty) {
  makeTemplate("One.docx", {{nullptr, "a"}, {"OPEN", dirOpen("Dir")}, {nullptr, "b"}});
  buildTree({"OPEN Dir"});
  // The letter "a" is at 0, so the OPEN's mark is at 1.
  deleteMarkAt(1);
  // The load answers 1 when it finds no commands, not 0 as for the other templates here.
  ASSERT_EQ(commands.load(), 1);
  buildTree({});
  EXPECT_EQ(tree().GetCount(), 0U);
  EXPECT_TRUE(tree().allItemsInError());
  // Starts with a text to show that the outline replaces it even when there is nothing to list.
  KivoString outline("old");
  treeView->outlineText(outline);
  EXPECT_EQ(outline, "");
}

// A new command goes behind a leaf or a collapsed container with children, but first into an
// expanded or an empty one. OMIT and OTHERWISE depart from this: an OMIT takes the REPEAT as its
// child, and an OTHERWISE goes behind the REPEAT even when that is expanded.
TEST_F(SectionViews, ANewCommandGoesNextToTheSelection) {
  makeFolderTemplate();
  struct Case {
    const char *what;
    const char *selected; // none: nothing selected
    bool expanded;
    int kind;
    Lines shape;
  };
  const Case cases[] = {
      {"an OPEN without a selection goes first", nullptr, true, kNodeOpen,
       {"new", "OPEN Dir", "REPEAT Files", "  DISPLAY Name", "  LIMIT All", "DISPLAY Text !"}},
      {"a DISPLAY behind a selected leaf", "OPEN Dir", true, kNodeDisplay,
       {"OPEN Dir", "new", "REPEAT Files", "  DISPLAY Name", "  LIMIT All", "DISPLAY Text !"}},
      {"a DISPLAY behind a collapsed REPEAT", "REPEAT Files", false, kNodeDisplay,
       {"OPEN Dir", "REPEAT Files", "  DISPLAY Name", "  LIMIT All", "new", "DISPLAY Text !"}},
      {"a DISPLAY first into an expanded REPEAT", "REPEAT Files", true, kNodeDisplay,
       {"OPEN Dir", "REPEAT Files", "  new", "  DISPLAY Name", "  LIMIT All", "DISPLAY Text !"}},
      {"a REPEAT first into an empty LIMIT", "LIMIT All", false, kNodeRepeat,
       {"OPEN Dir", "REPEAT Files", "  DISPLAY Name", "  LIMIT All", "    new",
        "DISPLAY Text !"}},
      {"an OTHERWISE behind a REPEAT", "REPEAT Files", true, kNodeOtherwise,
       {"OPEN Dir", "REPEAT Files", "  DISPLAY Name", "  LIMIT All", "new", "DISPLAY Text !"}},
      {"an OMIT around a REPEAT", "REPEAT Files", true, kNodeOmit,
       {"OPEN Dir", "new", "  REPEAT Files", "    DISPLAY Name", "    LIMIT All",
        "DISPLAY Text !"}},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(row.what);
    // Each row starts from a fresh, collapsed tree, since the insert before changed it; the
    // rebuild also drops the earlier "new" label.
    buildTree(kFolderLabels, false);
    if (row.selected != nullptr) {
      if (row.expanded)
        tree().Expand(item(row.selected), TVE_EXPAND);
      tree().SelectItem(item(row.selected));
    }
    // Discards what building and selecting sent, so that the check below sees the insert's
    // commands alone.
    takeCommands();
    KivoCommandNode &made = newNode(row.kind, "new", "DISPLAY Name");
    ASSERT_TRUE(treeView->insertNode(&made));
    tree().expandAll(TVE_EXPAND);
    EXPECT_EQ(shape(), row.shape);
    EXPECT_EQ(tree().GetSelectedItem(), item("new"));
    expectNodesKnowTheirItems();
    const std::vector<UINT> sent = takeCommands();
    // The insert selects the new item in every row, yet for an OMIT the frame hears nothing of it.
    EXPECT_EQ(sent, row.kind == kNodeOmit ? std::vector<UINT>{} : std::vector<UINT>{32839});
  }

  // An OMIT or an OTHERWISE only goes next to a REPEAT.
  for (const int kind : {kNodeOmit, kNodeOtherwise}) {
    for (const char *selected : {"DISPLAY Name", "LIMIT All"}) {
      buildTree(kFolderLabels);
      tree().SelectItem(item(selected));
      EXPECT_FALSE(treeView->insertNode(&newNode(kind, "new", "DISPLAY Name"))) << selected;
      // A refused insert leaves the tree with its five items.
      EXPECT_EQ(tree().GetCount(), 5U);
    }
  }
  buildTree(kFolderLabels);
  // Clears the selection. An OPEN can still go first then, as in the first row above, but a
  // DISPLAY has no place to go.
  tree().SelectItem(0);
  EXPECT_FALSE(treeView->insertNode(&newNode(kNodeDisplay, "new", "DISPLAY Name")))
      << "a DISPLAY needs a selection";
}

TEST_F(SectionViews, ADeleteLeavesTheChildrenWhenTheTextStaysAndSelectsTheNeighbour) {
  makeFolderTemplate();
  buildTree(kFolderLabels);
  tree().SelectItem(item("REPEAT Files"));
  // 0 keeps the children, which move up into the REPEAT's place in their order; 1 further down
  // removes them with it.
  treeView->removeSelectedItem(0);
  EXPECT_EQ(shape(), (Lines{"OPEN Dir", "DISPLAY Name", "LIMIT All", "DISPLAY Text !"}));
  EXPECT_EQ(tree().GetSelectedItem(), item("OPEN Dir")) << "the previous sibling";
  expectNodesKnowTheirItems();

  buildTree(kFolderLabels);
  tree().SelectItem(item("REPEAT Files"));
  treeView->removeSelectedItem(1);
  EXPECT_EQ(shape(), (Lines{"OPEN Dir", "DISPLAY Text !"}));

  buildTree(kFolderLabels);
  tree().SelectItem(item("DISPLAY Name"));
  treeView->removeSelectedItem(1);
  // A first child has no previous sibling, so the selection falls back to the parent.
  EXPECT_EQ(tree().GetSelectedItem(), item("REPEAT Files")) << "the parent of a first child";
}

TEST_F(SectionViews, TheOutlineIndentsEachLineByItsDepth) {
  makeFolderTemplate();
  buildTree(kFolderLabels);
  KivoString outline;
  treeView->outlineText(outline);
  const auto text = [this](const char *label) { return node(label).text.str(); };
  // A line break comes before each line, the first included, followed by one tab per level. END
  // nodes get no line and the error mark is not part of the text.
  EXPECT_EQ(outline.str(), "\n" + text("OPEN Dir") + "\n" + text("REPEAT Files") + "\n\t" +
                               text("DISPLAY Name") + "\n\t" + text("LIMIT All") + "\n" +
                               text("DISPLAY Text"));
}

TEST_F(SectionViews, TheSelectionQueriesFollowTheTree) {
  makeFolderTemplate();
  buildTree(kFolderLabels, false);
  EXPECT_EQ(treeView->selectedNode(), nullptr);
  EXPECT_FALSE(treeView->isContainerOpen());
  tree().SelectItem(item("REPEAT Files"));
  EXPECT_EQ(treeView->selectedNode(), &node("REPEAT Files"));
  EXPECT_FALSE(treeView->isContainerOpen()) << "collapsed with children";
  EXPECT_TRUE(treeView->selectedHasChildren());
  // Selects the item and opens it, and the node's own expanded field has to follow the tree.
  treeView->revealItem(item("REPEAT Files"), TVE_EXPAND);
  EXPECT_TRUE(treeView->isContainerOpen());
  EXPECT_EQ(node("REPEAT Files").expanded, 1);
  tree().SelectItem(item("LIMIT All"));
  // There is nothing to expand in it, so it counts as open; this matches a new command going
  // straight into an empty LIMIT.
  EXPECT_TRUE(treeView->isContainerOpen()) << "an empty container";
  EXPECT_EQ(treeView->itemKind(item("LIMIT All")), kNodeLimit);
  tree().SelectItem(item("DISPLAY Name"));
  EXPECT_FALSE(treeView->isContainerOpen());
  // Changing the node does not change the item's text until the refresh below.
  node("DISPLAY Name").text = "renamed";
  treeView->refreshSelectedText(&node("DISPLAY Name"));
  EXPECT_EQ(tree().GetItemText(item("DISPLAY Name")), "renamed");
  // Without an item the first one in the tree is selected.
  treeView->revealItem(0, TVE_EXPAND);
  EXPECT_EQ(tree().GetSelectedItem(), item("OPEN Dir"));
}

TEST_F(SectionViews, ThePersonsActionsInTheTreeBecomeCommandsToTheFrame) {
  makeFolderTemplate();
  buildTree(kFolderLabels, false);
  // Selections by the program before a person's first click stay in the tree.
  treeView->revealItem(item("REPEAT Files"), TVE_EXPAND);
  EXPECT_EQ(takeCommands(), std::vector<UINT>{});

  // An action that cannot be parsed ends just this lambda; the empty string from ApplyAction means
  // it was carried out.
  const auto act = [this](const std::string &line) {
    std::string error;
    const auto action = parseUserAction(line, error);
    ASSERT_TRUE(action) << error;
    EXPECT_EQ(ApplyAction(treeView->m_hWnd, *action), "") << line;
  };
  // Actions find an item by the text it shows, not by the test's label.
  const auto quoted = [this](const char *label) { return "\"" + node(label).text.str() + "\""; };
  act("choose 1663 " + quoted("OPEN Dir"));
  EXPECT_EQ(takeCommands(), std::vector<UINT>{32839});
  // The program's selections after a click still give no command.
  treeView->revealItem(item("DISPLAY Text"), TVE_EXPAND);
  EXPECT_EQ(takeCommands(), std::vector<UINT>{});
  act("collapse 1663 " + quoted("REPEAT Files"));
  EXPECT_EQ(takeCommands(), std::vector<UINT>{32839});
  // A double-click changes the command and leaves the item as it was.
  act("double-click 1663 " + quoted("REPEAT Files"));
  EXPECT_EQ(takeCommands(), (std::vector<UINT>{32839, 32010}));
  // A tree control toggles an item on a double-click by default. The REPEAT was collapsed before,
  // so it must still be collapsed.
  EXPECT_FALSE(treeView->isExpanded(item("REPEAT Files")));
}

TEST_F(SectionViews, TheContextMenuOffersTheCommandsOfAnItemOrOfTheTemplate) {
  makeFolderTemplate();
  buildTree(kFolderLabels);
  // Clears the menus recorded earlier, so the count of two below covers this test alone.
  ResetMenus();
  // Answers for the two menus in the order they open: 32011 in the first, 32000 in the second.
  script("menu 32011\nmenu 32000\n");
  RECT origin;
  tree().GetWindowRect(&origin);
  RECT label;
  tree().GetItemRect(item("DISPLAY Name"), &label, true);
  // The context menu message carries screen coordinates, while the item's rectangle is relative to
  // the tree, so the window's origin is added.
  const POINT onItem{origin.left + (label.left + label.right) / 2,
                     origin.top + (label.top + label.bottom) / 2};
  treeView->SendMessage(WM_CONTEXTMENU, tree().m_hWnd, LParamOf(onItem));
  EXPECT_EQ(tree().GetSelectedItem(), item("DISPLAY Name"));
  // Five pixels above the tree's bottom edge there is no item, so the template's menu opens and
  // the selection stays as it was.
  treeView->SendMessage(WM_CONTEXTMENU, tree().m_hWnd,
                        LParamOf({origin.left + 20, origin.bottom - 5}));
  EXPECT_EQ(tree().GetSelectedItem(), item("DISPLAY Name"));
  const std::vector<ShownMenu> shown = ShownMenus();
  ASSERT_EQ(shown.size(), 2U);
  EXPECT_EQ(shown[0].items.front().id, 32001U) << "the frame menu's first pop-up";
  EXPECT_EQ(shown[1].items.front().id, 32000U) << "its third";
  EXPECT_EQ(shown[0].owner, frame->m_hWnd);
  // The right-click selected DISPLAY Name, but no 32839 comes with it, unlike a selection by a
  // left click.
  EXPECT_EQ(takeCommands(), (std::vector<UINT>{32011, 32000}));
}

TEST_F(SectionViews, EachViewFitsItsControlToItsSize) {
  makeFolderTemplate();
  buildTree(kFolderLabels);
  treeView->MoveWindow(0, 0, 300, 200);
  RECT placed = GetWindowPlacement(tree().m_hWnd);
  // A margin of five on every side: 300 by 200 leaves 5 to 295 across and 5 to 195 down.
  EXPECT_EQ(placed, (RECT{5, 5, 295, 195}));
  treeView->MoveWindow(0, 0, 8, 200);
  // A width of 8 less both margins would be -2, so the control keeps its last placement.
  EXPECT_EQ(GetWindowPlacement(tree().m_hWnd), placed) << "too narrow to fit";
}

} // namespace
} // namespace kivo_test
