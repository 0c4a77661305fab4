// The schema tree through a small dialog of the schema-tree dialog base, filled lazily from the
// file-system domain's schema: sources at the root, unary relationships as branches filled on
// their first expansion, attributes as leaves.
#include "host/ui/window_system.h"
#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/edit/edit_fixture.h"
#include "kivo/edit/kivo_dialog.h"
#include "kivo/edit/schema_tree_ctrl.h"
#include "kivo/edit/schema_tree_dialog.h"
#include "kivo/foundation/string_arrays.h"

#include <map>

namespace kivo_test {
namespace {

using namespace host::ui;

// The dialog's condition rows are kept in memory; its two operand trees are real schema trees,
// filled from the file-system domain whenever they ask.
class SchemaTreeTestDialog : public KivoSchemaTreeDialog {
public:
  // Reuses the template of KivoSectionOptionDialog. The two operand trees are members that
  // initConditionGrid() creates as windows later, so constructing the dialog makes no tree.
  SchemaTreeTestDialog() : KivoSchemaTreeDialog(KivoSectionOptionDialog::kTemplateId, nullptr) {}

  // One condition as putCondition() received it, without that method's last, unnamed argument,
  // which is dropped.
  struct Row {
    KivoString left, comparison, right;
    bool prompted = false;
  };

  // The order matters: initConditionGrid() has to create the trees and set initialised_ before the
  // roots go in, because insert() returns 0 and adds nothing until then.
  bool OnInitDialog() override {
    KivoSchemaTreeDialog::OnInitDialog();
    initConditionGrid();
    // The sources open at the edited position: a file and a folder.
    sources_ = {{"Files", "File"}, {"Dir", "Directory"}};
    // The map yields its names sorted, so "Dir" is inserted before "Files" although it is listed
    // second; FindItemLooksAtTheWholeLevelAndNothingInAnEmptyTree expects the roots in that order.
    // Both trees get the same roots, still without children.
    for (const auto &[name, className] : sources_) {
      insertLeftBranch(0, name);
      insertRightBranch(0, name);
    }
    return true;
  }

  void initConditionGrid() override {
    selectCombination("AND");
    // The pairs hold pointers, so the loop creates the members themselves and not copies. Each
    // tree gets its own control id, by which treeOf() later tells whose notification arrived.
    for (auto [tree, id] : {std::pair{&left_, kLeftTreeId}, std::pair{&right_, kRightTreeId}}) {
      tree->CreateEx(WS_EX_CLIENTEDGE, WC_TREEVIEW, "",
                     WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                     RECT{12, 12, 212, 412}, this, static_cast<UINT>(id));
    }
    // Set only after both trees are created. Until then inserting returns 0, clearing and
    // selecting do nothing, and the path getters return false.
    initialised_ = true;
  }
  void resetConditionGrid() override { rows_.clear(); }
  void clearConditionGrid() override { rows_.clear(); }
  void layoutConditionGrid() override {}
  void selectCondition(int row) override { current_ = row; }
  // Returns the row it was asked for, or -1 for a row out of range, in which case the four output
  // arguments keep their old values.
  int getCondition(int row, KivoString &left, KivoString &comparison, KivoString &right,
                   bool &prompted) override {
    if (row < 0 || row >= static_cast<int>(rows_.size()))
      return -1;
    // Row 0 is the last element of rows_: with two rows kept, row 0 reads index 2 - 1 - 0 = 1 and
    // row 1 reads index 0.
    const Row &kept = rows_[rows_.size() - 1 - static_cast<std::size_t>(row)];
    left = kept.left;
    comparison = kept.comparison;
    right = kept.right;
    prompted = kept.prompted;
    return row;
  }
  // Inserts before the given position, counted from the front of rows_, and overwrites no row:
  // putting twice at 0 leaves the second condition in front of the first.
  void putCondition(int row, const KivoString &left, const KivoString &comparison,
                    const KivoString &right, bool prompted, int) override {
    // Clamps the position to 0..size: with two rows, -3 becomes 0 and 9 becomes 2, which appends.
    // The negative case must be caught before the cast, which would turn it into a huge unsigned
    // number.
    const auto at = std::min<std::size_t>(static_cast<std::size_t>(std::max(row, 0)), rows_.size());
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at),
                 {left, comparison, right, prompted});
  }
  // Reads current_ as an index from the front of rows_, while getCondition() counts from the back,
  // so the same number can mean different rows in the two. False while no row is selected or the
  // selected one no longer exists.
  bool isOperatorIs() override {
    return current_ >= 0 && current_ < static_cast<int>(rows_.size()) &&
           rows_[static_cast<std::size_t>(current_)].comparison == "IS";
  }
  // Only the exact texts "AND" and "OR" are taken; any other returns false and leaves the former
  // combination in place.
  bool selectCombination(const KivoString &text) override {
    if (text != "AND" && text != "OR")
      return false;
    combination_ = text;
    return true;
  }
  KivoString getCombination() override { return combination_; }

