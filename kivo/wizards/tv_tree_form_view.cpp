/*
 * Shows template commands in a tree control, where each inserted item carries its node's pointer
 * and the node keeps the item's handle in treeItem. A full build runs clearTree and then
 * appendNode for each node; an update runs beginUpdate, updateNode for each node, and endUpdate.
 * Both walk the nodes in document order and share parentCursor_, the item new ones go under, while
 * the update also moves afterCursor_, the sibling they follow. Outside such a pass, insertNode and
 * removeSelectedItem work from the current selection. Selections, expansions and double-clicks
 * leave through sendCommand as a WM_COMMAND to the frame.
 */
#include "kivo/wizards/tv_tree_form_view.h"

#include "host/ui/colours.h"
#include "host/ui/control_classes.h"
#include "host/ui/menu.h"
#include "host/ui/message_map.h"
#include "kivo/wizards/form_view_layout.h"
#include "kivo/wizards/section_editor.h"
#include "kivo/wizards/view_lock.h"

using namespace host::ui;

namespace {

constexpr int kTreeImageGrowth = 7;
// The context menus: the first pop-up of the frame's menu for an item, the third elsewhere.
constexpr int kItemMenu = 0;
constexpr int kTreeMenu = 2;

bool isLeafKind(int kind) { return kind == kNodeOpen || kind == kNodeDisplay; }

bool isContainerKind(int kind) {
  return kind == kNodeRepeat || kind == kNodeLimit || kind == kNodeOmit || kind == kNodeOtherwise;
}

bool isEndKind(int kind) { return kind == kNodeRepeatEnd || kind == kNodeLimitEnd; }

} // namespace

TVTreeFormView::TVTreeFormView() : CFormView(kTemplateId) {}

bool TVTreeFormView::Create(DWORD style, const RECT &rect, CWnd *parent, UINT id,
                            CCreateContext *context) {
  if (!CFormView::Create(style, rect, parent, id, context))
    return false;
  if (tree_.SubclassDlgItem(kTreeId, this))
    return true;
  createError_ = "the command tree view's layout has no tree " + std::to_string(kTreeId);
  // The handle is detached first, so this object no longer holds the window when it is destroyed.
  host::ui::DestroyWindow(Detach());
  return false;
}

bool TVTreeFormView::attachImages() {
  // The image list is made once and kept, so a later call only attaches it again.
  if (images_.GetSafeHandle() == 0)
    images_.Create(kImagesId, kFormImageWidth, kTreeImageGrowth, kWhite);
  tree_.SetImageList(&images_, TVSIL_NORMAL);
  return true;
}

void TVTreeFormView::lockTree(int flag) { lockViewControl(*this, tree_, flag); }

// The cursors are reset along with the items: appendNode builds from parentCursor_, which would
// otherwise name a deleted item.
void TVTreeFormView::clearTree() {
  tree_.DeleteAllItems();
  parentCursor_ = TVI_ROOT;
  afterCursor_ = TVI_FIRST;
  pendingContainers_.clear();
}

HTREEITEM TVTreeFormView::insertItemFor(KivoCommandNode &node, HTREEITEM parent,
                                        HTREEITEM after) {
  const int image = KivoTemplateTreeCtrl::imageOf(node);
  const HTREEITEM item =
      tree_.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, node.text.str(),
                       image, image, 0, 0, reinterpret_cast<LPARAM>(&node), parent, after);
  // A failed insert stores 0 here, the mark of a node without an item. The item holds a bare
  // pointer, so the node has to outlive it or be taken out of the item data first.
  node.treeItem = static_cast<int>(item);
  return item;
}

// A nonzero treeItem is not proof enough, since deleting an item also deletes those below it and
// leaves their nodes' handles as they were. The control itself is asked.
bool TVTreeFormView::hasItem(const KivoCommandNode &node) const {
  TVITEM record;
  record.mask = TVIF_PARAM;
  record.hItem = static_cast<HTREEITEM>(node.treeItem);
  return node.treeItem != 0 && tree_.GetItem(&record);
}

bool TVTreeFormView::appendNode(KivoCommandNode *node) {
  if (node == nullptr)
    return false;
  if (isLeafKind(node->kind))
    return insertItemFor(*node, parentCursor_, TVI_LAST) != 0;
  // For REPEAT, OPEN, REPEAT END, the REPEAT's item becomes the parent, the OPEN lands below it,
  // and the END adds no item but moves the cursor back up. An END at the top level changes
  // nothing.
  if (isContainerKind(node->kind)) {
    const HTREEITEM item = insertItemFor(*node, parentCursor_, TVI_LAST);
    if (item == 0)
      return false;
    parentCursor_ = item;
    return true;
  }
  if (isEndKind(node->kind) && parentCursor_ != TVI_ROOT)
    parentCursor_ = tree_.parentOrRoot(parentCursor_);
  return true;
}

