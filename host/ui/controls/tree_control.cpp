// The tree control's items, walks, notices, geometry and mouse and keyboard handling.
#include "host/ui/control_classes.h"
#include "host/ui/tree_control.h"
#include "host/win32/text_case.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <vector>

namespace host::ui {
namespace {

// Stores a tree's items by handle and answers the TVM messages, mouse and keys on them. Items link
// through parent handles and ordered child lists under a root entry that is not itself an item;
// rows are not stored but worked out by walking the expanded branches. TreeProc hands work to
// select, expand, insert and deleteItem, which send notices to the parent window through notify. A
// handler may change the tree or destroy the window during a notice, so these functions look up
// the state and the item again after each one before using them.
struct TreeNode {
  HTREEITEM parent = 0;
  std::vector<HTREEITEM> children;
  std::string text;
  int image = 0;
  int selectedImage = 0;
  UINT state = 0;
  // When set, it overrules the real child list. A flag of 1 on an item without children lets it be
  // expanded, so that the parent can add the children during TVN_ITEMEXPANDING.
  std::optional<int> childrenFlag; // the has-children flag once set
  LPARAM data = 0;
};

// The state of one tree window. A handle of 0 in selected, dropTarget or pressed means none.
struct TreeData : ClassData {
  // The root entry exists from the start, so top-level items have a parent whose child list holds
  // them, like the others. Being a map, it keeps pointers to a node valid while other nodes come
  // and go; erasing the node itself ends them.
  std::map<HTREEITEM, TreeNode> nodes{{TVI_ROOT, TreeNode{}}};
  HTREEITEM selected = 0;
  HTREEITEM dropTarget = 0;
  int top = 0; // index of the first visible item in the visible walk
  int indent = TREE_INDENT;
  HIMAGELIST images = 0;
  HIMAGELIST stateImages = 0;
  HTREEITEM pressed = 0; // the item a left button press is on, until the button comes up
  POINT pressPoint;
  bool dragging = false;
};

// Handles are unique across trees, so an item of another tree is never taken for one here.
std::atomic<HTREEITEM> nextHandle{1};

// Null once the window is gone (a handler may destroy it).
TreeData *treeDataOf(HWND tree) { return IsWindow(tree) ? &ClassDataOf<TreeData>(tree) : nullptr; }

// Takes 0 as the root, so a caller for which 0 means "no item" has to test for it first. Gives
// null for a handle that is not in this tree.
TreeNode *nodeOf(TreeData &data, HTREEITEM item) {
  if (item == 0)
    item = TVI_ROOT;
  auto found = data.nodes.find(item);
  return found == data.nodes.end() ? nullptr : &found->second;
}

// The root entry is in the map but does not count as an item. 0 fails as well, since it is not a
// key.
bool isItem(TreeData &data, HTREEITEM item) { return item != TVI_ROOT && data.nodes.contains(item); }

// Sorted order ignores case, as the list boxes' does.
bool textAfter(const std::string &a, const std::string &b) {
  return host::win32::toLowerAscii(a) > host::win32::toLowerAscii(b);
}

bool hasChildren(const TreeNode &node) {
  return node.childrenFlag ? *node.childrenFlag != 0 : !node.children.empty();
}

// Counts the steps up to the root: 0 for a top-level item, 1 for its child. Needs a real item,
// because the loop ends at a node whose parent is TVI_ROOT, which the root entry itself is not.
int levelOf(TreeData &data, HTREEITEM item) {
  int level = 0;
  for (TreeNode *node = nodeOf(data, item); node && node->parent != TVI_ROOT;
       node = nodeOf(data, node->parent))
    ++level;
  return level;
}

// Lists an item before its children and enters expanded branches only. With A open over A1 and A2,
// followed by B, the order is A, A1, A2, B, and those places are the row numbers before scrolling.
void walk(TreeData &data, HTREEITEM parent, std::vector<HTREEITEM> &out) {
  for (HTREEITEM child : nodeOf(data, parent)->children) {
    out.push_back(child);
    if (nodeOf(data, child)->state & TVIS_EXPANDED)
      walk(data, child, out);
  }
}

std::vector<HTREEITEM> visibleWalk(TreeData &data) {
  std::vector<HTREEITEM> items;
  walk(data, TVI_ROOT, items);
  return items;
}

// Gives -1 when an ancestor is collapsed or the handle is unknown. Each call walks the tree anew,
// so the result holds only until something is expanded, collapsed, added or removed.
int visibleIndex(TreeData &data, HTREEITEM item) {
  std::vector<HTREEITEM> items = visibleWalk(data);
  auto found = std::find(items.begin(), items.end(), item);
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// Climbs from item towards the root, looking for ancestor among the parents. An item is not its
// own descendant, so callers that mean "this item or one below it" compare for equality too.
bool isDescendant(TreeData &data, HTREEITEM ancestor, HTREEITEM item) {
  if (item == 0)
    return false;
  for (TreeNode *node = nodeOf(data, item); node && item != TVI_ROOT;
       item = node->parent, node = nodeOf(data, item))
    if (node->parent == ancestor)
      return true;
  return false;
}

// Describes an item for a notice. For 0, the root or an unknown handle, the item fields keep their
// initial values.
TVITEM itemRecord(TreeData &data, HTREEITEM item) {
  TVITEM record;
  record.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
  if (TreeNode *node = item ? nodeOf(data, item) : nullptr; node && item != TVI_ROOT) {
    record.hItem = item;
    record.state = node->state;
    record.lParam = node->data;
  }
  return record;
}

// Sends a notice with the old and new item filled in and returns the parent's answer. The 0 for a
// window that is gone looks like consent, so callers check the window again before going on.
LRESULT notify(HWND tree, UINT code, UINT action, HTREEITEM oldItem, HTREEITEM newItem,
               POINT point = {}) {
  TreeData *data = treeDataOf(tree);
  if (data == nullptr)
    return 0;
  NMTREEVIEW record;
  record.action = action;
  record.itemOld = itemRecord(*data, oldItem);
  record.itemNew = itemRecord(*data, newItem);
  record.ptDrag = point;
  return SendNotify(tree, code, record.hdr);
}

int imageWidth(const TreeData &data) { return data.images ? 18 : 0; }

// The x position where the text starts: one indent per level, one more when lines are drawn at the
// root, then room for the image. With an indent of 20, images and no root lines, a level 1 item
// starts at 20 + 18 = 38.
int labelLeft(HWND tree, TreeData &data, HTREEITEM item) {
  const int levels = levelOf(data, item) + ((GetWindowStyle(tree) & TVS_LINESATROOT) ? 1 : 0);
  return levels * data.indent + imageWidth(data);
}

// Whether the item lies on the rows shown (its ancestors are expanded); its row from the top.
std::optional<int> rowOf(TreeData &data, HTREEITEM item) {
  const int index = visibleIndex(data, item);
  if (index < 0)
    return std::nullopt;
  // Negative for an item scrolled off above: index 1 with top 3 gives row -2.
  return index - data.top;
}

void expandWithoutNotice(TreeData &data, HTREEITEM item) {
  if (TreeNode *node = nodeOf(data, item))
    node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
}

// Declared ahead because the two reach each other: expand selects the branch when it hides the
// selection, and select opens the ancestors of its item through ensureVisible.
bool select(HWND tree, HTREEITEM item, UINT action);
bool expand(HWND tree, HTREEITEM item, UINT code, bool byPerson);

// Makes every ancestor of the item expanded, so that it lies on a row.
void expandAncestors(HWND tree, HTREEITEM item) {
  // The handles are gathered before anything opens, because each expansion may run a handler that
  // alters the tree.
  std::vector<HTREEITEM> ancestors;
  TreeData *data = treeDataOf(tree);
  for (TreeNode *node = data ? nodeOf(*data, item) : nullptr; node && node->parent != TVI_ROOT;
       node = nodeOf(*data, node->parent))
    ancestors.push_back(node->parent);
  // Outermost first, so that a branch is already on a row when its turn comes.
  std::reverse(ancestors.begin(), ancestors.end());
  for (HTREEITEM ancestor : ancestors) {
    data = treeDataOf(tree);
    TreeNode *node = data ? nodeOf(*data, ancestor) : nullptr;
    if (node && !(node->state & TVIS_EXPANDED)) {
      // A branch without children or flag cannot be expanded, but must open to show the item.
      if (!expand(tree, ancestor, TVE_EXPAND, false) && (data = treeDataOf(tree)))
        expandWithoutNotice(*data, ancestor);
    }
  }
}

// Opens the ancestors, then scrolls no further than needed to bring the row into view.
void ensureVisible(HWND tree, HTREEITEM item) {
  expandAncestors(tree, item);
  TreeData *data = treeDataOf(tree);
  if (data == nullptr)
    return;
  const int index = visibleIndex(*data, item);
  // Only whole rows count, and at least one, so that a very low window still has a row to scroll
  // to.
  const int rows = std::max(1, static_cast<int>(GetClientRect(tree).height() / ROW_HEIGHT));
  // An item above becomes the first row, one below the last: with 5 rows, top 0 and index 12, top
  // becomes 12 - 5 + 1 = 8.
  if (index < data->top)
    data->top = index;
  else if (index >= data->top + rows)
    data->top = index - rows + 1;
}

// Moves the selection, or clears it when item is 0. The parent may refuse through TVN_SELCHANGING;
// choosing the item already selected succeeds without notices or scrolling.
bool select(HWND tree, HTREEITEM item, UINT action) {
  TreeData *data = treeDataOf(tree);
  if (data == nullptr || (item != 0 && !isItem(*data, item)))
    return false;
  const HTREEITEM old = data->selected;
  if (old == item)
    return true;
  if (notify(tree, TVN_SELCHANGING, action, old, item) != 0)
    return false;
  // The handler may have deleted the very item that was about to be selected.
  if (!(data = treeDataOf(tree)) || (item != 0 && !isItem(*data, item)))
    return false;
  // Reads data->selected again instead of using old, because the handler may have moved the
  // selection itself; otherwise two items could carry TVIS_SELECTED.
  if (TreeNode *node = isItem(*data, data->selected) ? nodeOf(*data, data->selected) : nullptr)
    node->state &= ~TVIS_SELECTED;
  data->selected = item;
  if (item != 0) {
    nodeOf(*data, item)->state |= TVIS_SELECTED;
    ensureVisible(tree, item);
  }
  notify(tree, TVN_SELCHANGED, action, old, item);
  return true;
}

void deleteChildren(HWND tree, HTREEITEM item);

// Removes an item after everything below it, so the parent gets TVN_DELETEITEM for children before
// their parent. It leaves the selection alone; deleteItem moves that away beforehand.
void deleteOne(HWND tree, HTREEITEM item) {
  deleteChildren(tree, item);
  // The parent hears of each item while its data can still be read, to free what it points to.
  notify(tree, TVN_DELETEITEM, 0, item, 0);
  TreeData *data = treeDataOf(tree);
  TreeNode *node = data ? nodeOf(*data, item) : nullptr;
  if (node == nullptr)
    return;
  if (TreeNode *parent = nodeOf(*data, node->parent))
    std::erase(parent->children, item);
  // Stored handles to the item are cleared before it goes, so that no later drag or drop highlight
  // refers to it.
  if (data->dropTarget == item)
    data->dropTarget = 0;
  if (data->pressed == item)
    data->pressed = 0;
  data->nodes.erase(item);
}

void deleteChildren(HWND tree, HTREEITEM item) {
  TreeData *data = treeDataOf(tree);
  TreeNode *node = data ? nodeOf(*data, item) : nullptr;
  if (node == nullptr)
    return;
  // Loops over a copy, since deleteOne erases each child from the list being read.
  for (HTREEITEM child : std::vector<HTREEITEM>(node->children))
    deleteOne(tree, child);
}

// The item the selection moves to when `item` goes: next sibling, previous one, else the parent.
HTREEITEM heirOf(TreeData &data, HTREEITEM item) {
  TreeNode *node = nodeOf(data, item);
  const std::vector<HTREEITEM> &siblings = nodeOf(data, node->parent)->children;
  auto at = std::find(siblings.begin(), siblings.end(), item);
  if (at + 1 != siblings.end())
    return *(at + 1);
  if (at != siblings.begin())
    return *(at - 1);
  return node->parent == TVI_ROOT ? 0 : node->parent;
}

// Deletes one item with its branch, or the whole tree for 0 or TVI_ROOT. Emptying the tree drops
// the selection without selection notices; for a single item the selection is first offered to a
// neighbour.
bool deleteItem(HWND tree, HTREEITEM item) {
  TreeData *data = treeDataOf(tree);
  if (data == nullptr)
    return false;
  if (item == 0 || item == TVI_ROOT) {
    data->selected = 0;
    deleteChildren(tree, TVI_ROOT);
    if ((data = treeDataOf(tree)))
      data->top = 0;
    return true;
  }
  if (!isItem(*data, item))
    return false;
  // Done while the item still exists, so that heirOf can see its siblings and the notices can
  // describe the old selection.
  if (data->selected == item || isDescendant(*data, item, data->selected))
    select(tree, heirOf(*data, item), TVC_UNKNOWN);
  if ((data = treeDataOf(tree)) &&
      (data->selected == item || isDescendant(*data, item, data->selected))) {
    // The parent refused the move: the selection goes with the item.
    data->selected = 0;
  }
  deleteOne(tree, item);
  // Fewer rows may remain than were scrolled past: top 9 with 4 rows left becomes 3, and an empty
  // tree gives 0.
  if ((data = treeDataOf(tree)))
    data->top = std::clamp(data->top, 0, std::max(0, static_cast<int>(visibleWalk(*data).size()) - 1));
  return true;
}

// Opens, closes or toggles a branch. The result is true when the branch ends in the asked state by
// this call or was already open, and false for an unknown item, a refusal, a branch with nothing
// to open or one already closed.
bool expand(HWND tree, HTREEITEM item, UINT code, bool byPerson) {
  TreeData *data = treeDataOf(tree);
  TreeNode *node = data && isItem(*data, item) ? nodeOf(*data, item) : nullptr;
  if (node == nullptr)
    return false;
  // The reset flag comes combined with the action, so it is split off before the action is
  // compared.
  const bool reset = (code & TVE_COLLAPSERESET) != 0;
  code &= ~TVE_COLLAPSERESET;
  const bool expanded = (node->state & TVIS_EXPANDED) != 0;
  const UINT action = code == TVE_TOGGLE ? (expanded ? TVE_COLLAPSE : TVE_EXPAND) : code;
  if (action == TVE_EXPAND) {
    if (expanded)
      return true;
    if (!hasChildren(*node))
      return false;
  } else if (action == TVE_COLLAPSE) {
    // With reset, a closed branch still goes on, because its children are to be deleted.
    if (!expanded && !reset)
      return false;
  } else {
    return false;
  }
  // Actions by mouse or key send notices every time. Calls by program send them only until the
  // branch has been expanded once; a collapse with reset clears that mark, so the next expansion
  // asks the parent again and can refill it.
  const bool notices = byPerson || !(node->state & TVIS_EXPANDEDONCE);
  if (notices && notify(tree, TVN_ITEMEXPANDING, action, 0, item) != 0)
    return false;
  // Both pointers are fetched again, as the handler may have deleted the item or closed the
  // window.
  if (!(data = treeDataOf(tree)) || !(node = isItem(*data, item) ? nodeOf(*data, item) : nullptr))
    return false;
  if (action == TVE_EXPAND) {
    node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  } else {
    node->state &= ~TVIS_EXPANDED;
    if (reset)
      node->state &= ~TVIS_EXPANDEDONCE;
    // A selection inside the closing branch would lose its row, so it moves up to the branch. This
    // comes before the children are deleted, while the old selection still exists.
    if (isDescendant(*data, item, data->selected))
      select(tree, item, byPerson ? TVC_BYMOUSE : TVC_UNKNOWN);
    if (reset)
      deleteChildren(tree, item);
  }
  if (notices)
    notify(tree, TVN_ITEMEXPANDED, action, 0, item);
  return true;
}

// Fills in only the fields the caller's mask names. The state is also cut down to stateMask, so a
// caller must set that mask to get state bits back.
void copyOut(TreeNode &node, TVITEM &item) {
  if (item.mask & TVIF_TEXT)
    CopyText(node.text, item.pszText, item.cchTextMax);
  if (item.mask & TVIF_IMAGE)
    item.iImage = node.image;
  if (item.mask & TVIF_SELECTEDIMAGE)
    item.iSelectedImage = node.selectedImage;
  if (item.mask & TVIF_STATE)
    item.state = node.state & item.stateMask;
  if (item.mask & TVIF_CHILDREN)
    item.cChildren = node.childrenFlag ? *node.childrenFlag : (node.children.empty() ? 0 : 1);
  if (item.mask & TVIF_PARAM)
    item.lParam = node.data;
}

// Takes the handle separately because insert calls this before the node is in the map. Fields
// outside the mask, and the text when its pointer is null, stay as they were.
void copyIn(TreeData &data, HTREEITEM handle, TreeNode &node, const TVITEM &item) {
  if ((item.mask & TVIF_TEXT) && item.pszText != nullptr)
    node.text = item.pszText;
  if (item.mask & TVIF_IMAGE)
    node.image = item.iImage;
  if (item.mask & TVIF_SELECTEDIMAGE)
    node.selectedImage = item.iSelectedImage;
  if (item.mask & TVIF_STATE) {
    // Selection goes through TVM_SELECTITEM, so that it stays single and notices go out.
    const UINT mask = item.stateMask & ~TVIS_SELECTED;
    // Bits inside the mask come from the caller and the rest stay: state 0110 with mask 0011 and
    // new bits 0001 gives 0101.
    node.state = (node.state & ~mask) | (item.state & mask);
    // Keeps dropTarget in step with the highlight bit. Clearing the bit on some other item leaves
    // the present target alone.
    if (mask & TVIS_DROPHILITED)
      data.dropTarget = (node.state & TVIS_DROPHILITED) ? handle : (data.dropTarget == handle ? 0 : data.dropTarget);
  }
  if (item.mask & TVIF_CHILDREN)
    node.childrenFlag = item.cChildren;
  if (item.mask & TVIF_PARAM)
    node.data = item.lParam;
}

// Adds an item under the given parent and returns its new handle, or 0 when the parent or the
// sibling to insert after is unknown. Both are settled before anything is changed, so a failed
// call leaves the tree as it was.
HTREEITEM insert(HWND tree, const TVINSERTSTRUCT &insert) {
  TreeData &data = ClassDataOf<TreeData>(tree);
  const HTREEITEM parentItem =
      insert.hParent == 0 || insert.hParent == TVI_ROOT ? TVI_ROOT : insert.hParent;
  TreeNode *parent = nodeOf(data, parentItem);
  if (parent == nullptr)
    return 0;
  TreeNode node;
  node.parent = parentItem;
  std::vector<HTREEITEM> &siblings = parent->children;
  auto at = siblings.end();
  if (insert.hInsertAfter == TVI_FIRST) {
    at = siblings.begin();
  } else if (insert.hInsertAfter == TVI_SORT) {
    const std::string text = insert.item.pszText ? insert.item.pszText : "";
    // Stops at the first sibling that sorts later, so equal texts keep their order of insertion:
    // "pear" added to "apple" and "Pear" goes last. This relies on the siblings being sorted
    // already.
    at = std::find_if(siblings.begin(), siblings.end(), [&](HTREEITEM sibling) {
      return textAfter(nodeOf(data, sibling)->text, text);
    });
  } else if (insert.hInsertAfter != TVI_LAST) {
    at = std::find(siblings.begin(), siblings.end(), insert.hInsertAfter);
    if (at == siblings.end())
      return 0;
    ++at;
  }
  const HTREEITEM handle = nextHandle++;
  copyIn(data, handle, node, insert.item);
  // A new item is neither open nor chosen, whatever the caller's states say.
  node.state &= ~(TVIS_EXPANDED | TVIS_EXPANDEDONCE);
  // The handle goes into the parent's list and the node into the map; walks look up each listed
  // child without a null check, so the two must be changed together.
  siblings.insert(at, handle);
  data.nodes.emplace(handle, std::move(node));
  return handle;
}

// Finds an item by its relation to another, or 0 when there is none. The first switch serves codes
// that ignore item; the second needs a real one.
HTREEITEM nextItem(HWND, TreeData &data, UINT code, HTREEITEM item) {
  TreeNode *node = item ? nodeOf(data, item) : nullptr;
  switch (code) {
  case TVGN_ROOT: {
    const auto &roots = nodeOf(data, TVI_ROOT)->children;
    return roots.empty() ? 0 : roots.front();
  }
  case TVGN_CARET:
    return data.selected;
  case TVGN_DROPHILITE:
    return data.dropTarget;
  case TVGN_FIRSTVISIBLE:
  case TVGN_LASTVISIBLE: {
    std::vector<HTREEITEM> items = visibleWalk(data);
    if (items.empty())
      return 0;
    // The last visible item is the end of the whole walk over expanded branches, even when it is
    // scrolled out of the window.
    return code == TVGN_LASTVISIBLE ? items.back()
                                    : items[static_cast<std::size_t>(
                                          std::min<int>(data.top, static_cast<int>(items.size()) - 1))];
  }
  default:
    break;
  }
  // The root entry has no siblings or row, but asking for its child gives the first top-level
  // item.
  if (node == nullptr || item == TVI_ROOT)
    return code == TVGN_CHILD && item == TVI_ROOT ? nextItem(0, data, TVGN_ROOT, 0) : 0;
  switch (code) {
  case TVGN_PARENT:
    return node->parent == TVI_ROOT ? 0 : node->parent;
  case TVGN_CHILD:
    return node->children.empty() ? 0 : node->children.front();
  case TVGN_NEXT:
  case TVGN_PREVIOUS: {
    const auto &siblings = nodeOf(data, node->parent)->children;
    auto at = std::find(siblings.begin(), siblings.end(), item);
    if (code == TVGN_NEXT)
      return at + 1 == siblings.end() ? 0 : *(at + 1);
    return at == siblings.begin() ? 0 : *(at - 1);
  }
  case TVGN_NEXTVISIBLE:
  case TVGN_PREVIOUSVISIBLE: {
    // Next and previous here follow the rows and cross levels: from the last child of an open
    // branch, next is the row after that branch.
    std::vector<HTREEITEM> items = visibleWalk(data);
    auto at = std::find(items.begin(), items.end(), item);
    if (at == items.end())
      return 0;
    if (code == TVGN_NEXTVISIBLE)
      return at + 1 == items.end() ? 0 : *(at + 1);
    return at == items.begin() ? 0 : *(at - 1);
  }
  default:
    return 0;
  }
}

// Names the part of the tree under a point and sets item to the one on that row, or 0. Outside the
// window, flags for both directions may be combined, as above and to the left.
UINT hitTest(HWND tree, TreeData &data, POINT point, HTREEITEM &item) {
  item = 0;
  const RECT client = GetClientRect(tree);
  UINT flags = 0;
  if (point.y < 0)
    flags |= TVHT_ABOVE;
  if (point.y >= client.bottom)
    flags |= TVHT_BELOW;
  if (point.x < 0)
    flags |= TVHT_TOLEFT;
  if (point.x >= client.right)
    flags |= TVHT_TORIGHT;
  if (flags != 0)
    return flags;
  std::vector<HTREEITEM> items = visibleWalk(data);
  // With top 3, a point on the second row has y / ROW_HEIGHT = 1 and so means visible item 4.
  const int index = data.top + point.y / ROW_HEIGHT;
  if (index >= static_cast<int>(items.size()))
    return TVHT_NOWHERE;
  item = items[static_cast<std::size_t>(index)];
  TreeNode &node = *nodeOf(data, item);
  const int label = labelLeft(tree, data, item);
  const int icon = label - imageWidth(data);
  // The parts are tested from right to left, so each test needs just its left edge. The 6 matches
  // the text rectangle that itemRect gives.
  if (point.x >= label + TextWidth(node.text) + 6)
    return TVHT_ONITEMRIGHT;
  if (point.x >= label)
    return TVHT_ONITEMLABEL;
  // Without an image list icon equals label, so this part has no width.
  if (point.x >= icon)
    return TVHT_ONITEMICON;
  // The button sits in the last indent before the item's image.
  if ((GetWindowStyle(tree) & TVS_HASBUTTONS) && hasChildren(node) && point.x >= icon - data.indent &&
      (levelOf(data, item) > 0 || (GetWindowStyle(tree) & TVS_LINESATROOT)))
    return TVHT_ONITEMBUTTON;
  return TVHT_ONITEMINDENT;
}

// Gives the item's rectangle in window coordinates, either around the text or across the full
// width. It fails for items inside collapsed branches but not for those scrolled out of view,
// whose top lies outside the window.
bool itemRect(HWND tree, TreeData &data, HTREEITEM item, bool textOnly, RECT &rect) {
  if (!isItem(data, item))
    return false;
  std::optional<int> row = rowOf(data, item);
  if (!row)
    return false;
  const LONG top = *row * ROW_HEIGHT;
  if (textOnly) {
    const int left = labelLeft(tree, data, item);
    rect = {left, top, left + TextWidth(nodeOf(data, item)->text) + 6, top + ROW_HEIGHT};
  } else {
    rect = {0, top, GetClientRect(tree).width(), top + ROW_HEIGHT};
  }
  return true;
}

// Turns a key into a target item, which is selected at the end; 0 means there is nowhere to go and
// the selection stays.
void keyDown(HWND tree, WPARAM key) {
  TreeData *data = treeDataOf(tree);
  if (data == nullptr)
    return;
  const HTREEITEM current = data->selected;
  TreeNode *node = isItem(*data, current) ? nodeOf(*data, current) : nullptr;
  HTREEITEM target = 0;
  switch (key) {
  case VK_DOWN:
    target = current ? nextItem(tree, *data, TVGN_NEXTVISIBLE, current)
                     : nextItem(tree, *data, TVGN_ROOT, 0);
    break;
  case VK_UP:
    target = current ? nextItem(tree, *data, TVGN_PREVIOUSVISIBLE, current) : 0;
    break;
  case VK_HOME:
    target = nextItem(tree, *data, TVGN_ROOT, 0);
    break;
  case VK_END:
    target = nextItem(tree, *data, TVGN_LASTVISIBLE, 0);
    break;
  case VK_RIGHT:
    // The first press opens a closed branch and the next one moves to its first child. Left
    // mirrors this, closing an open branch first and then moving to the parent.
    if (node && hasChildren(*node) && !(node->state & TVIS_EXPANDED)) {
      expand(tree, current, TVE_EXPAND, true);
      return;
    }
    target = node && (node->state & TVIS_EXPANDED) ? nextItem(tree, *data, TVGN_CHILD, current) : 0;
    break;
  case VK_LEFT:
    if (node && (node->state & TVIS_EXPANDED)) {
      expand(tree, current, TVE_COLLAPSE, true);
      return;
    }
    target = node ? nextItem(tree, *data, TVGN_PARENT, current) : 0;
    break;
  default:
    return;
  }
  if (target != 0)
    select(tree, target, TVC_BYKEYBOARD);
}

void buttonDown(HWND tree, POINT point) {
  // A focus change can run handlers, so the tree's state is looked up after it.
  SetFocus(tree);
  TreeData *data = treeDataOf(tree);
  if (data == nullptr)
    return;
  HTREEITEM item = 0;
  const UINT flags = hitTest(tree, *data, point, item);
  if (flags & TVHT_ONITEMBUTTON) {
    expand(tree, item, TVE_TOGGLE, true);
    return;
  }
  if (!(flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT)))
    return;
  // Recorded before select, whose notices may lead to the item's deletion; deleteOne then finds it
  // here and clears it.
  data->pressed = item;
  data->pressPoint = point;
  data->dragging = false;
  select(tree, item, TVC_BYMOUSE);
}

void mouseMove(HWND tree, WPARAM keys, POINT point) {
  TreeData *data = treeDataOf(tree);
  if (data == nullptr || !(keys & MK_LBUTTON) || data->pressed == 0 || data->dragging)
    return;
  // A drag starts once the pointer has moved DRAG_DISTANCE along either axis; smaller movements
  // still count as a click.
  if (std::abs(point.x - data->pressPoint.x) < DRAG_DISTANCE &&
      std::abs(point.y - data->pressPoint.y) < DRAG_DISTANCE)
    return;
  // Set before the notice, so that further moves in the same press do not report a second drag.
  // The notice carries the point of the press, not the present one.
  data->dragging = true;
  if (!(GetWindowStyle(tree) & TVS_DISABLEDRAGDROP))
    notify(tree, TVN_BEGINDRAG, 0, 0, data->pressed, data->pressPoint);
}

void doubleClick(HWND tree, POINT point) {
  NMHDR header;
  // A nonzero answer from the parent means it has dealt with the double click, and the branch is
  // not toggled.
  if (SendNotify(tree, NM_DBLCLK, header) != 0)
    return;
  TreeData *data = treeDataOf(tree);
  HTREEITEM item = 0;
  if (data && (hitTest(tree, *data, point, item) & TVHT_ONITEM))
    expand(tree, item, TVE_TOGGLE, true);
}

} // namespace

// Dispatches the messages of one tree window. Calls to expand from here pass byPerson as false,
// while the mouse and key handlers pass true, which decides whether notices are repeated.
LRESULT TreeProc(HWND tree, UINT message, WPARAM wParam, LPARAM lParam) {
  TreeData &data = ClassDataOf<TreeData>(tree);
  // Meaningful only for messages that carry a handle in lParam; for others the same value is a
  // pointer or a point.
  const auto item = static_cast<HTREEITEM>(lParam);
  switch (message) {
  case TVM_INSERTITEM:
    return lParam ? static_cast<LRESULT>(insert(tree, *reinterpret_cast<const TVINSERTSTRUCT *>(lParam)))
                  : 0;
  case TVM_DELETEITEM:
    return deleteItem(tree, item);
  case TVM_EXPAND:
    return expand(tree, item, static_cast<UINT>(wParam), false);
  case TVM_SELECTITEM:
    switch (wParam) {
    case TVGN_CARET:
      return select(tree, item, TVC_UNKNOWN);
    case TVGN_DROPHILITE: {
      if (item != 0 && !isItem(data, item))
        return 0;
      // The old target loses its highlight first, so that the bit stays on one item when the
      // target moves.
      if (TreeNode *old = isItem(data, data.dropTarget) ? nodeOf(data, data.dropTarget) : nullptr)
        old->state &= ~TVIS_DROPHILITED;
      data.dropTarget = item;
      if (item != 0)
        nodeOf(data, item)->state |= TVIS_DROPHILITED;
      return 1;
    }
    case TVGN_FIRSTVISIBLE: {
      ensureVisible(tree, item);
      const int index = visibleIndex(data, item);
      if (index < 0)
        return 0;
      data.top = index;
      return 1;
    }
    default:
      return 0;
    }
  case TVM_GETNEXTITEM:
    return static_cast<LRESULT>(nextItem(tree, data, static_cast<UINT>(wParam), item));
  case TVM_GETITEM:
  case TVM_SETITEM: {
    auto *record = reinterpret_cast<TVITEM *>(lParam);
    if (record == nullptr || !isItem(data, record->hItem))
      return 0;
    TreeNode &node = *nodeOf(data, record->hItem);
    if (message == TVM_GETITEM)
      copyOut(node, *record);
    else
      copyIn(data, record->hItem, node, *record);
    return 1;
  }
  case TVM_GETITEMSTATE: {
    const auto handle = static_cast<HTREEITEM>(wParam);
    return isItem(data, handle) ? nodeOf(data, handle)->state & static_cast<UINT>(lParam) : 0;
  }
  case TVM_GETCOUNT:
    // The root entry is in the map but is not counted.
    return static_cast<LRESULT>(data.nodes.size() - 1);
  case TVM_GETVISIBLECOUNT:
    return GetClientRect(tree).height() / ROW_HEIGHT;
  case TVM_GETINDENT:
    return data.indent;
  case TVM_SETINDENT:
    data.indent = std::max(static_cast<int>(wParam), 1);
    return 0;
  case TVM_SETIMAGELIST:
    return std::exchange(wParam == TVSIL_STATE ? data.stateImages : data.images,
                         static_cast<HIMAGELIST>(lParam));
  case TVM_GETIMAGELIST:
    return wParam == TVSIL_STATE ? data.stateImages : data.images;
  case TVM_HITTEST: {
    auto *info = reinterpret_cast<TVHITTESTINFO *>(lParam);
    if (info == nullptr)
      return 0;
    info->flags = hitTest(tree, data, info->pt, info->hItem);
    return static_cast<LRESULT>(info->hItem);
  }
  case TVM_GETITEMRECT: {
    auto *rect = reinterpret_cast<RECT *>(lParam);
    if (rect == nullptr)
      return 0;
    HTREEITEM handle = 0;
    std::memcpy(&handle, rect, sizeof handle); // the item's handle comes in the rectangle
    return itemRect(tree, data, handle, wParam != 0, *rect);
  }
  case TVM_ENSUREVISIBLE:
    if (!isItem(data, item))
      return 0;
    ensureVisible(tree, item);
    return 1;
  case TVM_SORTCHILDREN:
  case TVM_SORTCHILDRENCB: {
    const auto *sort = reinterpret_cast<const TVSORTCB *>(lParam);
    const HTREEITEM parent = message == TVM_SORTCHILDREN ? item : (sort ? sort->hParent : 0);
    // A parent of 0 reaches the root here, so the top-level items are sorted. Only direct children
    // are reordered, not the levels below.
    TreeNode *node = nodeOf(data, parent);
    if (node == nullptr || (message == TVM_SORTCHILDRENCB && (!sort || !sort->lpfnCompare)))
      return 0;
    std::stable_sort(node->children.begin(), node->children.end(), [&](HTREEITEM a, HTREEITEM b) {
      // The arguments are swapped to turn "b sorts after a" into the "a before b" that the sort
      // expects. The sort is stable, so texts differing only in case keep their order.
      if (message == TVM_SORTCHILDREN)
        return textAfter(nodeOf(data, b)->text, nodeOf(data, a)->text);
      return sort->lpfnCompare(nodeOf(data, a)->data, nodeOf(data, b)->data, sort->lParam) < 0;
    });
    return 1;
  }
  case TVM_CREATEDRAGIMAGE: {
    RECT rect;
    if (!itemRect(tree, data, item, true, rect))
      return 0;
    const HIMAGELIST list = ImageList_Create(rect.width() + imageWidth(data), ROW_HEIGHT,
                                             ILC_COLOR24 | ILC_MASK, 1, 0);
    const HBITMAP picture = 0;
    ImageList_Add(list, picture, 0);
    return list;
  }
  case WM_GETDLGCODE:
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
  case WM_KEYDOWN:
    keyDown(tree, wParam);
    return 0;
  case WM_LBUTTONDOWN:
    buttonDown(tree, PointOf(lParam));
    return 0;
  case WM_MOUSEMOVE:
    mouseMove(tree, wParam, PointOf(lParam));
    return 0;
  case WM_LBUTTONUP: {
    // Ends the press, so later moves cannot start a drag until the button goes down on an item
    // again.
    data.pressed = 0;
    NMHDR header;
    SendNotify(tree, NM_CLICK, header);
    return 0;
  }
  case WM_LBUTTONDBLCLK:
    doubleClick(tree, PointOf(lParam));
    return 0;
  case WM_KILLFOCUS: {
    NMHDR header;
    SendNotify(tree, NM_KILLFOCUS, header);
    return 0;
  }
  default:
    return DefWindowProc(tree, message, wParam, lParam);
  }
}

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT *insert) {
  return static_cast<HTREEITEM>(SendMessage(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(insert)));
}