  void clearLeftTree() override { clear(left_); }
  HTREEITEM insertLeftBranch(HTREEITEM parent, const KivoString &text) override {
    return insert(left_, parent, text, true);
  }
  HTREEITEM insertLeftLeaf(HTREEITEM parent, const KivoString &text) override {
    return insert(left_, parent, text, false);
  }
  bool getLeftItemPath(std::vector<KivoString> &path, HTREEITEM item) override {
    return initialised_ && left_.getItemPath(path, item);
  }
  void selectLeftItem(HTREEITEM item) override {
    if (initialised_)
      left_.SelectItem(item);
  }
  // Stores the label in text and returns it as well. There is no initialised_ check here, so call
  // it only after initConditionGrid() has run.
  KivoString getLeftItemText(KivoString &text, HTREEITEM item) override {
    return text = KivoString(left_.GetItemText(item));
  }
  void clearRightTree() override { clear(right_); }
  HTREEITEM insertRightBranch(HTREEITEM parent, const KivoString &text) override {
    return insert(right_, parent, text, true);
  }
  HTREEITEM insertRightLeaf(HTREEITEM parent, const KivoString &text) override {
    return insert(right_, parent, text, false);
  }
  bool getRightItemPath(std::vector<KivoString> &path, HTREEITEM item) override {
    return initialised_ && right_.getItemPath(path, item);
  }
  void selectRightItem(HTREEITEM item) override {
    if (initialised_)
      right_.SelectItem(item);
  }
  KivoString getRightItemText(KivoString &text, HTREEITEM item) override {
    return text = KivoString(right_.GetItemText(item));
  }

  KivoSchemaTreeCtrl &left() { return left_; }
  KivoSchemaTreeCtrl &right() { return right_; }
  // How often each branch (by path text) was filled, and the leaves whose double-click reached
  // the dialog.
  std::map<std::string, int> fills;
  std::vector<std::string> doubleClicked;
  // Path texts of the leaves chosen through a selection notification, in order and with repeats. A
  // leaf chosen by selectPath() does not appear here.
  std::vector<std::string> chosenLeaves;

  // The map is built once, on the first call, on top of the base's map, and is then shared by all
  // instances. Each handler is registered for the id range of both trees and uses the id it
  // receives to find the right one.
  const MessageMap *GetMessageMap() const override {
    static const MessageMap map = MessageMap(KivoSchemaTreeDialog::GetMessageMap())
                                      .notifyRange(TVN_ITEMEXPANDING, kLeftTreeId, kRightTreeId,
                                                   &SchemaTreeTestDialog::onExpanding)
                                      .notifyRange(TVN_SELCHANGED, kLeftTreeId, kRightTreeId,
                                                   &SchemaTreeTestDialog::onSelectionChanged)
                                      .notifyRange(NM_DBLCLK, kLeftTreeId, kRightTreeId,
                                                   &SchemaTreeTestDialog::onDoubleClick);
    return &map;
  }

private:
  // Every id other than the left tree's means the right tree, which relies on the handlers being
  // registered for the range between those two ids only.
  KivoSchemaTreeCtrl &treeOf(UINT id) { return id == kLeftTreeId ? left_ : right_; }

  // Joins the names from the root down to the item with the tree's own separator. The result is
  // the key in fills and the entry in the two leaf lists, so tests compare it with the text from
  // join().
  std::string pathText(KivoSchemaTreeCtrl &tree, HTREEITEM item) {
    std::vector<KivoString> path;
    tree.getItemPath(path, item);
    KivoString text;
    joinStrings(path, text, KivoSchemaTreeCtrl::pathSeparator());
    return text.str();
  }

