/*
 * Shows a template's commands as a tree, checks that each command's source is defined where the
 * command can reach it, and decides where an item may be dropped. The item data of each row points
 * to its KivoCommandNode, and the node in turn records its item handle, its expanded state and its
 * error flag. Names come from decoding the marker text anew at each question. validateAll walks
 * the tree from the top and sets the error flags, on which the searches for a defining item rely.
 * After a drop the control sends a command to its parent view, and getDroppedNodes supplies the
 * nodes concerned.
 */
#include "kivo/wizards/template_tree_ctrl.h"

#include "host/ui/message_map.h"
#include "kivo/command/connector.h"
#include "kivo/command/field.h"
#include "kivo/command/replicator.h"
#include "kivo/command/stipulator.h"
#include "kivo/wizards/section_editor.h"
#include "kivo/wizards/tv_tree_form_view.h"

#include <vector>

using namespace host::ui;

namespace {

// Tooltip notifications, and the message that switches a tooltip window off.
constexpr UINT kFirstTooltipCode = static_cast<UINT>(-549);
// The codes are negative numbers held as unsigned, so -549 is the smaller value and the range runs
// from it up to -520.
constexpr UINT kLastTooltipCode = static_cast<UINT>(-520);
constexpr UINT kTooltipActivate = WM_USER + 1;

KivoString markerText(const KivoCommandNode &node) {
  return KivoString(node.marker != nullptr && node.marker->getText() != nullptr
                        ? node.marker->getText()
                        : "");
}

// The names a command uses and defines, decoded as the command of its marker's type; false
// when the text does not decode.
struct CommandNames {
  KivoString used;
  KivoString defined;
};

// The marker's type, not the node's kind, chooses the decoder. A display only uses a name, an open
// only defines one, and the others do both. The names may be filled even when the status reports a
// failure, so they count only when the result is true.
bool decodeNames(const KivoCommandNode &node, CommandNames &names) {
  if (node.marker == nullptr)
    return false;
  const KivoMarker &marker = *node.marker;
  const KivoString text = markerText(node);
  KivoStatus status;
  if (marker.isDisplay()) {
    const Field field(status, text);
    names.used = field.getSourceName();
  } else if (marker.isOpen()) {
    const Connector connector(status, text);
    names.defined = connector.getName();
  } else if (marker.isRepeat() || marker.isMaster()) {
    const Replicator replicator(status, text);
    names.used = replicator.getSourceName();
    names.defined = replicator.getName();
  } else if (marker.isLimit()) {
    const Stipulator stipulator(status, text);
    names.used = stipulator.getSourceName();
    names.defined = stipulator.getName();
  } else {
    return false;
  }
  return status.isOk();
}

} // namespace

KivoTemplateTreeCtrl::KivoTemplateTreeCtrl() { dragEnabled = true; }

KivoCommandNode *KivoTemplateTreeCtrl::nodeOf(HTREEITEM item) const {
  return item == 0 ? nullptr : reinterpret_cast<KivoCommandNode *>(GetItemData(item));
}

int KivoTemplateTreeCtrl::imageOf(const KivoCommandNode &node) {
  int image = 0;
  switch (node.kind) {
  case kNodeOpen:
    image = 1;
    break;
  case kNodeRepeat:
    image = 2;
    break;
  case kNodeLimit:
    image = 3;
    break;
  case kNodeOmit:
    image = 4;
    break;
  case kNodeOtherwise:
    image = 5;
    break;
  default:
    break;
  }
  return node.error != 0 ? image + kErrorImageOffset : image;
}

void KivoTemplateTreeCtrl::showNode(HTREEITEM item, KivoCommandNode &node) {
  TVITEM record;
  record.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  record.hItem = item;
  record.pszText = const_cast<char *>(node.text.c_str());
  record.iImage = record.iSelectedImage = imageOf(node);
  record.lParam = reinterpret_cast<LPARAM>(&node);
  if (SetItem(&record))
    node.treeItem = static_cast<int>(item);
}

// The copy carries the same node pointer as the item it was made from, so the node's handle must
// move on to the copy.
void KivoTemplateTreeCtrl::itemCopied(HTREEITEM, HTREEITEM copy) {
  if (KivoCommandNode *node = nodeOf(copy))
    node->treeItem = static_cast<int>(copy);
}