// Copies all values into the record, but the mask decides which of them the new item takes. The
// text is only read during the message, which is why its const can be cast away.
HTREEITEM CTreeCtrl::InsertItem(UINT mask, const std::string &text, int image, int selectedImage,
                                UINT state, UINT stateMask, LPARAM data, HTREEITEM parent,
                                HTREEITEM after) {
  TVINSERTSTRUCT insert;
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = mask;
  insert.item.pszText = const_cast<char *>(text.c_str());
  insert.item.iImage = image;
  insert.item.iSelectedImage = selectedImage;
  insert.item.state = state;
  insert.item.stateMask = stateMask;
  insert.item.lParam = data;
  return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(const std::string &text, HTREEITEM parent, HTREEITEM after) {
  return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(const std::string &text, int image, int selectedImage,
                                HTREEITEM parent, HTREEITEM after) {
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0,
                    0, parent, after);
}

std::string GetTreeItemText(HWND tree, HTREEITEM item) {
  std::vector<char> buffer(4096, '\0');
  TVITEM record;
  record.mask = TVIF_TEXT;
  record.hItem = item;
  record.pszText = buffer.data();
  record.cchTextMax = static_cast<int>(buffer.size());
  // A failed request, such as one for an unknown handle, gives an empty string, the same as an
  // item without text.
  return SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&record)) ? buffer.data()
                                                                             : std::string();
}

