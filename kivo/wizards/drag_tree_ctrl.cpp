/*
 * Lets a tree item be dragged to a new place among its siblings, or under another parent, by
 * copying its subtree and then deleting the original. onBeginDrag captures the mouse and starts
 * the scroll timer; each onMouseMove picks the drop target and the side of it, and onLButtonUp
 * carries out the move before endDrag clears the drag state. The cursor is part of that state:
 * onMouseMove sets the arrow or the no-entry shape, and onLButtonUp drops only while the arrow is
 * showing. Since a move yields new item handles, callers must go on with the returned handle, and
 * onItemDeleted zeroes stored handles as their items go.
 */
#include "kivo/wizards/drag_tree_ctrl.h"

#include "host/ui/control_classes.h"
#include "host/ui/message_map.h"

#include <vector>

using namespace host::ui;
using host::win32::GetCursor;
using host::win32::LoadCursor;
using host::win32::SetCursor;

namespace {

// WM_SETCURSOR's hit area for the client area.
constexpr WORD kClientArea = 1;

} // namespace

// Both are shared system cursors, so they are never destroyed here. onLButtonUp compares the
// current cursor with arrowCursor by handle, so the arrow has to be set through this member.
KivoDragTreeCtrl::KivoDragTreeCtrl()
    : arrowCursor(LoadCursor(0, host::win32::IDC_ARROW)),
      noEntryCursor(LoadCursor(0, host::win32::IDC_NO)) {}

bool KivoDragTreeCtrl::isNextSibling(HTREEITEM item, HTREEITEM after) const {
  return GetNextSiblingItem(after) == item;
}

// Climbs from the item through its parents, so an item counts as within itself. The moves rely on
// that: dropping an item onto itself is refused by the same test as dropping it into its own
// subtree.
bool KivoDragTreeCtrl::isWithin(HTREEITEM item, HTREEITEM ancestor) const {
  for (; item != 0; item = GetParentItem(item))
    if (item == ancestor)
      return true;
  return false;
}

HTREEITEM KivoDragTreeCtrl::parentOrRoot(HTREEITEM item) const {
  const HTREEITEM parent = GetParentItem(item);
  return parent == 0 ? TVI_ROOT : parent;
}

// The copy is made before the original is deleted, so a failed insertion leaves the tree as it
// was. Getting the dragged handle back is how a caller recognises a refused or failed move.
HTREEITEM KivoDragTreeCtrl::moveBelow(HTREEITEM dragged, HTREEITEM target) {
  // An item never goes into its own subtree: the copy would copy itself without end.
  if (!canDropBelow(dragged, target) || isNextSibling(dragged, target) ||
      isWithin(target, dragged))
    return dragged;
  const HTREEITEM copy = copySubtree(dragged, parentOrRoot(target), target);
  if (copy == 0)
    return dragged;
  DeleteItem(dragged);
  return copy;
}

// Insertion can only be asked for after a sibling, so "above the target" becomes "after the
// target's previous sibling", or TVI_FIRST when the target leads its level. With siblings A, B, C,
// moving C above B inserts the copy after A, giving A, C, B once the original is deleted.
HTREEITEM KivoDragTreeCtrl::moveAbove(HTREEITEM dragged, HTREEITEM target) {
  if (!canDropAbove(dragged, target) || isWithin(target, dragged))
    return dragged;
  const HTREEITEM previous = GetPrevSiblingItem(target);
  const HTREEITEM copy =
      copySubtree(dragged, parentOrRoot(target), previous == 0 ? TVI_FIRST : previous);
  if (copy == 0)
    return dragged;
  DeleteItem(dragged);
  return copy;
}

// Unlike the two sibling moves, this asks neither canDropBelow nor canDropAbove; only the test
// against the item's own subtree can refuse it. The container is expanded last, when it is sure to
// have a child to show.
HTREEITEM KivoDragTreeCtrl::moveIntoFirst(HTREEITEM item, HTREEITEM container) {
  if (isWithin(container, item))
    return item;
  const HTREEITEM copy = copySubtree(item, container, TVI_FIRST);
  if (copy == 0)
    return item;
  DeleteItem(item);
  Expand(container, TVE_EXPAND);
  return copy;
}