// The result tells whether the text decoded, not whether a name was found: an open command that
// decodes gives true with an empty name. Callers that need a name must test both.
bool KivoTemplateTreeCtrl::usedSourceName(const KivoCommandNode &node, KivoString &name) {
  CommandNames names;
  const bool decoded = decodeNames(node, names);
  const bool uses = node.kind == kNodeDisplay || node.kind == kNodeRepeat ||
                    node.kind == kNodeLimit || node.kind == kNodeOmit ||
                    node.kind == kNodeOtherwise;
  name = decoded && uses ? names.used : KivoString();
  return decoded;
}

bool KivoTemplateTreeCtrl::definedSourceName(const KivoCommandNode &node, KivoString &name) {
  CommandNames names;
  const bool decoded = decodeNames(node, names);
  const bool defines = node.kind == kNodeOpen || node.kind == kNodeRepeat ||
                       node.kind == kNodeLimit || node.kind == kNodeOmit ||
                       node.kind == kNodeOtherwise;
  name = decoded && defines ? names.defined : KivoString();
  return decoded;
}

bool KivoTemplateTreeCtrl::isOpenC(HTREEITEM item) const {
  const KivoCommandNode *node = nodeOf(item);
  return node != nullptr && node->kind == kNodeOpen && node->marker != nullptr &&
         node->marker->getLetter() == 'C';
}

// An item moves only among its siblings, and not to the place it already has. An open command with
// the letter C that is first in its container may go only below another such command.
bool KivoTemplateTreeCtrl::canDropBelow(HTREEITEM dragged, HTREEITEM target) {
  if (dragged == target)
    return false;
  const bool firstInContainer =
      GetParentItem(dragged) != 0 && GetPrevSiblingItem(dragged) == 0;
  if (isOpenC(dragged) && firstInContainer && !isOpenC(target))
    return false;
  if (GetPrevSiblingItem(dragged) == target)
    return false;
  return GetParentItem(dragged) == GetParentItem(target);
}

bool KivoTemplateTreeCtrl::canDropAbove(HTREEITEM dragged, HTREEITEM target) {
  if (dragged == target || GetNextSiblingItem(dragged) == target)
    return false;
  // These two permissions stand before the parent comparison at the end, so an open command with
  // the letter C may leave its container for the top of the tree or for a place above another such
  // command.
  if (isOpenC(dragged) && target == GetRootItem())
    return true;
  if (isOpenC(dragged) && isOpenC(target))
    return true;
  if (isOpenC(dragged) && GetPrevSiblingItem(dragged) == 0 && GetParentItem(target) == 0)
    return false;
  if (putsSourceBehindUse(dragged, target))
    return false;
  return GetParentItem(dragged) == GetParentItem(target);
}

// Only the target itself is examined, and only when it is an open command at the top level. Moving
// a repeat that uses "A" above the open command that defines "A" is such a case.
bool KivoTemplateTreeCtrl::putsSourceBehindUse(HTREEITEM dragged, HTREEITEM target) const {
  const KivoCommandNode *moved = nodeOf(dragged);
  const KivoCommandNode *open = nodeOf(target);
  if (moved == nullptr || open == nullptr || moved->kind == kNodeOpen ||
      open->kind != kNodeOpen || GetParentItem(target) != 0)
    return false;
  KivoString used;
  KivoString defined;
  return usedSourceName(*moved, used) && !used.isEmpty() && definedSourceName(*open, defined) &&
         used == defined;
}

// A tree without items also counts as entirely in error, since no valid item is found.
bool KivoTemplateTreeCtrl::allItemsInError() const { return !hasValidItem(TVI_ROOT); }

bool KivoTemplateTreeCtrl::hasValidItem(HTREEITEM parent) const {
  for (HTREEITEM item = GetChildItem(parent); item != 0; item = GetNextSiblingItem(item)) {
    const KivoCommandNode *node = nodeOf(item);
    if ((node != nullptr && node->error == 0) || hasValidItem(item))
      return true;
  }
  return false;
}

void KivoTemplateTreeCtrl::validateAll() {
  validateLevel(TVI_ROOT);
  Invalidate();
}