void TVTreeFormView::beginUpdate() {
  parentCursor_ = TVI_ROOT;
  afterCursor_ = TVI_FIRST;
  pendingContainers_.clear();
}

void TVTreeFormView::endUpdate() {
  // The container met last is at the front, so an inner item is deleted before the outer one that
  // would take it along.
  for (KivoCommandNode *container : pendingContainers_)
    if (container->treeItem != 0) {
      tree_.DeleteItem(static_cast<HTREEITEM>(container->treeItem));
      container->treeItem = 0;
    }
  pendingContainers_.clear();
}

bool TVTreeFormView::updateNode(KivoCommandNode *node) {
  if (node == nullptr)
    return false;
  const auto item = static_cast<HTREEITEM>(node->treeItem);
  if (isLeafKind(node->kind)) {
    if (node->pending != 0) {
      if (hasItem(*node))
        tree_.DeleteItem(item);
      node->treeItem = 0;
      return true;
    }
    // The parent check rescues commands from a vanished container: that container never becomes
    // parentCursor_, so its items fail the check and are made again one level up before its own
    // item is deleted.
    if (!hasItem(*node) || tree_.parentOrRoot(item) != parentCursor_) {
      if (hasItem(*node))
        tree_.DeleteItem(item);
      if (insertItemFor(*node, parentCursor_, afterCursor_) == 0)
        return false;
    }
    afterCursor_ = static_cast<HTREEITEM>(node->treeItem);
    return true;
  }
  if (isContainerKind(node->kind)) {
    if (node->pending != 0) {
      // The node leaves the list at the end of the pass; its item must not point to it.
      if (hasItem(*node))
        tree_.SetItemData(item, 0);
      // The front entry is the innermost waiting container, the one the next END is compared with.
      // The cursors stay put, so what follows is placed as if the container were not there.
      pendingContainers_.push_front(node);
      return true;
    }
    if (!hasItem(*node) || tree_.parentOrRoot(item) != parentCursor_) {
      // A container under the wrong parent is made again; the stale item goes with the
      // items below it, whose nodes follow in this pass and are made again in turn.
      const bool stale = hasItem(*node);
      if (insertItemFor(*node, parentCursor_, afterCursor_) == 0)
        return false;
      // The local handle still names the old item, since insertItemFor has put the new one into
      // treeItem.
      if (stale)
        tree_.DeleteItem(item);
      node->expanded = 1;
    }
    parentCursor_ = static_cast<HTREEITEM>(node->treeItem);
    afterCursor_ = TVI_FIRST;
    return true;
  }
  if (isEndKind(node->kind)) {
    if (node->pending != 0) {
      // The text decides whether this END belongs to the innermost waiting container. The commands
      // that stayed have been made again outside its item by now, so the delete does not take them
      // along.
      if (!pendingContainers_.empty() && pendingContainers_.front()->text == node->text) {
        KivoCommandNode *container = pendingContainers_.front();
        if (container->treeItem != 0)
          tree_.DeleteItem(static_cast<HTREEITEM>(container->treeItem));
        container->treeItem = 0;
        pendingContainers_.pop_front();
      }
      return true;
    }
    // The closed container becomes the sibling to follow, so it is read before parentCursor_ moves
    // up. After a REPEAT inside a LIMIT, the next command goes behind the REPEAT, still under the
    // LIMIT.
    afterCursor_ = parentCursor_ == TVI_ROOT ? TVI_FIRST : parentCursor_;
    parentCursor_ = parentCursor_ == TVI_ROOT ? TVI_ROOT : tree_.parentOrRoot(parentCursor_);
  }
  return true;
}

