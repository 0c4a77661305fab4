// The Section Wizard's template tree over real templates, driven with the mouse: which drops
// the structure of a template allows, the drop line and cursor, the marks of commands in error,
// the command that defines the source at the selection, and scrolling while dragging.
#include "host/ui/control_classes.h"
#include "host/ui/virtual_clock.h"
#include "host/ui/user.h"
#include "kivo/wizards/section_view_fixture.h"

namespace kivo_test {
namespace {

using namespace host::ui;

class TemplateTree : public SectionViewTest {
protected:
  // The folder template with a second OPEN behind the first and an OPEN first in the REPEAT:
  // two OPENs, a REPEAT of the first's files holding an OPEN, a DISPLAY and a LIMIT, and a
  // DISPLAY behind the REPEAT, whose source is not defined there.
  void makeRulesTemplate() {
    // The positions found below come from the document as it stands here, before the two extra
    // OPENs are put in.
    makeFolderTemplate("Rules.docx");
    const std::unique_ptr<KivoSectionMarkerList> markers = readMarkers();
    int open = -1;
    int name = -1;
    // An empty marker ends the list. Each OPEN overwrites the position kept, so the last one
    // counts, while the test on name keeps the first DISPLAY.
    for (markers->reset(); !markers->current().isEmpty(); markers->next()) {
      const KivoMarker &marker = markers->current();
      if (marker.isOpen())
        open = marker.getPosition();
      else if (marker.isDisplay() && name < 0)
        name = marker.getPosition();
    }
    // The later position is used first. Marking behind the OPEN before this could shift the text,
    // and the position read for the DISPLAY would then point to the wrong place.
    markAt(name, "OPEN", dirOpen("Inner"));
    markAt(open + 1, "OPEN", dirOpen("Other"));
    buildTree(kRulesLabels);
  }
  // Nine labels in document order for a tree of seven items: /LIMIT and /REPEAT close a level and
  // get no item of their own. The tests find items and nodes by these labels, so no two of them
  // may be alike.
  static inline const std::vector<std::string> kRulesLabels{
      "OPEN Dir",  "OPEN Other", "REPEAT Files", "OPEN Inner",  "DISPLAY Name",
      "LIMIT All", "/LIMIT",     "/REPEAT",      "DISPLAY Text"};
  // Two blanks of indent stand for one level, and an exclamation mark at the end for an item
  // marked in error.
  static inline const Lines kRulesShape{"OPEN Dir",        "OPEN Other",     "REPEAT Files",
                                        "  OPEN Inner",    "  DISPLAY Name", "  LIMIT All",
                                        "DISPLAY Text !"};
};

// Each row drags one item next to a target and checks three stages: what the person sees during
// the drag, what is sent at its end, and what the tree and its nodes hold afterwards. A refused
// drop must leave the tree as it was, an allowed one must leave the nodes tied to the new items.
TEST_F(TemplateTree, DropsKeepTheTemplatesStructure) {
  makeRulesTemplate();
  ASSERT_EQ(shape(), kRulesShape);
  const auto arrow = host::win32::LoadCursor(0, host::win32::IDC_ARROW);
  const auto noEntry = host::win32::LoadCursor(0, host::win32::IDC_NO);
  // The flag above picks the side of the target: true drops before it, false behind it.
  struct Case {
    const char *what;
    const char *dragged;
    const char *target;
    bool above;
    bool allowed;
  };
  // Drops that would change nothing are refused like those that break the structure. The last two
  // rows differ only in the source: REPEAT Files reads from Dir, so it may not stand above OPEN
  // Dir, but above OPEN Other it still has OPEN Dir before it.
  const Case cases[] = {
      {"onto itself", "DISPLAY Name", "DISPLAY Name", false, false},
      {"below its previous sibling", "LIMIT All", "DISPLAY Name", false, false},
      {"above its next sibling", "DISPLAY Name", "LIMIT All", true, false},
      {"a DISPLAY into another container", "DISPLAY Text", "DISPLAY Name", false, false},
      {"a LIMIT above a sibling", "LIMIT All", "OPEN Inner", true, true},
      {"a top-level DISPLAY below a sibling", "DISPLAY Text", "OPEN Dir", false, true},
      {"an OPEN from a REPEAT above the first top item", "OPEN Inner", "OPEN Dir", true, true},
      {"an OPEN above an OPEN of another level", "OPEN Inner", "OPEN Other", true, true},
      {"the first OPEN of a REPEAT below a following DISPLAY", "OPEN Inner", "DISPLAY Name",
       false, false},
      {"the first OPEN of a level above a top-level DISPLAY", "OPEN Inner", "DISPLAY Text", true,
       false},
      {"a REPEAT above the top-level OPEN of its source", "REPEAT Files", "OPEN Dir", true,
       false},
      {"a REPEAT above a top-level OPEN of another source", "REPEAT Files", "OPEN Other", true,
       true},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(row.what);
    // An allowed drop changes the order, so every row starts from a fresh tree; otherwise its
    // targets would depend on the rows before.
    buildTree(kRulesLabels);
    // Empties the commands collected so far, so that the check after the drag sees only what the
    // drag itself sent: 32839 in every row, and 4007 behind it only when the drop was allowed.
    takeCommands();
    // Read before the drag and compared after it, so the target must keep its item while the
    // dragged one moves.
    const HTREEITEM target = item(row.target);
    const DragSeen seen = drag(row.dragged, row.target, row.above);
    EXPECT_EQ(seen.cursor, row.allowed ? arrow : noEntry);
    EXPECT_EQ(seen.lineItem, row.allowed ? target : 0);
    if (row.allowed) {
      // The line hangs on the target's text, not on the whole row. With a text from 40 to 56 it
      // starts at 38 for a drop above and at 56 for a drop below, in both cases 5 to the left of
      // the text.
      const RECT &text = seen.targetText;
      EXPECT_EQ(seen.dropLine.top, row.above ? text.top - 2 : text.bottom);
      EXPECT_EQ(seen.dropLine.left, text.left - 5);
      EXPECT_EQ(seen.dropLine.height(), KivoDragTreeCtrl::kDropLineWidth);
    }
    // Holds for refused drops too: a drag that kept the capture would go on taking the mouse
    // messages of other windows.
    EXPECT_FALSE(tree().isDragging());
    EXPECT_EQ(GetCapture(), 0u);
    // The press chose the dragged item; what the drag selects on its way tells nobody.
    EXPECT_EQ(takeCommands(),
              (row.allowed ? std::vector<UINT>{32839, 4007} : std::vector<UINT>{32839}));
    if (!row.allowed) {
      EXPECT_EQ(shape(), kRulesShape);
      continue;
    }
    // The moved item stands next to its target, and every node knows its item.
    const HTREEITEM moved = item(row.dragged);
    // A drop above makes the target the next sibling of the moved item, a drop below makes it the
    // previous one. Either way both end up under the same parent.
    EXPECT_EQ(row.above ? tree().GetNextSiblingItem(moved) : tree().GetPrevSiblingItem(moved),
              target);
    EXPECT_EQ(tree().GetSelectedItem(), moved);
    expectNodesKnowTheirItems();
    KivoCommandNode movedCopy;
    KivoCommandNode targetCopy;
    // Starts at -1, which is neither of the two answers, so that a value left unset cannot pass
    // for 0 (above) or 1 (below).
    int below = -1;
    ASSERT_TRUE(treeView->getDrop(movedCopy, targetCopy, below));
    // getDrop fills copies, whose own addresses say nothing; the marker they point to tells which
    // command was meant. The copy of the moved node must already carry the item it has after the
    // drop.
    EXPECT_EQ(movedCopy.marker, node(row.dragged).marker);
    EXPECT_EQ(static_cast<HTREEITEM>(movedCopy.treeItem), moved);
    EXPECT_EQ(targetCopy.marker, node(row.target).marker);
    EXPECT_EQ(below, row.above ? 0 : 1);
  }
}

// REPEAT Files still stands behind OPEN Dir after the move, so its source stays defined and
// neither it nor its children get a mark.
TEST_F(TemplateTree, AMovedContainerTakesItsSubtreeAndItsNodesFollow) {
  makeRulesTemplate();
  drag("REPEAT Files", "OPEN Other", true);
  EXPECT_EQ(shape(), (Lines{"OPEN Dir", "REPEAT Files", "  OPEN Inner", "  DISPLAY Name",
                            "  LIMIT All", "OPEN Other", "DISPLAY Text !"}));
  EXPECT_TRUE(treeView->isExpanded(item("REPEAT Files"))) << "the copy opens as the original";
  expectNodesKnowTheirItems();

  // A person's scripted drag drops below the target.
  std::string error;
  // The script names items by the text on show, not by the labels of this test, so the texts are
  // taken from the nodes.
  const auto action = parseUserAction("drag 1663 \"" + node("DISPLAY Text").text.str() + "\" \"" +
                                          node("OPEN Dir").text.str() + "\"",
                                      error);
  ASSERT_TRUE(action) << error;
  // An empty answer means that the action was carried out; any other text is the reason it was
  // not.
  ASSERT_EQ(ApplyAction(treeView->m_hWnd, *action), "");
  EXPECT_EQ(shape(), (Lines{"OPEN Dir", "DISPLAY Text !", "REPEAT Files", "  OPEN Inner",
                            "  DISPLAY Name", "  LIMIT All", "OPEN Other"}));
}

TEST_F(TemplateTree, CommandsWhoseSourceIsNotDefinedWhereTheyStandAreMarked) {
  makeFolderTemplate();
  buildTree({"OPEN Dir", "REPEAT Files", "DISPLAY Name", "LIMIT All", "/LIMIT", "/REPEAT",
             "DISPLAY Text"});
  EXPECT_EQ(shape(), (Lines{"OPEN Dir", "REPEAT Files", "  DISPLAY Name", "  LIMIT All",
                            "DISPLAY Text !"}));
  int image = -1;
  int selected = -1;
  tree().GetItemImage(item("DISPLAY Text"), image, selected);
  // An error image is the plain image plus a fixed offset. The DISPLAY has plain image 0 and shows
  // the offset itself, while the valid REPEAT keeps its plain 2.
  EXPECT_EQ(image, 0 + KivoTemplateTreeCtrl::kErrorImageOffset);
  tree().GetItemImage(item("REPEAT Files"), image, selected);
  EXPECT_EQ(image, 2);
  // One valid item is enough for false; here only DISPLAY Text is marked.
  EXPECT_FALSE(tree().allItemsInError());

  // A DISPLAY of a source that only an OPEN below defines; dragged above it, the DISPLAY is
  // valid at the next pass.
  makeTemplate("Below.docx", {{"DISPLAY", "F:Dir:FileSys:Directory::SimpleName:SAAA:"},
                              {nullptr, "NAME"},
                              {"ENDDISP", "F:Dir:FileSys:Directory::SimpleName:SAAA:"},
                              {nullptr, "\r"},
                              {"OPEN", dirOpen("Dir")},
                              {nullptr, "\r"},
                              {"OPEN", "C:Bad:NoSuchDomain:Directory:"}});
  // OPEN Bad names a domain that does not exist, so unlike the DISPLAY it stays marked wherever
  // the others are moved.
  buildTree({"DISPLAY Dir", "OPEN Dir", "OPEN Bad"});
  EXPECT_EQ(shape(), (Lines{"DISPLAY Dir !", "OPEN Dir", "OPEN Bad !"}));
  drag("OPEN Dir", "DISPLAY Dir", true);
  tree().validateAll();
  EXPECT_EQ(shape(), (Lines{"OPEN Dir", "DISPLAY Dir", "OPEN Bad !"}));

  // The alternatives of a REPEAT: an OMIT holding the REPEAT it limits, an OTHERWISE behind it,
  // and an OTHERWISE of a source nothing before it defines.
  const std::string omit = "S:Omit_Files:FileSys:File:Files:FileSys:File:..OMIT";
  const std::string otherwise = "S:Otherwise_Files:FileSys:File:Files:FileSys:File:..OTHERWISE";
  const std::string stray = "S:Otherwise_Sub:FileSys:File:Sub:FileSys:File:..OTHERWISE";
  makeTemplate("Alternatives.docx", {{"OPEN", dirOpen("Dir")},
                                     {nullptr, "\r"},
                                     {"LIMIT", omit},
                                     {"MASTER", kFilesMaster},
                                     {"REPEAT", kFiles},
                                     {"DISPLAY", kFileName},
                                     {nullptr, "NAME"},
                                     {"ENDDISP", kFileName},
                                     {"ENDREP", kFiles},
                                     {"ENDMAST", kFilesMaster},
                                     {"ENDLIM", omit},
                                     {"LIMIT", otherwise},
                                     {nullptr, "none"},
                                     {"ENDLIM", otherwise},
                                     {"LIMIT", stray},
                                     {nullptr, "stray"},
                                     {"ENDLIM", stray}});
  // OTHERWISE Files counts as valid although REPEAT Files stands a level deeper, inside the OMIT
  // before it. Only the OTHERWISE of Sub, which no command here defines, is marked.
  buildTree({"OPEN Dir", "OMIT Files", "REPEAT Files", "DISPLAY Name", "/REPEAT", "/OMIT",
             "OTHERWISE Files", "/OTHERWISE", "OTHERWISE Sub", "/OTHERWISE Sub"});
  EXPECT_EQ(shape(), (Lines{"OPEN Dir", "OMIT Files", "  REPEAT Files", "    DISPLAY Name",
                            "OTHERWISE Files", "OTHERWISE Sub !"}));

  // Nothing valid is left in an empty tree.
  treeView->clearTree();
  EXPECT_TRUE(tree().allItemsInError());
  EXPECT_EQ(tree().findSourceItem(), nullptr);
}

TEST_F(TemplateTree, TheSourceAtTheSelectionAndTheNamesOfCommands) {
  makeFolderTemplate();
  buildTree({"OPEN Dir", "REPEAT Files", "DISPLAY Name", "LIMIT All", "/LIMIT", "/REPEAT",
             "DISPLAY Text"});
  struct Case {
    const char *selected;
    const char *source;
  };
  // The place of the selection decides, not the source the command itself uses: LIMIT All uses
  // Dir, yet inside the REPEAT the answer is REPEAT Files. An OPEN answers with itself, whereas a
  // REPEAT answers with the OPEN before it.
  const Case cases[] = {{"DISPLAY Name", "REPEAT Files"},
                        {"LIMIT All", "REPEAT Files"},
                        {"OPEN Dir", "OPEN Dir"},
                        {"DISPLAY Text", "OPEN Dir"},
                        {"REPEAT Files", "OPEN Dir"}};
  for (const Case &row : cases) {
    SCOPED_TRACE(row.selected);
    tree().SelectItem(item(row.selected));
    EXPECT_EQ(tree().findSourceItem(), &node(row.source));
  }
  tree().SelectItem(0);
  EXPECT_EQ(tree().findSourceItem(), nullptr);

  struct Names {
    const char *label;
    const char *used;
    const char *defined;
  };
  // An empty name is a valid answer and still returns true: an OPEN uses no source, and a DISPLAY
  // defines none.
  const Names names[] = {{"OPEN Dir", "", "Dir"},
                         {"REPEAT Files", "Dir", "Files"},
                         {"DISPLAY Name", "Files", ""},
                         {"LIMIT All", "Dir", "All"}};
  for (const Names &row : names) {
    KivoString used;
    KivoString defined;
    EXPECT_TRUE(KivoTemplateTreeCtrl::usedSourceName(node(row.label), used));
    EXPECT_TRUE(KivoTemplateTreeCtrl::definedSourceName(node(row.label), defined));
    EXPECT_EQ(used, row.used) << row.label;
    EXPECT_EQ(defined, row.defined) << row.label;
  }
  KivoMarker broken("C:Bad:NoSuchDomain:Directory:");
  KivoCommandNode undecoded;
  undecoded.marker = &broken;
  // Filled beforehand to show that a marker that does not decode empties the name as well as
  // returning false, so no old name is left for a caller to use.
  KivoString name("kept?");
  EXPECT_FALSE(KivoTemplateTreeCtrl::definedSourceName(undecoded, name));
  EXPECT_EQ(name, "");
}

TEST_F(TemplateTree, ADragScrollsWhileTheCursorIsAboveOrBelowTheTree) {
  // Timers run on this clock, so scrolling happens only when the test moves the time on, and each
  // step can be checked without waiting.
  auto clock = std::make_shared<VirtualClock>();
  SetTimerClock(clock);
  makeRulesTemplate();
  // Three rows on show out of seven.
  tree().MoveWindow(5, 5, 300, 3 * ROW_HEIGHT);
  // Rows three to five are now on show: REPEAT Files, OPEN Inner and DISPLAY Name. That leaves two
  // rows above to scroll to.
  tree().SelectSetFirstVisible(item("REPEAT Files"));
  const auto rowOf = [this](const std::string &label) {
    RECT row;
    tree().GetItemRect(item(label), &row, true);
    return POINT{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
  };
  const POINT start = rowOf("OPEN Inner");
  mouse(WM_LBUTTONDOWN, MK_LBUTTON, start);
  // The press alone starts no drag; the mouse has to move by the drag distance first.
  mouse(WM_MOUSEMOVE, MK_LBUTTON, {start.x + DRAG_DISTANCE, start.y});
  ASSERT_TRUE(tree().isDragging());
  // One scroll period passes, then the waiting messages are handled. Without the pump the timer's
  // message would stay in the queue and nothing would scroll.
  const auto tick = [&clock] {
    clock->advance(KivoDragTreeCtrl::kScrollPeriod);
    PumpMessages();
  };

  // Above the tree each tick scrolls up by one row and selects the new first row, so the top goes
  // from REPEAT Files to OPEN Other and then to OPEN Dir.
  mouse(WM_MOUSEMOVE, MK_LBUTTON, {start.x, -20});
  tick();
  EXPECT_EQ(tree().GetFirstVisibleItem(), item("OPEN Other"));
  EXPECT_EQ(tree().GetSelectedItem(), item("OPEN Other"));
  tick();
  EXPECT_EQ(tree().GetFirstVisibleItem(), item("OPEN Dir"));

  // The same below the last row: one tick moves the top from OPEN Dir to OPEN Other. The rows on
  // show are then OPEN Other, REPEAT Files and OPEN Inner, and the selection goes to the last of
  // them.
  mouse(WM_MOUSEMOVE, MK_LBUTTON, {start.x, 3 * ROW_HEIGHT + 20});
  tick();
  EXPECT_EQ(tree().GetFirstVisibleItem(), item("OPEN Other"));
  EXPECT_EQ(tree().GetSelectedItem(), item("OPEN Inner")) << "the last row on show";

  // Back inside the tree nothing scrolls.
  mouse(WM_MOUSEMOVE, MK_LBUTTON, {start.x, ROW_HEIGHT + 4});
  tick();
  tick();
  EXPECT_EQ(tree().GetFirstVisibleItem(), item("OPEN Other"));

  mouse(WM_LBUTTONUP, 0, {start.x, ROW_HEIGHT + 4});
  EXPECT_FALSE(tree().isDragging());
  tick();
  EXPECT_EQ(tree().GetFirstVisibleItem(), item("OPEN Other")) << "the timer stopped";
}

TEST_F(TemplateTree, ExpandingAllOpensEveryContainerAndTheNodesFollow) {
  makeFolderTemplate();
  buildTree({"OPEN Dir", "REPEAT Files", "DISPLAY Name", "LIMIT All", "/LIMIT", "/REPEAT",
             "DISPLAY Text"},
            false);
  // Both the control and the nodes have to change. The validity pass opens containers by the flag
  // in the node, so a flag left at 1 after collapsing would open the REPEAT again at the next
  // pass.
  tree().expandAll(TVE_EXPAND);
  EXPECT_TRUE(treeView->isExpanded(item("REPEAT Files")));
  EXPECT_EQ(node("REPEAT Files").expanded, 1);
  tree().expandAll(TVE_COLLAPSE);
  EXPECT_FALSE(treeView->isExpanded(item("REPEAT Files")));
  EXPECT_EQ(node("REPEAT Files").expanded, 0) << "also for a container opened before";
  // The validity pass opens what the nodes say is open.
  node("REPEAT Files").expanded = 1;
  tree().validateAll();
  EXPECT_TRUE(treeView->isExpanded(item("REPEAT Files")));
}

} // namespace
} // namespace kivo_test