// A container gets its flag before its children, and a sibling before the ones after it.
// isValidDefiner rejects nodes in error, so the searches through earlier siblings and containers
// need those flags set first; an error in a source thus passes on to the commands that use it.
void KivoTemplateTreeCtrl::validateLevel(HTREEITEM parent) {
  for (HTREEITEM item = GetChildItem(parent); item != 0; item = GetNextSiblingItem(item)) {
    if (KivoCommandNode *node = nodeOf(item)) {
      if (node->expanded != 0)
        Expand(item, TVE_EXPAND);
      CommandNames names;
      // isValidHere uses the item's node without a null test, so it may be called only for an item
      // that has one, as here.
      node->error = decodeNames(*node, names) && isValidHere(item) ? 0 : 1;
      showNode(item, *node);
    }
    validateLevel(item);
  }
}

// A negative kind accepts a node of any kind.
bool KivoTemplateTreeCtrl::isValidDefiner(HTREEITEM item, int kind, const KivoString &name) const {
  const KivoCommandNode *node = nodeOf(item);
  if (node == nullptr || node->error != 0 || (kind >= 0 && node->kind != kind))
    return false;
  KivoString defined;
  return definedSourceName(*node, defined) && defined == name;
}

bool KivoTemplateTreeCtrl::omitDefines(HTREEITEM omit, const KivoString &name) const {
  for (HTREEITEM child = GetChildItem(omit); child != 0; child = GetNextSiblingItem(child))
    if (isValidDefiner(child, kNodeRepeat, name))
      return true;
  return false;
}

bool KivoTemplateTreeCtrl::openAmongPrevious(HTREEITEM item, const KivoString &name) const {
  for (HTREEITEM sibling = GetPrevSiblingItem(item); sibling != 0;
       sibling = GetPrevSiblingItem(sibling))
    if (isValidDefiner(sibling, kNodeOpen, name))
      return true;
  return false;
}

bool KivoTemplateTreeCtrl::isValidHere(HTREEITEM item) const {
  const KivoCommandNode *node = nodeOf(item);
  if (node->kind == kNodeOpen)
    return true;
  KivoString used;
  if (!usedSourceName(*node, used))
    return false;
  if (node->kind == kNodeOmit)
    return omitDefines(item, used);
  if (node->kind == kNodeOtherwise) {
    for (HTREEITEM sibling = GetPrevSiblingItem(item); sibling != 0;
         sibling = GetPrevSiblingItem(sibling)) {
      const KivoCommandNode *before = nodeOf(sibling);
      if (isValidDefiner(sibling, -1, used) ||
          (before != nullptr && before->kind == kNodeOmit && omitDefines(sibling, used)))
        return true;
    }
    return false;
  }
  // Opens beside the item are tried first, then each container outward, together with the opens
  // before it. Take an open "A" followed by a repeat that uses "A" and defines "B": a display
  // inside the repeat may use "B" from its container or "A" from the open before that container.
  if (openAmongPrevious(item, used))
    return true;
  for (HTREEITEM container = GetParentItem(item); container != 0;
       container = GetParentItem(container))
    if (isValidDefiner(container, -1, used) || openAmongPrevious(container, used))
      return true;
  return false;
}

// Searches upward from the selection for the nearest valid node that defines a name. At the
// selection's own level only open commands count, the selected item included; further out a
// container of any kind counts, before the opens that precede it. Null means no selection or no
// such node.
KivoCommandNode *KivoTemplateTreeCtrl::findSourceItem() const {
  const auto namedOpen = [this](HTREEITEM item) {
    const KivoCommandNode *node = nodeOf(item);
    KivoString name;
    return node != nullptr && node->kind == kNodeOpen && node->error == 0 &&
           definedSourceName(*node, name) && !name.isEmpty();
  };
  const HTREEITEM selected = GetSelectedItem();
  if (selected == 0)
    return nullptr;
  for (HTREEITEM item = selected; item != 0; item = GetPrevSiblingItem(item))
    if (namedOpen(item))
      return nodeOf(item);
  for (HTREEITEM container = GetParentItem(selected); container != 0;
       container = GetParentItem(container)) {
    KivoCommandNode *node = nodeOf(container);
    KivoString name;
    if (node != nullptr && node->error == 0 && definedSourceName(*node, name) && !name.isEmpty())
      return node;
    for (HTREEITEM item = GetPrevSiblingItem(container); item != 0;
         item = GetPrevSiblingItem(item))
      if (namedOpen(item))
        return nodeOf(item);
  }
  return nullptr;
}