bool CTreeCtrl::SetItemText(HTREEITEM item, const std::string &text) {
  TVITEM record;
  record.mask = TVIF_TEXT;
  record.hItem = item;
  record.pszText = const_cast<char *>(text.c_str());
  return SetItem(&record);
}

// A result of 0 may mean data of 0 or an unknown item.
LPARAM CTreeCtrl::GetItemData(HTREEITEM item) const {
  TVITEM record;
  record.mask = TVIF_PARAM;
  record.hItem = item;
  return GetItem(&record) ? record.lParam : 0;
}

bool CTreeCtrl::SetItemData(HTREEITEM item, LPARAM data) {
  TVITEM record;
  record.mask = TVIF_PARAM;
  record.hItem = item;
  record.lParam = data;
  return SetItem(&record);
}

// Leaves both outputs untouched when the item is unknown.
bool CTreeCtrl::GetItemImage(HTREEITEM item, int &image, int &selectedImage) const {
  TVITEM record;
  record.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  record.hItem = item;
  if (!GetItem(&record))
    return false;
  image = record.iImage;
  selectedImage = record.iSelectedImage;
  return true;
}

bool CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
  TVITEM record;
  record.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  record.hItem = item;
  record.iImage = image;
  record.iSelectedImage = selectedImage;
  return SetItem(&record);
}

