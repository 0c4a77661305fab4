/*
 * Moves values between a dialog's controls and program variables, in the direction
 * m_bSaveAndValidate gives: true reads the controls, false fills them. The DDX functions transfer
 * a value after preparing its control, which the exchange remembers as the last one. The DDV
 * functions check or limit a value and rely on that memory, so each must directly follow the DDX
 * call for the same control. A refusal shows a message, moves the focus to the last control and
 * throws, which skips the remaining steps and makes RunDataExchange return false.
 */
#include "host/ui/data_exchange.h"

#include "host/ui/control_classes.h"
#include "host/ui/message_box.h"

#include <charconv>

namespace host::ui {
namespace {

constexpr UINT refusedType = MB_OK | MB_ICONEXCLAMATION;

// Does not return, because Fail throws in both directions. Callers rely on this to leave their
// variable untouched.
void refuse(CDataExchange *exchange, const std::string &text) {
  MessageBox(exchange->m_pDlgWnd->m_hWnd, text, "", refusedType);
  exchange->Fail();
}

// Returns an empty string when the control reports a negative length, as it does for an invalid
// index.
std::string itemText(HWND control, UINT lengthMessage, UINT textMessage, int index) {
  LRESULT length = SendMessage(control, lengthMessage, static_cast<WPARAM>(index));
  if (length < 0)
    return {};
  // One extra byte takes the terminating null that the control writes, and is cut off afterwards:
  // a text of 5 bytes uses a buffer of 6.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SendMessage(control, textMessage, static_cast<WPARAM>(index),
              reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void exchangeIndex(CDataExchange *exchange, int id, int &index, UINT get, UINT set) {
  HWND control = exchange->PrepareCtrl(id);
  // An index of -1 stands for no selection in both directions. Widening through intptr_t keeps its
  // sign in the larger WPARAM.
  if (exchange->m_bSaveAndValidate)
    index = static_cast<int>(SendMessage(control, get));
  else
    SendMessage(control, set, static_cast<WPARAM>(static_cast<std::intptr_t>(index)));
}

void exchangeString(CDataExchange *exchange, int id, std::string &value, UINT getCurrent,
                    UINT getLength, UINT getText, UINT select, UINT setCurrent) {
  HWND control = exchange->PrepareCtrl(id);
  if (exchange->m_bSaveAndValidate) {
    // Without a selection the value becomes empty rather than keeping its old text.
    auto current = static_cast<int>(SendMessage(control, getCurrent));
    value = current < 0 ? std::string() : itemText(control, getLength, getText, current);
  } else if (SendMessage(control, select, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(value.c_str())) < 0) {
    SendMessage(control, setCurrent, static_cast<WPARAM>(-1));
  }
}

} // namespace

// A missing control throws without a message box, so RunDataExchange returns false with nothing
// shown to the user.
HWND CDataExchange::PrepareCtrl(int id) {
  HWND control = GetDlgItem(m_pDlgWnd->m_hWnd, id);
  if (control == 0)
    throw DataExchangeFailure("the dialog has no control " + std::to_string(id));
  lastControl_ = control;
  lastIsEdit_ = false;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND control = PrepareCtrl(id);
  // Set after PrepareCtrl, which resets it.
  lastIsEdit_ = true;
  return control;
}

void CDataExchange::Fail() {
  if (!m_bSaveAndValidate)
    throw DataExchangeFailure("filling the dialog failed");
  if (lastControl_ != 0) {
    SetFocus(lastControl_);
    // Selects the whole text, so that typing replaces the refused value.
    if (lastIsEdit_)
      SendMessage(lastControl_, EM_SETSEL, 0, -1);
  }
  throw DataExchangeFailure("a value was refused");
}

void DDX_Control(CDataExchange *exchange, int id, CWnd &control) {
  // Attaches on the first run only, so the same exchange can run again for saving. Later runs do
  // not prepare the control, and the last control stays that of the step before.
  if (control.m_hWnd == 0)
    control.SubclassWindow(exchange->PrepareCtrl(id));
}

void DDX_Text(CDataExchange *exchange, int id, std::string &value) {
  HWND control = exchange->PrepareEditCtrl(id);
  if (exchange->m_bSaveAndValidate)
    value = GetWindowTextString(control);
  else
    SetWindowText(control, value);
}

void DDX_Text(CDataExchange *exchange, int id, int &value) {
  HWND control = exchange->PrepareEditCtrl(id);
  if (!exchange->m_bSaveAndValidate) {
    SetWindowText(control, std::to_string(value));
    return;
  }
  std::string text = GetWindowTextString(control);
  std::size_t first = text.find_first_not_of(' ');
  std::size_t last = text.find_last_not_of(' ');
  // Trims spaces only. The view points into text, which must stay alive until parsing is done: "
  // +42 " becomes "+42", then "42".
  std::string_view number = first == std::string::npos
                                ? std::string_view()
                                : std::string_view(text).substr(first, last - first + 1);
  // from_chars accepts a leading minus but not a plus.
  if (number.starts_with('+'))
    number.remove_prefix(1);
  int parsed = 0;
  auto [stop, status] = std::from_chars(number.data(), number.data() + number.size(), parsed);
  // Refuses empty input, text that is no number, a number too large for int, and trailing
  // characters: for "12a" parsing stops at the a, short of the end.
  if (number.empty() || status != std::errc() || stop != number.data() + number.size())
    refuse(exchange, "Enter a whole number.");
  value = parsed;
}

void DDX_Check(CDataExchange *exchange, int id, int &value) {
  HWND control = exchange->PrepareCtrl(id);
  if (exchange->m_bSaveAndValidate)
    value = static_cast<int>(SendMessage(control, BM_GETCHECK));
  else
    SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value < 0 ? 0 : value));
}

