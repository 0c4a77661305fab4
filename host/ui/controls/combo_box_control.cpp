// Drop-down list combo boxes: a list of items whose chosen one is the control's text. Opening
// and closing the list notify the parent; a selection the program makes is silent.
#include "host/ui/control_classes.h"
#include "host/ui/controls/item_list.h"

#include <cstring>
#include <map>
#include <memory>

namespace host::ui {
namespace {

struct ComboBoxData : ClassData {
  ItemList items;
  bool dropped = false;
};

ComboBoxData &dataOf(HWND window) { return ClassDataOf<ComboBoxData>(window); }

// The list box message that does what a combo box message asks of its list.
UINT listMessageOf(UINT message) {
  static const std::map<UINT, UINT> messages = {
      {CB_ADDSTRING, LB_ADDSTRING},
      {CB_INSERTSTRING, LB_INSERTSTRING},
      {CB_DELETESTRING, LB_DELETESTRING},
      {CB_RESETCONTENT, LB_RESETCONTENT},
      {CB_SETCURSEL, LB_SETCURSEL},
      {CB_GETCURSEL, LB_GETCURSEL},
      {CB_GETCOUNT, LB_GETCOUNT},
      {CB_GETLBTEXT, LB_GETTEXT},
      {CB_GETLBTEXTLEN, LB_GETTEXTLEN},
      {CB_GETITEMDATA, LB_GETITEMDATA},
      {CB_SETITEMDATA, LB_SETITEMDATA},
      {CB_FINDSTRING, LB_FINDSTRING},
      {CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT},
      {CB_SELECTSTRING, LB_SELECTSTRING},
  };
  auto found = messages.find(message);
  return found == messages.end() ? 0 : found->second;
}

} // namespace

LRESULT ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboBoxData &data = dataOf(window);
  if (UINT listMessage = listMessageOf(message))
    return HandleListMessage(data.items, (GetWindowStyle(window) & CBS_SORT) != 0, listMessage,
                             wParam, lParam);
  switch (message) {
  case WM_SETTEXT:
    return CB_ERR; // a drop-down list shows only its items
  case WM_GETTEXTLENGTH: {
    const ListItem *item = data.items.at(data.items.current());
    return item ? static_cast<LRESULT>(item->text.size()) : 0;
  }
  case WM_GETTEXT: {
    const ListItem *item = data.items.at(data.items.current());
    std::string text = item ? item->text : std::string();
    StoreWindowText(window, text);
    return DefWindowProc(window, message, wParam, lParam);
  }
  case CB_SHOWDROPDOWN:
    if ((wParam != 0) != data.dropped) {
      data.dropped = wParam != 0;
      NotifyParent(window, data.dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
    }
    return 1;
  case CB_GETDROPPEDSTATE:
    return data.dropped ? 1 : 0;
  case WM_SETFOCUS:
    NotifyParent(window, CBN_SETFOCUS);
    return 0;
  case WM_KILLFOCUS:
    if (data.dropped) {
      data.dropped = false;
      NotifyParent(window, CBN_CLOSEUP);
    }
    NotifyParent(window, CBN_KILLFOCUS);
    return 0;
  default:
    return DefWindowProc(window, message, wParam, lParam);
  }
}

} // namespace host::ui