  // The branch's class, found by walking its path through the schema.
  KivoClass classOf(KivoSchemaTreeCtrl &tree, HTREEITEM item) {
    std::vector<KivoString> path;
    tree.getItemPath(path, item);
    KivoStatus status;
    KivoDomain domain(KivoString("FileSys"), status);
    // The first name of a path is a source, not a class, so it goes through sources_: "Dir" gives
    // class "Directory". at() throws for a root that is not a source, such as one a test inserted
    // by hand.
    KivoClass found = domain.getClass(sources_.at(path.front().str()), status);
    // Starts at 1 because the source name is already used. For {"Dir", "ParentDirectory"} the
    // single step moves from "Directory" to the target class of its "ParentDirectory"
    // relationship. The walk ends at the first failed lookup.
    for (std::size_t step = 1; step < path.size() && status.isOk(); ++step)
      found =
          found.findRelationship(path[step], status, KivoRelationshipList::Unary).getTargetClass();
    // A failed lookup marks the test as failed but does not stop it; the caller still receives
    // whatever class was reached.
    EXPECT_TRUE(status.isOk()) << status.getMessage();
    return found;
  }

  // Fills a branch at the moment it is about to open. The result of 0 lets the expansion go ahead,
  // so the new children are there when the branch opens.
  void onExpanding(UINT id, NMHDR *, LRESULT *result) {
    *result = 0;
    KivoSchemaTreeCtrl &tree = treeOf(id);
    // The tree decides whether a branch still needs filling: it reports 0 for one already filled,
    // and returning then keeps children from being inserted twice.
    const HTREEITEM pending = tree.pendingItem();
    if (pending == 0)
      return;
    ++fills[pathText(tree, pending)];
    const KivoClass found = classOf(tree, pending);
    // Relationships go in before attributes, so a branch's first child is a relationship. The
    // tests rely on this when they take the first child of "Files" or look for the first visible
    // "SimpleName".
    const auto &relationships = found.getUnaryRelationships();
    for (std::uint32_t i = 0; i < relationships.Length(); ++i)
      insert(tree, pending, relationships[i].getAlias(), true);
    const auto &attributes = found.getAttributes();
    for (std::uint32_t i = 0; i < attributes.Length(); ++i)
      insert(tree, pending, attributes[i].getAlias(), false);
  }
  // Choosing a branch also sends this notification, but selectedLeaf() is 0 then and nothing is
  // recorded.
  void onSelectionChanged(UINT id, NMHDR *, LRESULT *) {
    KivoSchemaTreeCtrl &tree = treeOf(id);
    if (tree.selectedLeaf() != 0)
      chosenLeaves.push_back(pathText(tree, tree.selectedLeaf()));
  }
  // Records whatever item is current, without checking that it is a leaf; the tree is expected to
  // keep double-clicks on branches to itself. The result of 1 tells the control to skip its
  // default handling.
  void onDoubleClick(UINT id, NMHDR *, LRESULT *result) {
    KivoSchemaTreeCtrl &tree = treeOf(id);
    doubleClicked.push_back(pathText(tree, tree.currentItem()));
    *result = 1;
  }

  // All four insert methods and the lazy filling come through here. The 0 returned before the
  // trees exist is the same value that stands for the root level when passed as a parent.
  HTREEITEM insert(KivoSchemaTreeCtrl &tree, HTREEITEM parent, const KivoString &text,
                   bool branch) {
    return initialised_ ? tree.insertItem(parent, text, branch) : 0;
  }
  void clear(KivoSchemaTreeCtrl &tree) {
    if (initialised_)
      tree.DeleteAllItems();
  }

  KivoSchemaTreeCtrl left_;
  KivoSchemaTreeCtrl right_;
  bool initialised_ = false;
  // Maps each root's label to the name of the schema class from which its branch is filled.
  std::map<std::string, std::string> sources_;
  std::vector<Row> rows_;
  // Starts at -1 for no selection. It is not adjusted when rows are inserted or cleared, which is
  // why isOperatorIs() checks it against both ends of rows_.
  int current_ = -1;
  KivoString combination_;
};

class SchemaTree : public EditTest {
protected:
  // Each test has to call this first, as the fixture only constructs the dialog. A failed ASSERT
  // leaves just this helper, and the test body still goes on.
  void open() {
    ASSERT_TRUE(dialog_.Create(KivoSectionOptionDialog::kTemplateId, nullptr));
    dialog_.ShowWindow(SW_SHOW);
  }
  KivoSchemaTreeCtrl &tree() { return dialog_.left(); }
  // Builds the expected path text with the tree's own separator, so that the tests do not depend
  // on which one it is.
  static std::string join(const std::vector<std::string> &names) {
    std::vector<KivoString> path(names.begin(), names.end());
    KivoString text;
    joinStrings(path, text, KivoSchemaTreeCtrl::pathSeparator());
    return text.str();
  }
  std::vector<std::string> pathOf(HTREEITEM item) {
    std::vector<KivoString> path;
    EXPECT_TRUE(tree().getItemPath(path, item));
    return {path.begin(), path.end()};
  }
  // Searches from the root level. On success it returns the leaf, otherwise 0, but the branches it
  // opened on the way stay open and filled.
  HTREEITEM select(const std::vector<std::string> &names) {
    return tree().selectPath(std::vector<KivoString>(names.begin(), names.end()), 0);
  }
  bool expanded(HTREEITEM item) { return tree().GetItemState(item, TVIS_EXPANDED) != 0; }

