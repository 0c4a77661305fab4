/*
 * Keeps three item handles in step with the tree control's own notices while the owner fills
 * branches on demand. An expanding notice marks an empty branch as pending and passes on, and
 * walking a path relies on the children being there once the expansion returns. Selection notices
 * set the current item and the chosen leaf together, except during a collapse, when they are
 * swallowed. A handler that returns true ends the notice here; false lets it go on to the dialog.
 */
#include "kivo/edit/schema_tree_ctrl.h"

#include "kivo/foundation/messages.h"
#include "kivo/foundation/string_arrays.h"

#include <utility>

using namespace host::ui;

namespace {

// Selection and expanding notices carry their item in itemNew; a deletion notice carries it in
// itemOld, so onItemDeleted reads that itself.
HTREEITEM itemOf(const NMHDR *header) {
  return reinterpret_cast<const NMTREEVIEW *>(header)->itemNew.hItem;
}

} // namespace

KivoString KivoSchemaTreeCtrl::pathSeparator() { return loadString(kMsgSchemaPathSeparator); }

HTREEITEM KivoSchemaTreeCtrl::insertItem(HTREEITEM parent, const KivoString &text,
                                         bool hasChildren) {
  // The depth comes from the parent's item data: a root gets 0, its child 1, a grandchild 2.
  const LPARAM depth = parent == 0 ? 0 : GetItemData(parent) + 1;
  int image = kLeafImage;
  if (hasChildren)
    image = parent == 0 ? kRootBranchImage : kBranchImage;
  TVINSERTSTRUCT insert;
  insert.hParent = parent == 0 ? TVI_ROOT : parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask =
      TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | (hasChildren ? TVIF_CHILDREN : 0);
  insert.item.pszText = const_cast<char *>(text.c_str());
  insert.item.iImage = image;
  insert.item.iSelectedImage = image;
  insert.item.lParam = depth;
  insert.item.cChildren = hasChildren ? 1 : 0;
  return InsertItem(&insert);
}

HTREEITEM KivoSchemaTreeCtrl::rootItemOf(HTREEITEM item) const {
  for (HTREEITEM parent = item == 0 ? 0 : GetParentItem(item); parent != 0;
       parent = GetParentItem(item))
    item = parent;
  return item;
}

HTREEITEM KivoSchemaTreeCtrl::findItem(HTREEITEM start, const KivoString &text) const {
  if (start == 0)
    start = GetRootItem();
  if (start == 0)
    return 0;
  // The scan wraps backwards after reaching the end: from C among A, B, C, D it tries C, D, B, A,
  // so of two equal names before the start the nearer one wins.
  for (HTREEITEM item = start; item != 0; item = GetNextSiblingItem(item))
    if (GetItemText(item) == text.str())
      return item;
  for (HTREEITEM item = GetPrevSiblingItem(start); item != 0; item = GetPrevSiblingItem(item))
    if (GetItemText(item) == text.str())
      return item;
  return 0;
}

HTREEITEM KivoSchemaTreeCtrl::findChildItem(HTREEITEM parent, const KivoString &text) const {
  for (HTREEITEM item = GetChildItem(parent); item != 0; item = GetNextSiblingItem(item))
    if (GetItemText(item) == text.str())
      return item;
  return 0;
}

bool KivoSchemaTreeCtrl::getItemPath(std::vector<KivoString> &path, HTREEITEM item) const {
  if (item == 0)
    return false;
  const KivoString separator = pathSeparator();
  KivoString text(GetItemText(item));
  for (HTREEITEM parent = GetParentItem(item); parent != 0; parent = GetParentItem(parent)) {
    // The separator goes in front before the parent's name does, so each step turns the text into
    // parent, separator, rest.
    text.prepend(separator);
    text.prepend(GetItemText(parent));
  }
  splitString(text, path, separator);
  return true;
}

void KivoSchemaTreeCtrl::getSelectedPath(KivoString &text) const {
  text.clear();
  // Expanding a branch changes the current item but not the chosen leaf, so an earlier leaf gives
  // no text until it is selected again.
  if (currentItem_ == 0 || currentItem_ != selectedLeaf_)
    return;
  std::vector<KivoString> path;
  getItemPath(path, currentItem_);
  joinStrings(path, text, pathSeparator());
}

HTREEITEM KivoSchemaTreeCtrl::selectPath(const std::vector<KivoString> &path, HTREEITEM start) {
  // The leaf shown is the one chosen, and no leaf is chosen when none is found: a cell opened
  // on a path and closed without a new choice keeps that path instead of taking whatever leaf
  // was chosen before.
  const HTREEITEM leaf = findPathLeaf(path, start);
  selectedLeaf_ = leaf;
  if (leaf != 0) {
    EnsureVisible(leaf);
    // Expansions on the way may have made a branch the current item, and nothing here moves the
    // control's selection, so the handle is set by hand; getSelectedPath needs both handles equal.
    currentItem_ = leaf;
  }
  return leaf;
}