// The place depends on the selection: behind a leaf, first inside a container that is empty or
// expanded, and behind a container that is collapsed over its children. OMIT and OTHERWISE need a
// selected REPEAT. Other combinations insert nothing and return false.
bool TVTreeFormView::insertNode(KivoCommandNode *node) {
  if (node == nullptr)
    return false;
  const HTREEITEM selected = tree_.GetSelectedItem();
  const HTREEITEM parent = selected == 0 ? TVI_ROOT : tree_.parentOrRoot(selected);
  const int selectedKind = itemKind(selected);
  HTREEITEM item = 0;
  if (node->kind == kNodeOpen && selected == 0) {
    item = insertItemFor(*node, TVI_ROOT, TVI_FIRST);
  } else if (node->kind == kNodeOpen || node->kind == kNodeDisplay || node->kind == kNodeRepeat ||
             node->kind == kNodeLimit) {
    if (isLeafKind(selectedKind)) {
      item = insertItemFor(*node, parent, selected);
    } else if (isContainerKind(selectedKind)) {
      if (tree_.GetChildItem(selected) == 0) {
        item = insertItemFor(*node, selected, TVI_FIRST);
        // The expansion follows the insert, because an item without children has nothing to
        // expand.
        tree_.Expand(selected, TVE_EXPAND);
      } else if (isExpanded(selected)) {
        item = insertItemFor(*node, selected, TVI_FIRST);
      } else {
        item = insertItemFor(*node, parent, selected);
      }
    }
  } else if (node->kind == kNodeOmit && selectedKind == kNodeRepeat) {
    // The OMIT goes around the REPEAT: its item takes the REPEAT in as its first child.
    item = insertItemFor(*node, parent, selected);
    if (item == 0)
      return false;
    tree_.SelectItem(item);
    tree_.moveIntoFirst(selected, item);
    return true;
  } else if (node->kind == kNodeOtherwise && selectedKind == kNodeRepeat) {
    item = insertItemFor(*node, parent, selected);
  }
  if (item == 0)
    return false;
  tree_.SelectItem(item);
  // A selection made by the program reaches onSelectionChanged as TVC_UNKNOWN and is ignored
  // there, so the command is sent here.
  sendCommand(kShowSelectedCommand);
  return true;
}

void TVTreeFormView::removeSelectedItem(int answer) {
  const HTREEITEM selected = tree_.GetSelectedItem();
  if (selected == 0)
    return;
  // The next selection is found while the item still has its place. It lies outside the item, so
  // it survives the delete; for a lone top item there is none.
  HTREEITEM next = tree_.GetPrevSiblingItem(selected);
  if (next == 0)
    next = tree_.GetParentItem(selected);
  if (answer == 0)
    tree_.promoteChildren(selected);
  tree_.DeleteItem(selected);
  if (next != 0)
    tree_.SelectItem(next);
}

KivoCommandNode *TVTreeFormView::selectedNode() const {
  return tree_.nodeOf(tree_.GetSelectedItem());
}

bool TVTreeFormView::isContainerOpen() const {
  const HTREEITEM selected = tree_.GetSelectedItem();
  if (selected == 0)
    return false;
  // These are the cases in which insertNode puts an ordinary command inside the selected container
  // and not behind it.
  if (tree_.GetChildItem(selected) != 0)
    return isExpanded(selected);
  const int kind = itemKind(selected);
  return kind != kNodeOpen && kind != kNodeDisplay;
}

bool TVTreeFormView::selectedHasChildren() const {
  const HTREEITEM selected = tree_.GetSelectedItem();
  return selected != 0 && tree_.GetChildItem(selected) != 0;
}

int TVTreeFormView::itemKind(HTREEITEM item) const {
  const KivoCommandNode *node = tree_.nodeOf(item);
  return node == nullptr ? -1 : node->kind;
}

bool TVTreeFormView::isExpanded(HTREEITEM item) const {
  return item != 0 && tree_.GetItemState(item, TVIS_EXPANDED) != 0;
}

void TVTreeFormView::revealItem(HTREEITEM item, UINT code) {
  if (item == 0)
    item = tree_.GetRootItem();
  if (item == 0)
    return;
  if (tree_.GetChildItem(item) != 0)
    tree_.Expand(item, code);
  tree_.EnsureVisible(item);
  tree_.SelectItem(item);
}

void TVTreeFormView::selectItemOnly(HTREEITEM item) {
  if (item != 0)
    tree_.EnsureVisible(item);
  tree_.SelectItem(item);
}

void TVTreeFormView::setSelectedText(const KivoString &text) {
  if (const HTREEITEM selected = tree_.GetSelectedItem())
    tree_.SetItemText(selected, text.str());
}

void TVTreeFormView::refreshSelectedText(const KivoCommandNode *node) {
  if (node != nullptr)
    setSelectedText(node->text);
}