  SchemaTreeTestDialog dialog_;
};

TEST_F(SchemaTree, ItemsCarryTheirDepthImageAndBranchFlag) {
  open();
  const HTREEITEM dir = tree().findItem(0, "Dir");
  // Selecting the leaf also fills "Dir" and the relationship below it, without which neither the
  // leaf nor its parent item would exist yet.
  const HTREEITEM name = select({"Dir", "ParentDirectory", "SimpleName"});
  ASSERT_NE(name, 0U);
  const HTREEITEM relationship = tree().GetParentItem(name);
  struct Case {
    HTREEITEM item;
    LPARAM depth;
    int image;
    bool branch;
  };
  for (const Case &c : {Case{dir, 0, KivoSchemaTreeCtrl::kRootBranchImage, true},
                        Case{relationship, 1, KivoSchemaTreeCtrl::kBranchImage, true},
                        Case{name, 2, KivoSchemaTreeCtrl::kLeafImage, false}}) {
    int image = -1;
    int selected = -1;
    ASSERT_TRUE(tree().GetItemImage(c.item, image, selected));
    EXPECT_EQ(tree().GetItemData(c.item), c.depth) << tree().GetItemText(c.item);
    EXPECT_EQ(image, c.image) << tree().GetItemText(c.item);
    EXPECT_EQ(selected, c.image);
    EXPECT_EQ(tree().isBranch(c.item), c.branch);
  }
  EXPECT_EQ(tree().rootItemOf(name), dir);
  EXPECT_EQ(tree().rootItemOf(dir), dir);
}

TEST_F(SchemaTree, BranchesAreFilledOnTheirFirstExpansionOnly) {
  open();
  EXPECT_TRUE(dialog_.fills.empty()) << "nothing is filled before it is opened";
  const HTREEITEM files = tree().findItem(0, "Files");
  EXPECT_EQ(tree().GetChildItem(files), 0U);
  tree().Expand(files, TVE_EXPAND);
  EXPECT_EQ(dialog_.fills, (std::map<std::string, int>{{"Files", 1}}));
  // The pending item outlives the filling: it still names "Files" here and becomes 0 only when the
  // filled branch is expanded again.
  EXPECT_EQ(tree().pendingItem(), files);
  const HTREEITEM relationship = tree().GetChildItem(files);
  EXPECT_EQ(tree().GetItemText(relationship), "ParentDirectory");
  EXPECT_NE(tree().findChildItem(files, "Text"), 0U);
  EXPECT_EQ(tree().findChildItem(files, "text"), 0U) << "names compare exactly";

  tree().Expand(files, TVE_COLLAPSE);
  // A person's expansion always notifies; the filled branch is not pending again.
  script("expand 1682 \"Files\"\nescape");
  RunModalLoop(dialog_.m_hWnd);
  EXPECT_EQ(tree().pendingItem(), 0U);
  EXPECT_EQ(dialog_.fills, (std::map<std::string, int>{{"Files", 1}}));
}

TEST_F(SchemaTree, SelectPathFillsEachBranchOnTheWayAndChoosesTheLeaf) {
  open();
  // Every folder has a parent folder: the schema is endless and only lazy filling can show it.
  std::vector<std::string> names{"Dir"};
  for (int level = 0; level < 298; ++level)
    names.push_back("ParentDirectory");
  names.push_back("FullName");
  // One source, 298 relationships and one attribute make 300 names. The 299 before the attribute
  // are branches, each with a path of its own, hence the 299 entries expected in fills.
  ASSERT_EQ(names.size(), 300U);
  const HTREEITEM leaf = select(names);
  ASSERT_NE(leaf, 0U);
  EXPECT_EQ(pathOf(leaf), names);
  EXPECT_EQ(dialog_.fills.size(), 299U);
  EXPECT_EQ(tree().selectedLeaf(), leaf);
  KivoString chosen;
  tree().getSelectedPath(chosen);
  EXPECT_EQ(chosen.str(), join(names));
  EXPECT_TRUE(dialog_.chosenLeaves.empty()) << "the dialog is not told of a chosen path";
  EXPECT_NE(tree().GetSelectedItem(), leaf) << "the caret stays where the user left it";

  EXPECT_TRUE(tree().selectPathText(KivoString(join({"Files", "ParentDirectory", "SimpleName"}))));
  // count() on a map only shows that "Files" was filled at all; how often is the value stored
  // under that key.
  EXPECT_EQ(dialog_.fills.count("Files"), 1U);
}

