// KivoDragTreeCtrl: a tree control whose items a person can drag with the mouse and drop as
// siblings of another item. While dragging it draws a line above or below the item under the
// cursor, shows the no-entry cursor where a drop is not allowed, and scrolls when the cursor
// leaves the control at the top or bottom. Moving an item copies it with its subtree to the new
// place and deletes the original; derived trees decide through the virtual operations which
// drops are allowed.
//
// The parent hears of a selection change only once the person has pressed the left button on an
// item outside a drag: selections made by the program, or while dragging, stay in the control.
#pragma once

#include "host/ui/tree_control.h"
#include "host/win32/cursor.h"

class KivoDragTreeCtrl : public host::ui::CTreeCtrl {
public:
  // The auto-scroll timer and its period.
  static constexpr host::ui::UINT_PTR kScrollTimer = 1;
  static constexpr host::ui::UINT kScrollPeriod = 70;
  // The drop line: its colour and width, and how far it reaches past the target's text.
  static constexpr host::ui::COLORREF kDropLineColour = 0x008000;
  static constexpr int kDropLineWidth = 2;

  KivoDragTreeCtrl();

  // Copies the dragged item with its subtree directly after the target, on the target's level,
  // and deletes the dragged item; answers the copy, or the dragged item when the move is not
  // allowed or would change nothing.
  virtual host::ui::HTREEITEM moveBelow(host::ui::HTREEITEM dragged, host::ui::HTREEITEM target);
  // The same, in front of the target.
  virtual host::ui::HTREEITEM moveAbove(host::ui::HTREEITEM dragged, host::ui::HTREEITEM target);
  // Makes the item (with its subtree) the container's first child and expands the container;
  // answers the copy.
  virtual host::ui::HTREEITEM moveIntoFirst(host::ui::HTREEITEM item,
                                            host::ui::HTREEITEM container);
  virtual bool canDropBelow(host::ui::HTREEITEM dragged, host::ui::HTREEITEM target);
  virtual bool canDropAbove(host::ui::HTREEITEM dragged, host::ui::HTREEITEM target);
  virtual bool canDrag(host::ui::HTREEITEM item);

  // Expands (or collapses, by the code) every item that has children, depth first.
  void expandAll(host::ui::UINT code);

  // Copies the item (image, selected image, state, item data, text) under the parent after
  // `after`; then, for a subtree copy, each child subtree in order under the copy.
  host::ui::HTREEITEM copyItem(host::ui::HTREEITEM item, host::ui::HTREEITEM parent,
                               host::ui::HTREEITEM after);
  host::ui::HTREEITEM copySubtree(host::ui::HTREEITEM item, host::ui::HTREEITEM parent,
                                  host::ui::HTREEITEM after);

  // The item's parent, the root for a top item.
  [[nodiscard]] host::ui::HTREEITEM parentOrRoot(host::ui::HTREEITEM item) const;
  // Whether the item is the ancestor or lies below it.
  [[nodiscard]] bool isWithin(host::ui::HTREEITEM item, host::ui::HTREEITEM ancestor) const;

  // Whether the tree is carrying out a request of the program (a TVM_ message), so that a
  // notice it sends meanwhile comes from no person's action.
  [[nodiscard]] bool isHandlingProgramRequest() const { return programRequests > 0; }

  [[nodiscard]] bool isDragging() const { return dragging; }
  [[nodiscard]] host::ui::HTREEITEM getDroppedItem() const { return droppedItem; }
  [[nodiscard]] host::ui::HTREEITEM getDropTargetItem() const { return dropTargetItem; }
  // Whether the last drop went below its target.
  [[nodiscard]] bool wasDroppedBelow() const { return droppedBelow; }
  // Where the drop line is drawn (0: nowhere).
  [[nodiscard]] host::ui::HTREEITEM getLineItem() const { return lineItem; }
  // The rectangle the drop line was last drawn in, in client coordinates.
  [[nodiscard]] const host::ui::RECT &getDropLine() const { return dropLine; }

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

protected:
  // Tells a derived tree that `copy` now stands for `original` (same item data).
  virtual void itemCopied(host::ui::HTREEITEM original, host::ui::HTREEITEM copy);

  host::ui::LRESULT WindowProc(host::ui::UINT message, host::ui::WPARAM wParam,
                               host::ui::LPARAM lParam) override;
  host::ui::LRESULT onLButtonUp(host::ui::WPARAM keys, host::ui::LPARAM point);

  bool dragEnabled = false;
  bool dropped = false;

private:
  // Whether the item already stands directly after `after`.
  [[nodiscard]] bool isNextSibling(host::ui::HTREEITEM item, host::ui::HTREEITEM after) const;
  host::ui::LRESULT onMouseMove(host::ui::WPARAM keys, host::ui::LPARAM point);
  host::ui::LRESULT onLButtonDown(host::ui::WPARAM keys, host::ui::LPARAM point);
  host::ui::LRESULT onSetCursor(host::ui::WPARAM window, host::ui::LPARAM hitArea);
  host::ui::LRESULT onTimer(host::ui::WPARAM id, host::ui::LPARAM);
  bool onBeginDrag(host::ui::NMHDR *header, host::ui::LRESULT *result);
  bool onSelectionChanged(host::ui::NMHDR *header, host::ui::LRESULT *result);
  // A deleted item is forgotten, so that no handle outlives its item.
  bool onItemDeleted(host::ui::NMHDR *header, host::ui::LRESULT *result);
  void expandLevel(host::ui::HTREEITEM parent, host::ui::UINT code);
  void showDropLine(bool show);
  void endDrag();
  void autoScroll();

  host::ui::HTREEITEM dropTarget = 0;
  host::ui::HTREEITEM lineItem = 0;
  bool insertAbove = false;
  bool clickedItem = false;
  host::ui::HTREEITEM draggedItem = 0;
  host::ui::HTREEITEM droppedItem = 0;
  host::ui::HTREEITEM dropTargetItem = 0;
  bool droppedBelow = false;
  host::win32::HCURSOR arrowCursor = 0;
  host::win32::HCURSOR noEntryCursor = 0;
  bool dragging = false;
  // The client area's top and bottom edge in screen coordinates, taken when a drag starts.
  int scrollTop = 0;
  int scrollBottom = 0;
  // Where the cursor was last seen during a drag, in screen coordinates.
  host::ui::POINT cursorAt;
  host::ui::RECT dropLine;
  int programRequests = 0;
};