// These defaults allow everything; a derived tree overrides them to restrict drags and drops.
// onMouseMove asks the two drop questions for every item the cursor passes over, and the moves ask
// again, so an override should be quick and free of side effects.
bool KivoDragTreeCtrl::canDropBelow(HTREEITEM, HTREEITEM) { return true; }

bool KivoDragTreeCtrl::canDropAbove(HTREEITEM, HTREEITEM) { return true; }

bool KivoDragTreeCtrl::canDrag(HTREEITEM) { return true; }

void KivoDragTreeCtrl::expandAll(UINT code) { expandLevel(TVI_ROOT, code); }

// The item is expanded before its children are visited, and leaves are skipped because they have
// nothing to open. The recursion goes as deep as the tree.
void KivoDragTreeCtrl::expandLevel(HTREEITEM parent, UINT code) {
  for (HTREEITEM item = GetChildItem(parent); item != 0; item = GetNextSiblingItem(item)) {
    if (GetChildItem(item) != 0) {
      Expand(item, code);
      expandLevel(item, code);
    }
  }
}

// The copy carries the same item data as the original, so until the original is deleted two items
// refer to the same value. itemCopied runs in that interval, while both handles are still valid.
HTREEITEM KivoDragTreeCtrl::copyItem(HTREEITEM item, HTREEITEM parent, HTREEITEM after) {
  TVITEM record;
  record.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM;
  record.hItem = item;
  record.stateMask = ~UINT{0};
  if (!GetItem(&record))
    return 0;
  // The text is fetched separately because the record has no text buffer of its own. This string
  // must live until InsertItem returns, since pszText points into it.
  const std::string text = GetItemText(item);
  TVINSERTSTRUCT insert;
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item = record;
  insert.item.mask |= TVIF_TEXT;
  insert.item.pszText = const_cast<char *>(text.c_str());
  const HTREEITEM copy = InsertItem(&insert);
  if (copy != 0)
    itemCopied(item, copy);
  return copy;
}

// Copies the item first, then its children, each placed after the one made before it, which keeps
// their order. Parents therefore reach itemCopied before their children. The expanded state is
// applied only after the children are in, because an item without children cannot open.
HTREEITEM KivoDragTreeCtrl::copySubtree(HTREEITEM item, HTREEITEM parent, HTREEITEM after) {
  const HTREEITEM copy = copyItem(item, parent, after);
  if (copy == 0)
    return 0;
  HTREEITEM last = TVI_FIRST;
  for (HTREEITEM child = GetChildItem(item); child != 0; child = GetNextSiblingItem(child))
    if (const HTREEITEM made = copySubtree(child, copy, last))
      last = made;
  // A new item comes closed; the copy opens as the original was.
  if (GetItemState(item, TVIS_EXPANDED) != 0)
    Expand(copy, TVE_EXPAND);
  return copy;
}

void KivoDragTreeCtrl::itemCopied(HTREEITEM, HTREEITEM) {}

// Counts tree-view requests while they run, and those lie in the 0x100 message numbers from
// TV_FIRST. It is a counter and not a flag because requests nest: a handler called during one
// request may send another, and the outer one must still count afterwards.
LRESULT KivoDragTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message < TV_FIRST || message >= TV_FIRST + 0x100)
    return CTreeCtrl::WindowProc(message, wParam, lParam);
  // The window may go while the request runs, and the object with it.
  const HWND window = m_hWnd;
  ++programRequests;
  const LRESULT result = CTreeCtrl::WindowProc(message, wParam, lParam);
  if (IsWindow(window))
    --programRequests;
  return result;
}

// Nothing starts unless dragEnabled is on, no drag is running and canDrag agrees. The mouse is
// captured so that moves and the button release still arrive when the cursor is outside the
// control, which auto-scrolling depends on.
bool KivoDragTreeCtrl::onBeginDrag(NMHDR *header, LRESULT *) {
  if (!dragEnabled || dragging)
    return false;
  const auto *record = reinterpret_cast<NMTREEVIEW *>(header);
  const HTREEITEM item = HitTest(record->ptDrag);
  if (item == 0 || !canDrag(item))
    return false;
  draggedItem = item;
  SetCursor(arrowCursor);
  dragging = true;
  SetCapture(m_hWnd);
  SetTimer(m_hWnd, kScrollTimer, kScrollPeriod);
  RECT client;
  GetClientRect(&client);
  ClientToScreen(&client);
  scrollTop = client.top;
  scrollBottom = client.bottom;
  // ptDrag is in client coordinates; adding the client area's screen origin puts it in the same
  // system as scrollTop and scrollBottom, which autoScroll compares it with.
  cursorAt = {record->ptDrag.x + client.left, record->ptDrag.y + client.top};
  return false;
}

