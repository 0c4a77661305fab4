// List boxes (single selection, sorted or not, with item data). Like Win32, a selection the
// program makes is silent; the scripted user's choice notifies the parent (LBS_NOTIFY).
#include "host/ui/control_classes.h"
#include "host/ui/controls/item_list.h"

#include <memory>

namespace host::ui {
namespace {

struct ListBoxData : ClassData {
  ItemList items;
  int top = 0;
};

ListBoxData &listBoxDataOf(HWND window) { return ClassDataOf<ListBoxData>(window); }

bool notifies(HWND window) { return (GetWindowStyle(window) & LBS_NOTIFY) != 0; }

} // namespace

LRESULT ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_CREATE:
    listBoxDataOf(window);
    return 0;
  case LB_GETTOPINDEX:
    return listBoxDataOf(window).top;
  case LB_SETTOPINDEX: {
    ListBoxData &data = listBoxDataOf(window);
    if (data.items.at(static_cast<int>(wParam)) == nullptr)
      return LB_ERR;
    data.top = static_cast<int>(wParam);
    return 0;
  }
  case WM_LBUTTONDBLCLK:
    if (notifies(window))
      NotifyParent(window, LBN_DBLCLK);
    return 0;
  case WM_SETFOCUS:
    if (notifies(window))
      NotifyParent(window, LBN_SETFOCUS);
    return 0;
  case WM_KILLFOCUS:
    if (notifies(window))
      NotifyParent(window, LBN_KILLFOCUS);
    return 0;
  default:
    if (message >= LB_ADDSTRING && message <= LB_FINDSTRINGEXACT)
      return HandleListMessage(listBoxDataOf(window).items,
                               (GetWindowStyle(window) & LBS_SORT) != 0, message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
  }
}

} // namespace host::ui
