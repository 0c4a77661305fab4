// What each action of the scripted user does to an open dialog, as a person's mouse and
// keyboard would: the focus moves first (with its notices), then the control hears the click,
// the characters or the choice, and tells its parent.
#include "host/ui/user.h"

#include "host/ui/control_classes.h"
#include "host/ui/dialog.h"
#include "host/ui/message_box.h"

namespace host::ui {
namespace {

std::string withoutMnemonics(const std::string &text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size())
      ++i;
    plain += text[i];
  }
  return plain;
}

std::string nameOf(const ControlRef &control) {
  return control.id ? "control " + std::to_string(*control.id)
                    : "control \"" + control.text.value_or("") + "\"";
}

// The control an action names, or why there is none a person could use.
HWND findControl(HWND dialog, const ControlRef &control, std::string &fault) {
  HWND found = 0;
  for (HWND child : GetChildren(dialog)) {
    const int id = GetDlgCtrlID(child) == 0xFFFF ? -1 : GetDlgCtrlID(child);
    if (control.id
            ? id == *control.id
            : withoutMnemonics(GetWindowTextString(child)) == withoutMnemonics(*control.text)) {
      found = child;
      break;
    }
  }
  if (found == 0)
    fault = "the dialog has no " + nameOf(control);
  else if (!IsWindowVisible(found))
    fault = nameOf(control) + " is hidden";
  else if (!IsWindowEnabled(found))
    fault = nameOf(control) + " is disabled";
  return fault.empty() ? found : 0;
}

void typeText(HWND edit, const std::string &text) {
  for (const std::string &character : SplitCharacters(text)) {
    // Characters arrive as code points, as WM_CHAR carries them.
    auto byte = static_cast<unsigned char>(character[0]);
    char32_t code = character.size() == 1   ? byte
                    : character.size() == 2 ? byte & 0x1F
                    : character.size() == 3 ? byte & 0x0F
                                            : byte & 0x07;
    for (std::size_t i = 1; i < character.size(); ++i)
      code = (code << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
    if (!IsWindow(edit))
      return;
    SendMessage(edit, WM_CHAR, code);
  }
}

std::string itemText(HWND control, bool combo, int index) {
  LRESULT length = SendMessage(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, index);
  if (length < 0)
    return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SendMessage(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index),
              reinterpret_cast<LPARAM>(text.data()));
  text.pop_back();
  return text;
}

// The index of the item the action names; -1 with a fault when there is none.
int findItem(HWND control, bool combo, const UserAction &action, std::string &fault) {
  const auto count = static_cast<int>(SendMessage(control, combo ? CB_GETCOUNT : LB_GETCOUNT));
  if (action.index) {
    if (*action.index < count)
      return *action.index;
  } else {
    for (int i = 0; i < count; ++i)
      if (itemText(control, combo, i) == action.text)
        return i;
  }
  fault = nameOf(action.control) + " has no item " +
          (action.index ? "#" + std::to_string(*action.index) : "\"" + action.text + "\"");
  return -1;
}

std::string choose(HWND control, const std::string &className, const UserAction &action) {
  const bool combo = className == WC_COMBOBOX;
  if (!combo && className != WC_LISTBOX)
    return nameOf(action.control) + " is not a list";
  std::string fault;
  int index = findItem(control, combo, action, fault);
  if (index < 0)
    return fault;
  SetFocus(control);
  if (combo) {
    SendMessage(control, CB_SHOWDROPDOWN, 1);
    SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index));
    NotifyParent(control, CBN_SELENDOK);
    SendMessage(control, CB_SHOWDROPDOWN, 0);
    NotifyParent(control, CBN_SELCHANGE);
  } else {
    SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(index));
    if (GetWindowStyle(control) & LBS_NOTIFY)
      NotifyParent(control, LBN_SELCHANGE);
  }
  return {};
}

