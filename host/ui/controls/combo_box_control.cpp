// Combo boxes: a list of items and the control's text. A drop-down list shows the chosen item
// as its text; a combo box a person types in (CBS_SIMPLE, CBS_DROPDOWN) keeps its text in an
// edit box of its own, a child window, which a chosen item fills and whose changes the parent
// hears as CBN_EDITUPDATE and CBN_EDITCHANGE. Opening and closing the list notify the parent; a
// selection or a text the program sets is silent.
#include "host/ui/control_classes.h"
#include "host/ui/controls/item_list.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace host::ui {
namespace {

struct ComboBoxData : ClassData {
  ItemList items;
  bool dropped = false;
  HWND edit = 0;      // the edit box of a combo box a person types in
  bool quiet = false; // the program is setting the edit's text
};

ComboBoxData &comboBoxDataOf(HWND window) { return ClassDataOf<ComboBoxData>(window); }

constexpr int kDropButtonWidth = 18;
constexpr int kEditHeight = 20;

void createEdit(HWND window, ComboBoxData &data) {
  const DWORD type = GetWindowStyle(window) & CBS_TYPEMASK;
  if (type != CBS_SIMPLE && type != CBS_DROPDOWN)
    return;
  const RECT client = GetClientRect(window);
  const int width =
      static_cast<int>(client.width()) - (type == CBS_DROPDOWN ? kDropButtonWidth : 0);
  data.edit =
      CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0,
                     std::max(width, 0), kEditHeight, window, static_cast<UINT>(COMBO_EDIT_ID));
}

// The program's text in the edit box, without notices.
void setEditText(ComboBoxData &data, const std::string &text) {
  data.quiet = true;
  SetWindowText(data.edit, text);
  data.quiet = false;
}

// The edit box's notices as the combo box's own.
void editNotice(HWND window, ComboBoxData &data, WORD code) {
  switch (code) {
  case EN_UPDATE:
    if (!data.quiet)
      NotifyParent(window, CBN_EDITUPDATE);
    break;
  case EN_CHANGE:
    if (!data.quiet)
      NotifyParent(window, CBN_EDITCHANGE);
    break;
  case EN_SETFOCUS:
    NotifyParent(window, CBN_SETFOCUS);
    break;
  case EN_KILLFOCUS:
    if (data.dropped) {
      data.dropped = false;
      NotifyParent(window, CBN_CLOSEUP);
    }
    NotifyParent(window, CBN_KILLFOCUS);
    break;
  default:
    break;
  }
}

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

// The messages of a combo box a person types in that its edit box answers; nothing for others.
std::optional<LRESULT> editMessage(HWND window, ComboBoxData &data, UINT message, WPARAM wParam,
                                   LPARAM lParam) {
  switch (message) {
  case WM_CREATE:
    createEdit(window, data);
    return 0;
  case WM_SETTEXT:
    setEditText(data, lParam ? reinterpret_cast<const char *>(lParam) : "");
    return 1;
  case WM_GETTEXT:
  case WM_GETTEXTLENGTH:
    return SendMessage(data.edit, message, wParam, lParam);
  case CB_LIMITTEXT:
    return SendMessage(data.edit, EM_LIMITTEXT, wParam);
  case CB_GETEDITSEL:
    return SendMessage(data.edit, EM_GETSEL, wParam, lParam);
  case CB_SETEDITSEL:
    return SendMessage(data.edit, EM_SETSEL,
                       static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                       static_cast<short>(HIWORD(lParam)));
  case CB_SETCURSEL: {
    const LRESULT result = HandleListMessage(data.items, false, LB_SETCURSEL, wParam, lParam);
    const ListItem *item = data.items.at(data.items.current());
    setEditText(data, item ? item->text : std::string());
    return result;
  }
  case WM_SETFOCUS:
    SetFocus(data.edit);
    return 0;
  case WM_COMMAND:
    if (LOWORD(wParam) == COMBO_EDIT_ID)
      editNotice(window, data, HIWORD(wParam));
    return 0;
  default:
    return std::nullopt;
  }
}

} // namespace

HWND ComboBoxEdit(HWND combo) {
  return GetClassName(combo) == WC_COMBOBOX ? comboBoxDataOf(combo).edit : 0;
}

LRESULT ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboBoxData &data = comboBoxDataOf(window);
  if (message == WM_CREATE || data.edit != 0)
    if (const std::optional<LRESULT> answered = editMessage(window, data, message, wParam, lParam))
      return *answered;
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