// Recomputes target, side and cursor from nothing on every move, so no earlier answer lingers. The
// no-entry cursor is set first and replaced only when the item under the mouse accepts a drop.
LRESULT KivoDragTreeCtrl::onMouseMove(WPARAM keys, LPARAM lParam) {
  insertAbove = false;
  SetCursor(arrowCursor);
  if (dragging && (keys & MK_LBUTTON) != 0) {
    const POINT point = PointOf(lParam);
    RECT client;
    GetClientRect(&client);
    ClientToScreen(&client);
    cursorAt = {point.x + client.left, point.y + client.top};
    SetCursor(noEntryCursor);
    if (host::ui::GetFocus() != m_hWnd)
      SetFocus();
    UINT flags = 0;
    const HTREEITEM item = HitTest(point, &flags);
    bool possible = false;
    dropTarget = 0;
    if (item != 0 && (flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT)) != 0) {
      SelectItem(item);
      const bool below = canDropBelow(draggedItem, item);
      const bool above = canDropAbove(draggedItem, item);
      if (below || above) {
        possible = true;
        SetCursor(arrowCursor);
        dropTarget = item;
        RECT text;
        GetItemRect(item, &text, true);
        // The upper half of the row means above, the lower half below. For a text rectangle from
        // 40 to 56 the middle is 48, so y = 47 inserts above and y = 48 below. If only the other
        // side is allowed, the drop is refused and not switched over.
        insertAbove = point.y < (text.top + text.bottom) / 2;
        if ((!insertAbove && !below) || (insertAbove && !above)) {
          possible = false;
          SetCursor(noEntryCursor);
        }
      }
    }
    showDropLine(possible);
  }
  return Default();
}

LRESULT KivoDragTreeCtrl::onLButtonDown(WPARAM, LPARAM lParam) {
  UINT flags = 0;
  const HTREEITEM item = HitTest(PointOf(lParam), &flags);
  // Once set, this stays true until an item is pressed during a drag; onSelectionChanged reads it
  // to decide whether the parent hears of a selection.
  if (item != 0 && (flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT)) != 0)
    clickedItem = !dragging;
  return Default();
}

LRESULT KivoDragTreeCtrl::onLButtonUp(WPARAM, LPARAM lParam) {
  if (dragging) {
    dropped = false;
    UINT flags = 0;
    const HTREEITEM item = HitTest(PointOf(lParam), &flags);
    if (GetCursor() == arrowCursor && item != 0 &&
        (flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT)) != 0) {
      const bool below = !insertAbove;
      // The move deletes the original, and onItemDeleted then zeroes draggedItem. The local copy
      // keeps the old handle for the comparison with the result.
      const HTREEITEM dragged = draggedItem;
      const HTREEITEM moved = below ? moveBelow(dragged, item) : moveAbove(dragged, item);
      // A move that was refused leaves the tree as it was: nothing counts as dropped.
      if (moved != dragged) {
        droppedItem = moved;
        SelectItem(moved);
        dropTargetItem = item;
        droppedBelow = below;
        dropped = true;
      }
    }
    endDrag();
  }
  return Default();
}

// Ends the drag whether or not anything was dropped. droppedItem, dropTargetItem and droppedBelow
// are left alone, so the outcome can still be read afterwards.
void KivoDragTreeCtrl::endDrag() {
  showDropLine(false);
  SetCursor(arrowCursor);
  dragging = false;
  draggedItem = 0;
  dropTarget = 0;
  if (GetCapture() == m_hWnd)
    ReleaseCapture();
  KillTimer(m_hWnd, kScrollTimer);
  Invalidate();
}

// Answering 1 stops the default handling from putting its own cursor back over the client area,
// which would also upset the arrow test in onLButtonUp.
LRESULT KivoDragTreeCtrl::onSetCursor(WPARAM, LPARAM hitArea) {
  if (dragging && LOWORD(static_cast<std::uintptr_t>(hitArea)) == kClientArea)
    return 1;
  return Default();
}