// The id names the first button of a group, and value is a zero-based position in it, with -1 for
// none: if the third of three buttons is checked, value is 2.
void DDX_Radio(CDataExchange *exchange, int id, int &value) {
  HWND first = exchange->PrepareCtrl(id);
  std::vector<HWND> group;
  bool started = false;
  // The group runs in sibling order from the first button to the next sibling with WS_GROUP, of
  // whatever class. Siblings that are not buttons are passed over and do not count in the index.
  for (HWND sibling : GetChildren(GetParent(first))) {
    if (sibling == first)
      started = true;
    else if (started && (GetWindowStyle(sibling) & WS_GROUP))
      break;
    if (started && GetClassName(sibling) == WC_BUTTON)
      group.push_back(sibling);
  }
  if (exchange->m_bSaveAndValidate) {
    value = -1;
    // If several buttons are checked, the last one wins.
    for (std::size_t i = 0; i < group.size(); ++i)
      if (SendMessage(group[i], BM_GETCHECK) == static_cast<LRESULT>(BST_CHECKED))
        value = static_cast<int>(i);
    return;
  }
  for (std::size_t i = 0; i < group.size(); ++i)
    SendMessage(group[i], BM_SETCHECK, static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
}

void DDX_LBIndex(CDataExchange *exchange, int id, int &index) {
  exchangeIndex(exchange, id, index, LB_GETCURSEL, LB_SETCURSEL);
}

void DDX_CBIndex(CDataExchange *exchange, int id, int &index) {
  exchangeIndex(exchange, id, index, CB_GETCURSEL, CB_SETCURSEL);
}

void DDX_LBString(CDataExchange *exchange, int id, std::string &value) {
  exchangeString(exchange, id, value, LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT, LB_SELECTSTRING,
                 LB_SETCURSEL);
}

void DDX_CBString(CDataExchange *exchange, int id, std::string &value) {
  exchangeString(exchange, id, value, CB_GETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_SELECTSTRING,
                 CB_SETCURSEL);
}

// When filling, limits typing in the last prepared control. When saving, counts the characters
// SplitCharacters finds, not the bytes of the string.
void DDV_MaxChars(CDataExchange *exchange, const std::string &value, int count) {
  if (!exchange->m_bSaveAndValidate) {
    SendMessage(exchange->lastControl(), EM_LIMITTEXT, static_cast<WPARAM>(count));
    return;
  }
  if (static_cast<int>(SplitCharacters(value).size()) > count)
    refuse(exchange, "Enter no more than " + std::to_string(count) + " characters.");
}

void DDV_MinMaxInt(CDataExchange *exchange, int value, int minimum, int maximum) {
  // Both bounds are allowed: with 1 to 10, the value 10 passes and 11 is refused. When filling, a
  // value out of range is shown as it is.
  if (exchange->m_bSaveAndValidate && (value < minimum || value > maximum))
    refuse(exchange, "Enter a whole number from " + std::to_string(minimum) + " to " +
                         std::to_string(maximum) + ".");
}

// Values saved before a refusal keep their new contents, so after false the variables may be
// partly updated. Exceptions of other types pass through to the caller.
bool RunDataExchange(CWnd *window, bool saveAndValidate,
                     const std::function<void(CDataExchange *)> &exchange) {
  CDataExchange data(window, saveAndValidate);
  try {
    exchange(&data);
    return true;
  } catch (const DataExchangeFailure &) {
    return false;
  }
}

} // namespace host::ui