bool TVTreeFormView::getDrop(KivoCommandNode &moved, KivoCommandNode &target, int &below) {
  KivoCommandNode *movedNode = nullptr;
  KivoCommandNode *targetNode = nullptr;
  bool droppedBelow = false;
  // When nothing was dropped, the caller's three values are left untouched.
  if (!tree_.getDroppedNodes(movedNode, targetNode, droppedBelow))
    return false;
  moved = *movedNode;
  target = *targetNode;
  below = droppedBelow ? 1 : 0;
  return true;
}

// The newline goes before each item, so a nonempty outline begins with one: item A with child B
// gives newline, A, newline, tab, B. Collapsed items are written with their children too.
void TVTreeFormView::outlineLevel(HTREEITEM parent, int depth, std::string &text) const {
  for (HTREEITEM item = tree_.GetChildItem(parent); item != 0;
       item = tree_.GetNextSiblingItem(item)) {
    text += '\n';
    text.append(static_cast<std::size_t>(depth), '\t');
    text += tree_.GetItemText(item);
    if (tree_.GetChildItem(item) != 0)
      outlineLevel(item, depth + 1, text);
  }
}

void TVTreeFormView::outlineText(KivoString &text) const {
  std::string outline;
  outlineLevel(TVI_ROOT, 0, outline);
  text = KivoString(std::move(outline));
}

void TVTreeFormView::sendCommand(UINT id) {
  // SendMessage returns only after the frame has handled the command, so callers go on with its
  // effects in place. Without a live frame window the command is dropped.
  if (frame_ != nullptr && IsWindow(frame_->m_hWnd))
    frame_->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

LRESULT TVTreeFormView::onSize(WPARAM, LPARAM size) {
  const int width = LOWORD(static_cast<std::uintptr_t>(size));
  const int height = HIWORD(static_cast<std::uintptr_t>(size));
  // A size can arrive before the tree is attached, or be too small for the margins; the tree then
  // keeps its place, so it is never given a zero or negative size.
  if (IsWindow(tree_.m_hWnd) && width > 2 * kFormMargin && height > 2 * kFormMargin)
    tree_.MoveWindow(kFormMargin, kFormMargin, width - 2 * kFormMargin, height - 2 * kFormMargin);
  return Default();
}

LRESULT TVTreeFormView::onContextMenu(WPARAM, LPARAM at) {
  CMenu menu;
  if (!menu.LoadMenu(kMenuId))
    return 0;
  const POINT screen = PointOf(at);
  RECT origin;
  tree_.GetWindowRect(&origin);
  UINT flags = 0;
  // The hit test takes coordinates relative to the tree: a click at 250, 130 with the tree's
  // corner at 200, 100 tests 50, 30.
  const HTREEITEM item =
      tree_.HitTest({screen.x - origin.left, screen.y - origin.top}, &flags);
  const bool onItem = item != 0 && (flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT)) != 0;
  // Selecting the item first makes selectedNode answer for it when the frame receives the menu's
  // command.
  if (onItem)
    tree_.SelectItem(item);
  CMenu *popup = menu.GetSubMenu(onItem ? kItemMenu : kTreeMenu);
  const HWND owner = frame_ != nullptr ? frame_->m_hWnd : 0;
  if (popup != nullptr && IsWindow(owner))
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, owner);
  return 0;
}

void TVTreeFormView::onSelectionChanged(NMHDR *header, LRESULT *) {
  if (reinterpret_cast<NMTREEVIEW *>(header)->action != TVC_UNKNOWN)
    sendCommand(kShowSelectedCommand);
}

void TVTreeFormView::onItemExpanded(NMHDR *, LRESULT *) {
  if (!tree_.isHandlingProgramRequest())
    sendCommand(kShowSelectedCommand);
}

void TVTreeFormView::onDoubleClick(NMHDR *, LRESULT *result) {
  // The result of 1 keeps the control from its own double-click action, which would expand or
  // collapse the item.
  sendCommand(kModifyCommand);
  *result = 1;
}

const MessageMap *TVTreeFormView::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(CFormView::GetMessageMap())
          .on(WM_SIZE, &TVTreeFormView::onSize)
          .on(WM_CONTEXTMENU, &TVTreeFormView::onContextMenu)
          .notify(TVN_SELCHANGED, kTreeId, &TVTreeFormView::onSelectionChanged)
          .notify(TVN_ITEMEXPANDED, kTreeId, &TVTreeFormView::onItemExpanded)
          .notify(NM_DBLCLK, kTreeId, &TVTreeFormView::onDoubleClick);
  return &map;
}