void KivoTemplateTreeCtrl::promoteChildren(HTREEITEM item) {
  std::vector<HTREEITEM> children;
  for (HTREEITEM child = GetChildItem(item); child != 0; child = GetNextSiblingItem(child))
    children.push_back(child);
  const HTREEITEM parent = parentOrRoot(item);
  // Moving this mark along keeps the order: children a and b end up as item, a, b, while inserting
  // each directly after the item would give b, a. A failed copy leaves the mark at the last
  // success.
  HTREEITEM after = item;
  for (HTREEITEM child : children)
    if (const HTREEITEM copy = copySubtree(child, parent, after))
      after = copy;
}

bool KivoTemplateTreeCtrl::getDroppedNodes(KivoCommandNode *&moved, KivoCommandNode *&target,
                                           bool &below) {
  moved = nodeOf(getDroppedItem());
  target = nodeOf(getDropTargetItem());
  if (moved == nullptr || target == nullptr)
    return false;
  // The node's handle is set to the dropped item, so that it names the item at its new place.
  moved->treeItem = static_cast<int>(getDroppedItem());
  below = wasDroppedBelow();
  return true;
}

LRESULT KivoTemplateTreeCtrl::onLButtonUpAfterDrop(WPARAM keys, LPARAM point) {
  const LRESULT result = onLButtonUp(keys, point);
  if (dropped) {
    auto *view = dynamic_cast<TVTreeFormView *>(GetParent());
    if (view != nullptr && IsWindow(view->m_hWnd) && view->getFrame() != nullptr &&
        IsWindow(view->getFrame()->m_hWnd))
      view->sendCommand(kDropCommand);
    // The flag is cleared even when no live view received the command, so a later button release
    // does not report the same drop again.
    dropped = false;
  }
  return result;
}

bool KivoTemplateTreeCtrl::onItemExpanding(NMHDR *header, LRESULT *) {
  const auto *record = reinterpret_cast<NMTREEVIEW *>(header);
  // This notification comes before the item changes, so the new state is taken from the requested
  // action and not from the item.
  if (KivoCommandNode *node = nodeOf(record->itemNew.hItem))
    node->expanded = record->action == TVE_EXPAND ? 1 : 0;
  return false;
}

LRESULT KivoTemplateTreeCtrl::onExpand(WPARAM code, LPARAM item) {
  const LRESULT done = Default();
  // An expansion by program tells nobody once the item was open: the node follows it here.
  const auto handle = static_cast<HTREEITEM>(item);
  if (KivoCommandNode *node = done != 0 && IsWindow(m_hWnd) ? nodeOf(handle) : nullptr;
      node != nullptr && (code & (TVE_EXPAND | TVE_COLLAPSE)) != 0)
    node->expanded = GetItemState(handle, TVIS_EXPANDED) != 0 ? 1 : 0;
  return done;
}

bool KivoTemplateTreeCtrl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result) {
  if (message == WM_NOTIFY && lParam != 0) {
    // Each tooltip notification is answered by deactivating the tooltip window that sent it, and
    // the message then takes its normal way through the base class.
    const auto *header = reinterpret_cast<const NMHDR *>(lParam);
    if (header->code >= kFirstTooltipCode && header->code <= kLastTooltipCode)
      host::ui::SendMessage(header->hwndFrom, kTooltipActivate, 0, 0);
  }
  return KivoDragTreeCtrl::OnWndMsg(message, wParam, lParam, result);
}

const MessageMap *KivoTemplateTreeCtrl::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(KivoDragTreeCtrl::GetMessageMap())
          .on(WM_LBUTTONUP, &KivoTemplateTreeCtrl::onLButtonUpAfterDrop)
          .on(TVM_EXPAND, &KivoTemplateTreeCtrl::onExpand)
          .reflectNotify(TVN_ITEMEXPANDING, &KivoTemplateTreeCtrl::onItemExpanding);
  return &map;
}
