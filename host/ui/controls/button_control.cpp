// Buttons: push buttons, check boxes (manual, automatic, three-state) and radio buttons. A click
// changes an automatic box or radio button before the parent hears BN_CLICKED; manual ones are
// left to the parent.
#include "host/ui/control_classes.h"

#include <memory>
#include <utility>

namespace host::ui {
namespace {

// `check` holds 0, 1 or 2 (unchecked, checked, indeterminate).
struct ButtonData : ClassData {
  WPARAM check = BST_UNCHECKED;
  LPARAM image = 0; // the picture a button shows, kept as given
};

ButtonData &buttonDataOf(HWND window) { return ClassDataOf<ButtonData>(window); }

DWORD typeOf(HWND window) { return GetWindowStyle(window) & BS_TYPEMASK; }

bool isRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

bool isCheckable(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
         type == BS_AUTO3STATE || isRadio(type);
}

// The siblings of the radio button's group: from the last WS_GROUP control at or before it to
// the control before the next WS_GROUP.
std::vector<HWND> groupOf(HWND button) {
  // With children A (WS_GROUP), B, C (WS_GROUP) and D, asking for D collects A and B, drops them
  // at C and ends with C and D. Asking for B stops at C and answers A and B.
  std::vector<HWND> siblings = GetChildren(GetParent(button));
  std::vector<HWND> group;
  bool found = false;
  for (HWND sibling : siblings) {
    if (GetWindowStyle(sibling) & WS_GROUP) {
      if (found)
        break;
      group.clear();
    }
    group.push_back(sibling);
    // Set only after the sibling's own WS_GROUP was looked at, so a button that opens a group
    // starts the list instead of ending it.
    found = found || sibling == button;
  }
  return group;
}

// Shared by BM_CLICK and the double click. A disabled button neither changes nor notifies.
void click(HWND window) {
  if (!IsWindowEnabled(window))
    return;
  const DWORD type = typeOf(window);
  ButtonData &data = buttonDataOf(window);
  if (type == BS_AUTOCHECKBOX) {
    data.check = data.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  } else if (type == BS_AUTO3STATE) {
    // Goes round unchecked, checked, indeterminate: 0, 1, 2, then 0 again.
    data.check = (data.check + 1) % 3;
  } else if (type == BS_AUTORADIOBUTTON) {
    // A group may also hold labels or edit boxes, hence the class and type tests. BM_SETCHECK
    // sends no notice, so the parent hears one BN_CLICKED for the whole switch.
    for (HWND sibling : groupOf(window))
      if (sibling != window && GetClassName(sibling) == WC_BUTTON &&
          typeOf(sibling) == BS_AUTORADIOBUTTON)
        SendMessage(sibling, BM_SETCHECK, BST_UNCHECKED);
    data.check = BST_CHECKED;
  }
  // Comes after the new state is stored, so a parent that asks BM_GETCHECK in its handler gets the
  // state after the click.
  NotifyParent(window, BN_CLICKED);
}

} // namespace

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Read anew for each message, because BM_SETSTYLE can turn the button into another type.
  const DWORD type = typeOf(window);
  switch (message) {
  case BM_GETCHECK:
    return isCheckable(type) ? static_cast<LRESULT>(buttonDataOf(window).check) : 0;
  case BM_SETCHECK:
    // Push buttons and group boxes ignore the message. A value above 2 counts as checked, so 7 is
    // stored as 1.
    if (isCheckable(type))
      buttonDataOf(window).check = wParam > BST_INDETERMINATE ? BST_CHECKED : wParam;
    return 0;
  case BM_GETSTATE:
    // BST_FOCUS (8) shares no bit with the check values: a checked box with the focus answers 9.
    return (isCheckable(type) ? static_cast<LRESULT>(buttonDataOf(window).check) : 0) |
           (GetFocus() == window ? BST_FOCUS : 0);
  case BM_SETSTYLE:
    // Only the type bits change; flags such as BS_NOTIFY and the check value stay.
    SetWindowStyle(window, (GetWindowStyle(window) & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK));
    return 0;
  case BM_CLICK:
    click(window);
    return 0;
  case BM_SETIMAGE:
    // Answers the picture held before; the button frees neither, so releasing the old one is left
    // to the caller.
    return std::exchange(buttonDataOf(window).image, lParam);
  case BM_GETIMAGE:
    return buttonDataOf(window).image;
  case WM_LBUTTONDBLCLK:
    // Radio buttons and BS_NOTIFY buttons report the double click as such. For others it counts as
    // one more click, so a quick second press still toggles a check box.
    if ((GetWindowStyle(window) & BS_NOTIFY) || isRadio(type))
      NotifyParent(window, BN_DOUBLECLICKED);
    else
      click(window);
    return 0;
  case WM_SETFOCUS:
    if (GetWindowStyle(window) & BS_NOTIFY)
      NotifyParent(window, BN_SETFOCUS);
    return 0;
  case WM_KILLFOCUS:
    if (GetWindowStyle(window) & BS_NOTIFY)
      NotifyParent(window, BN_KILLFOCUS);
    return 0;
  case WM_GETDLGCODE:
    // A dialog's keyboard code reads these answers to tell which button Enter presses and which
    // buttons are radio buttons.
    if (type == BS_PUSHBUTTON)
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (type == BS_DEFPUSHBUTTON)
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    return isRadio(type) ? DLGC_BUTTON | DLGC_RADIOBUTTON
                         : (type == BS_GROUPBOX ? DLGC_STATIC : DLGC_BUTTON);
  default:
    return DefWindowProc(window, message, wParam, lParam);
  }
}

} // namespace host::ui