HTREEITEM KivoSchemaTreeCtrl::findPathLeaf(const std::vector<KivoString> &path, HTREEITEM start) {
  HTREEITEM level = start == 0 ? GetRootItem() : start;
  for (std::size_t index = 0; index < path.size(); ++index) {
    const HTREEITEM item = findItem(level, path[index]);
    if (item == 0)
      return 0;
    // A leaf ends the walk: it matches only as the last name, so a two-name path whose first name
    // is a leaf gives null. A path that ends on a branch, or is empty, reaches the final return.
    if (!isBranch(item))
      return index + 1 == path.size() ? item : 0;
    // The first expansion asks the dialog to fill the branch.
    Expand(item, TVE_EXPAND);
    level = GetChildItem(item);
    if (level == 0)
      return 0;
  }
  return 0;
}

bool KivoSchemaTreeCtrl::selectPathText(const KivoString &text) {
  std::vector<KivoString> path;
  splitString(text, path, pathSeparator());
  return selectPath(path, 0) != 0;
}

void KivoSchemaTreeCtrl::collapseAll() {
  for (HTREEITEM root = GetRootItem(); root != 0; root = GetNextSiblingItem(root))
    collapseBranch(root);
}

void KivoSchemaTreeCtrl::collapseBranch(HTREEITEM item) {
  for (HTREEITEM child = GetChildItem(item); child != 0; child = GetNextSiblingItem(child))
    if (isBranch(child))
      collapseBranch(child);
  // Closing a branch around the caret moves the caret to the branch; that is no choice of the
  // user's, and the chosen leaf stays chosen (a cell editor's tree is closed before its value
  // is read).
  const bool wasCollapsing = std::exchange(collapsing_, true);
  Expand(item, TVE_COLLAPSE);
  // Putting back the previous value instead of false keeps the guard up for an outer collapse if
  // this one was started from within it.
  collapsing_ = wasCollapsing;
}

void KivoSchemaTreeCtrl::collapseSiblings(HTREEITEM item) {
  for (HTREEITEM sibling = GetNextSiblingItem(item); sibling != 0;
       sibling = GetNextSiblingItem(sibling))
    if (isBranch(sibling))
      collapseBranch(sibling);
  for (HTREEITEM sibling = GetPrevSiblingItem(item); sibling != 0;
       sibling = GetPrevSiblingItem(sibling))
    if (isBranch(sibling))
      collapseBranch(sibling);
}

bool KivoSchemaTreeCtrl::onSelectionChanged(NMHDR *header, LRESULT *) {
  if (collapsing_)
    return true;
  currentItem_ = itemOf(header);
  selectedLeaf_ = currentItem_ != 0 && !isBranch(currentItem_) ? currentItem_ : 0;
  return false;
}

bool KivoSchemaTreeCtrl::onItemExpanding(NMHDR *header, LRESULT *) {
  const HTREEITEM item = itemOf(header);
  // Cleared at every notice, so that the handle names a branch only when the present expansion
  // needs filling.
  pendingItem_ = 0;
  currentItem_ = item;
  collapseSiblings(item);
  const UINT action = reinterpret_cast<const NMTREEVIEW *>(header)->action;
  // A branch that has children is not filled twice, while one that stayed empty becomes pending
  // again at its next expanding notice. This is set after collapseSiblings because a nested
  // expanding notice would clear it.
  if (action == TVE_EXPAND && isBranch(item) && GetChildItem(item) == 0)
    pendingItem_ = item;
  return false;
}

// A branch opens or closes as usual; only a leaf's double-click reaches the dialog.
bool KivoSchemaTreeCtrl::onDoubleClick(NMHDR *, LRESULT *result) {
  *result = 0;
  // The double-click notice names no item, so the current item stands for the one clicked.
  return currentItem_ != 0 && isBranch(currentItem_);
}

bool KivoSchemaTreeCtrl::onItemDeleted(NMHDR *header, LRESULT *) {
  const HTREEITEM item = reinterpret_cast<const NMTREEVIEW *>(header)->itemOld.hItem;
  // One item can sit in several handles, as a chosen leaf is usually the current item too, so all
  // three are checked.
  for (HTREEITEM *kept : {&selectedLeaf_, &pendingItem_, &currentItem_})
    if (*kept == item)
      *kept = 0;
  return false;
}

const MessageMap *KivoSchemaTreeCtrl::GetMessageMap() const {
  // ANSI and wide notices share a handler because the handlers read only item handles and the
  // action, not the text.
  static const MessageMap map =
      MessageMap(CTreeCtrl::GetMessageMap())
          .reflectNotify(TVN_SELCHANGED, &KivoSchemaTreeCtrl::onSelectionChanged)
          .reflectNotify(TVN_SELCHANGEDW, &KivoSchemaTreeCtrl::onSelectionChanged)
          .reflectNotify(TVN_ITEMEXPANDING, &KivoSchemaTreeCtrl::onItemExpanding)
          .reflectNotify(TVN_ITEMEXPANDINGW, &KivoSchemaTreeCtrl::onItemExpanding)
          .reflectNotify(NM_DBLCLK, &KivoSchemaTreeCtrl::onDoubleClick)
          .reflectNotify(TVN_DELETEITEM, &KivoSchemaTreeCtrl::onItemDeleted);
  return &map;
}