bool isCheckBox(HWND control) {
  const DWORD type = GetWindowStyle(control) & BS_TYPEMASK;
  return GetClassName(control) == WC_BUTTON &&
         (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
          type == BS_AUTO3STATE || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

void click(HWND control) {
  const std::string className = GetClassName(control);
  if (className == WC_STATIC) {
    SendMessage(control, WM_LBUTTONDOWN);
    return;
  }
  SetFocus(control);
  if (!IsWindow(control))
    return;
  SendMessage(control, className == WC_BUTTON ? BM_CLICK : WM_LBUTTONDOWN);
}

// Enter: a focused push button is pressed; otherwise the default button's command goes to the
// dialog (IDOK when none is set), unless that button is disabled.
void pressEnter(HWND dialog) {
  HWND focus = GetFocus();
  const LRESULT code = IsChildOrSelf(dialog, focus) ? SendMessage(focus, WM_GETDLGCODE) : 0;
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    SendMessage(focus, BM_CLICK);
    return;
  }
  if (code & DLGC_WANTALLKEYS) {
    SendMessage(focus, WM_CHAR, '\n');
    return;
  }
  const LRESULT defId = SendMessage(dialog, DM_GETDEFID);
  const int id = HIWORD(static_cast<std::uintptr_t>(defId)) == DC_HASDEFID ? LOWORD(defId) : IDOK;
  HWND button = GetDlgItem(dialog, id);
  if (button != 0 && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
              static_cast<LPARAM>(button));
}

void pressEscape(HWND dialog) {
  HWND button = GetDlgItem(dialog, IDCANCEL);
  if (button != 0 && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), static_cast<LPARAM>(button));
}

void pressTab(HWND dialog, bool backwards) {
  HWND next = GetNextDlgTabItem(dialog, GetFocus(), backwards);
  if (next == 0)
    return;
  SetFocus(next);
  if (IsWindow(next) && (SendMessage(next, WM_GETDLGCODE) & DLGC_HASSETSEL))
    SendMessage(next, EM_SETSEL, 0, -1);
}

} // namespace

std::string ApplyAction(HWND dialog, const UserAction &action) {
  if (!IsWindow(dialog))
    return "no dialog is open";
  switch (action.kind) {
  case ActionKind::Enter:
    pressEnter(dialog);
    return {};
  case ActionKind::Escape:
    pressEscape(dialog);
    return {};
  case ActionKind::Tab:
  case ActionKind::ShiftTab:
    pressTab(dialog, action.kind == ActionKind::ShiftTab);
    return {};
  case ActionKind::Close:
    if ((GetWindowStyle(dialog) & WS_SYSMENU) == 0)
      return "the dialog has no close box";
    SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE);
    return {};
  case ActionKind::Answer:
    return "a dialog is open, not a message box";
  case ActionKind::Pick:
    return "a dialog is open, not a picker";
  case ActionKind::Focus:
    if (!action.control.id && !action.control.text) {
      SetFocus(0);
      return {};
    }
    break;
  default:
    break;
  }
  std::string fault;
  HWND control = findControl(dialog, action.control, fault);
  if (control == 0)
    return fault;
  const std::string className = GetClassName(control);
  switch (action.kind) {
  case ActionKind::Set:
  case ActionKind::Type:
    if (className != WC_EDIT)
      return nameOf(action.control) + " is not an edit box";
    if (GetWindowStyle(control) & ES_READONLY)
      return nameOf(action.control) + " is read-only";
    SetFocus(control);
    if (action.kind == ActionKind::Set)
      SendMessage(control, EM_SETSEL, 0, -1);
    typeText(control, action.text);
    return {};
  case ActionKind::Click:
    click(control);
    return {};
  case ActionKind::Tick:
  case ActionKind::Untick: {
    if (!isCheckBox(control))
      return nameOf(action.control) + " is not a check box";
    const bool ticked = SendMessage(control, BM_GETCHECK) == static_cast<LRESULT>(BST_CHECKED);
    if (ticked != (action.kind == ActionKind::Tick))
      click(control);
    return {};
  }
  case ActionKind::Choose:
    return choose(control, className, action);
  case ActionKind::DoubleClick:
    if (action.index || !action.text.empty())
      if (std::string refused = choose(control, className, action); !refused.empty())
        return refused;
    SetFocus(control);
    SendMessage(control, WM_LBUTTONDBLCLK);
    return {};
  case ActionKind::Focus:
    SetFocus(control);
    return {};
  default:
    return {};
  }
}

} // namespace host::ui