// Changes only the bits in stateMask. TVIS_SELECTED is ignored by copyIn, though the call still
// returns true, so selecting has to go through TVM_SELECTITEM.
bool CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT stateMask) {
  TVITEM record;
  record.mask = TVIF_STATE;
  record.hItem = item;
  record.state = state;
  record.stateMask = stateMask;
  return SetItem(&record);
}

// Answers from the has-children flag when one is set, so it can be true for an item whose children
// have not been added yet.
bool CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
  TVITEM record;
  record.mask = TVIF_CHILDREN;
  record.hItem = item;
  return GetItem(&record) && record.cChildren != 0;
}

// Returns 0 when the point is on no row; flags may be null when the caller needs just the item.
HTREEITEM CTreeCtrl::HitTest(POINT point, UINT *flags) const {
  TVHITTESTINFO info;
  info.pt = point;
  SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
  if (flags != nullptr)
    *flags = info.flags;
  return info.hItem;
}

bool CTreeCtrl::GetItemRect(HTREEITEM item, RECT *rect, bool textOnly) const {
  // The message has no other place for the handle, so it travels in the first bytes of the
  // rectangle and is overwritten by the result. On failure the rectangle still holds those bytes
  // and must not be used.
  std::memcpy(static_cast<void *>(rect), &item, sizeof item);
  return SendMessage(TVM_GETITEMRECT, textOnly ? 1 : 0, reinterpret_cast<LPARAM>(rect)) != 0;
}

} // namespace host::ui