TEST_F(SchemaTree, SelectPathFindsOnlyLeaves) {
  open();
  // The path exists but ends at a branch, so the result is 0 even though every branch on it, the
  // last included, has been opened.
  EXPECT_EQ(select({"Dir", "ParentDirectory"}), 0U);
  EXPECT_TRUE(expanded(tree().findItem(0, "Dir")));
  EXPECT_TRUE(expanded(tree().findChildItem(tree().findItem(0, "Dir"), "ParentDirectory")))
      << "a path ending at a relationship leaves it open";
  EXPECT_EQ(select({"Dir", "SimpleName", "Text"}), 0U) << "nothing lies below a leaf";
  EXPECT_EQ(select({"Dir", "Missing"}), 0U);
  EXPECT_EQ(select({"Nowhere", "SimpleName"}), 0U);
  EXPECT_EQ(select({}), 0U);
  // The old text shows that getSelectedPath() empties its argument when no leaf is selected, as
  // after all the searches above.
  KivoString chosen("stale");
  tree().getSelectedPath(chosen);
  EXPECT_EQ(chosen.str(), "");
}

TEST_F(SchemaTree, FindItemLooksAtTheWholeLevelAndNothingInAnEmptyTree) {
  open();
  const HTREEITEM files = tree().findItem(0, "Files");
  const HTREEITEM dir = tree().findItem(0, "Dir");
  ASSERT_NE(files, 0U);
  EXPECT_EQ(tree().GetNextSiblingItem(dir), files);
  // The first argument only picks the level to search, through any item on it; 0 picks the roots.
  EXPECT_EQ(tree().findItem(files, "Dir"), dir) << "an item before the start is found too";
  EXPECT_EQ(tree().findItem(files, "Files"), files);
  EXPECT_EQ(tree().findItem(0, "dir"), 0U);
  EXPECT_EQ(pathOf(files), std::vector<std::string>{"Files"});
  std::vector<KivoString> none;
  EXPECT_FALSE(tree().getItemPath(none, 0));

  dialog_.clearLeftTree();
  EXPECT_EQ(tree().findItem(0, "Files"), 0U);
  EXPECT_EQ(tree().selectPathText("Files"), false);
}

TEST_F(SchemaTree, ANameHoldingTheSeparatorReadsAsTwoNames) {
  open();
  const KivoString odd(join({"Odd", "Name"}));
  // A single root item, yet its path comes back as two names: a label that holds the separator
  // cannot be told from a path of two levels.
  const HTREEITEM item = tree().insertItem(0, odd, false);
  EXPECT_EQ(pathOf(item), (std::vector<std::string>{"Odd", "Name"}));
}

TEST_F(SchemaTree, ExpandingABranchClosesTheOpenBranchesBesideIt) {
  open();
  ASSERT_NE(select({"Dir", "ParentDirectory", "ParentDirectory", "SimpleName"}), 0U);
  const HTREEITEM dir = tree().findItem(0, "Dir");
  const HTREEITEM parent = tree().findChildItem(dir, "ParentDirectory");
  const HTREEITEM grandParent = tree().findChildItem(parent, "ParentDirectory");
  // Makes sure the deepest branch really is open; otherwise the checks that it was closed would
  // pass without proving anything.
  ASSERT_TRUE(expanded(grandParent));
  script("expand 1682 \"Files\"\nescape");
  RunModalLoop(dialog_.m_hWnd);
  EXPECT_TRUE(expanded(tree().findItem(0, "Files")));
  for (HTREEITEM item : {dir, parent, grandParent})
    EXPECT_FALSE(expanded(item)) << tree().GetItemText(item) << " below it closes too";

  tree().collapseAll();
  EXPECT_FALSE(expanded(tree().findItem(0, "Files")));
}