LRESULT KivoDragTreeCtrl::onTimer(WPARAM id, LPARAM) {
  if (id != kScrollTimer)
    return Default();
  // A timer message already queued can still arrive after KillTimer, so the flag is checked again.
  if (dragging)
    autoScroll();
  return 0;
}

// Scrolls one row per timer tick while the cursor is above or below the client area, and selects
// the row at that edge.
void KivoDragTreeCtrl::autoScroll() {
  const HTREEITEM first = GetFirstVisibleItem();
  if (first == 0)
    return;
  if (cursorAt.y < scrollTop) {
    if (const HTREEITEM previous = GetPrevVisibleItem(first))
      SelectSetFirstVisible(previous);
    SelectItem(GetFirstVisibleItem());
  } else if (cursorAt.y > scrollBottom) {
    const int rows = static_cast<int>(GetVisibleCount());
    // One line down while rows below the page remain.
    HTREEITEM below = first;
    // Walks one full page from the first visible row. With 10 visible rows it ends on the
    // eleventh, and only if that exists does the view move down by one.
    for (int row = 0; row < rows && below != 0; ++row)
      below = GetNextVisibleItem(below);
    if (below != 0)
      SelectSetFirstVisible(GetNextVisibleItem(first));
    HTREEITEM last = GetFirstVisibleItem();
    for (int row = 1; row < rows; ++row) {
      const HTREEITEM next = GetNextVisibleItem(last);
      if (next == 0)
        break;
      last = next;
    }
    SelectItem(last);
  }
}

// Erases the old line at once, then works out the new rectangle from insertAbove. For a text
// rectangle from 40 to 56, the widened one runs from 38 to 58, so the line covers 38 to 40 above
// the target or 56 to 58 below it.
void KivoDragTreeCtrl::showDropLine(bool show) {
  if (lineItem != 0) {
    lineItem = 0;
    dropLine = RECT{};
    Invalidate();
    UpdateWindow();
  }
  if (!show || dropTarget == 0)
    return;
  lineItem = dropTarget;
  RECT text;
  GetItemRect(lineItem, &text, true);
  text.left -= 5;
  text.right += 5;
  text.top -= 2;
  text.bottom += 2;
  const LONG y = insertAbove ? text.top : text.bottom - kDropLineWidth;
  dropLine = {text.left, y, text.right, y + kDropLineWidth};
}

bool KivoDragTreeCtrl::onSelectionChanged(NMHDR *, LRESULT *) {
  // Kept from the parent unless a person chose the item outside a drag.
  return !clickedItem || dragging;
}

// DeleteItem and any other removal of an item end up here, so the five stored handles need no
// clearing elsewhere. Answering false leaves the notice unclaimed.
bool KivoDragTreeCtrl::onItemDeleted(NMHDR *header, LRESULT *) {
  const HTREEITEM item = reinterpret_cast<NMTREEVIEW *>(header)->itemOld.hItem;
  for (HTREEITEM *kept : {&dropTarget, &lineItem, &draggedItem, &droppedItem, &dropTargetItem})
    if (*kept == item)
      *kept = 0;
  return false;
}

const MessageMap *KivoDragTreeCtrl::GetMessageMap() const {
  static const MessageMap map = MessageMap(CTreeCtrl::GetMessageMap())
                                    .on(WM_MOUSEMOVE, &KivoDragTreeCtrl::onMouseMove)
                                    .on(WM_LBUTTONUP, &KivoDragTreeCtrl::onLButtonUp)
                                    .on(WM_LBUTTONDOWN, &KivoDragTreeCtrl::onLButtonDown)
                                    .on(WM_SETCURSOR, &KivoDragTreeCtrl::onSetCursor)
                                    .on(WM_TIMER, &KivoDragTreeCtrl::onTimer)
                                    .reflectNotify(TVN_BEGINDRAG, &KivoDragTreeCtrl::onBeginDrag)
                                    .reflectNotify(TVN_SELCHANGED,
                                                   &KivoDragTreeCtrl::onSelectionChanged)
                                    .reflectNotify(TVN_DELETEITEM, &KivoDragTreeCtrl::onItemDeleted);
  return &map;
}