TEST_F(SchemaTree, OnlyALeafDoubleClickReachesTheDialog) {
  open();
  // The relationship's double-click has to open and fill it, because only then does its
  // "SimpleName" stand above that of "Dir" itself: relationships, with their children, come before
  // attributes.
  script("expand 1682 \"Dir\"\n"
         "double-click 1682 \"ParentDirectory\"\n"
         "double-click 1682 \"SimpleName\"\n"
         "escape");
  RunModalLoop(dialog_.m_hWnd);
  // The first attribute shown of that name is the parent folder's.
  const std::string leaf = join({"Dir", "ParentDirectory", "SimpleName"});
  EXPECT_EQ(dialog_.doubleClicked, std::vector<std::string>{leaf});
  EXPECT_TRUE(expanded(tree().findChildItem(tree().findItem(0, "Dir"), "ParentDirectory")))
      << "the relationship's double-click opened it";
  // The relationship was selected on the way too, but only leaves are recorded, so a single entry
  // remains.
  EXPECT_EQ(dialog_.chosenLeaves, std::vector<std::string>{leaf});
  KivoString chosen;
  tree().getSelectedPath(chosen);
  EXPECT_EQ(chosen.str(), leaf);
}

TEST_F(SchemaTree, ChoosingABranchLeavesNoPath) {
  open();
  script("choose 1682 \"Dir\"\nescape");
  RunModalLoop(dialog_.m_hWnd);
  // The tree tracks the two apart: the branch is the current item while no leaf counts as
  // selected.
  EXPECT_EQ(tree().currentItem(), tree().findItem(0, "Dir"));
  EXPECT_EQ(tree().selectedLeaf(), 0U);
  KivoString chosen("stale");
  tree().getSelectedPath(chosen);
  EXPECT_EQ(chosen.str(), "");
}

TEST_F(SchemaTree, DeletedItemsAreForgotten) {
  open();
  // Opens "Files" and selects a leaf first, so the tree holds items that the clearing must make it
  // forget.
  ASSERT_NE(select({"Files", "Text"}), 0U);
  dialog_.clearLeftTree();
  EXPECT_EQ(tree().selectedLeaf(), 0U);
  EXPECT_EQ(tree().currentItem(), 0U);
  EXPECT_EQ(tree().pendingItem(), 0U);
}

TEST_F(SchemaTree, TheDialogBaseDrivesConditionsAndBothTrees) {
  open();
  EXPECT_EQ(dialog_.getCombination(), "AND");
  EXPECT_FALSE(dialog_.selectCombination("XOR"));
  // Both go in at position 0, so rows_ ends up as "IS", "=". Row 0 of getCondition() is therefore
  // "=", row 2 is out of range, and selectCondition(0) points isOperatorIs() at "IS".
  dialog_.putCondition(0, "Files\\Text", "=", "\"a\"", false, 0);
  dialog_.putCondition(0, "Files", "IS", "File", false, 0);
  KivoString left, comparison, right;
  bool prompted = true;
  EXPECT_EQ(dialog_.getCondition(0, left, comparison, right, prompted), 0);
  EXPECT_EQ(comparison, "=") << "rows count from the bottom";
  EXPECT_EQ(dialog_.getCondition(2, left, comparison, right, prompted), -1);
  dialog_.selectCondition(0);
  EXPECT_TRUE(dialog_.isOperatorIs());

  const HTREEITEM root = dialog_.insertRightBranch(0, "Extra");
  const HTREEITEM leaf = dialog_.insertRightLeaf(root, "Value");
  std::vector<KivoString> path;
  EXPECT_TRUE(dialog_.getRightItemPath(path, leaf));
  EXPECT_EQ(path, (std::vector<KivoString>{"Extra", "Value"}));
  // Goes through the control's own selection, whose change notification makes the tree note the
  // leaf, unlike selectPath(), which leaves the caret alone and tells the dialog nothing.
  dialog_.selectRightItem(leaf);
  EXPECT_EQ(dialog_.right().selectedLeaf(), leaf) << "a program's choice notifies as usual";
  KivoString text;
  EXPECT_EQ(dialog_.getRightItemText(text, leaf), "Value");
}

TEST_F(SchemaTree, AClickOnTheDialogTakesTheFocusFromItsControls) {
  open();
  // The focus must sit on a control first, or its move to the dialog could not be seen. The point
  // clicked, x 300, lies to the right of the trees, which end at x 212.
  tree().SetFocus();
  ASSERT_EQ(GetFocus(), tree().m_hWnd);
  dialog_.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(300, 90));
  EXPECT_EQ(GetFocus(), dialog_.m_hWnd);
}

} // namespace
} // namespace kivo_test
