/*
 * Turns method calls on edit, list and combo boxes into window messages and unpacks the replies.
 * The two list-like controls share ItemListControl, which takes its message numbers from the table
 * that the constructor of CListBox or CComboBox hands it.
 */
#include "host/ui/simple_controls.h"

#include <vector>

namespace host::ui {
namespace {

// Widens with the sign first, so that -1 reaches the control as all one bits at the full width of
// WPARAM.
WPARAM indexParameter(int index) { return static_cast<WPARAM>(static_cast<std::intptr_t>(index)); }

// The entries match the fields of ItemListMessages by position, so both tables must keep that
// order.
const ItemListMessages listBoxMessages{LB_ADDSTRING,    LB_INSERTSTRING,   LB_DELETESTRING,
                                       LB_RESETCONTENT, LB_GETCOUNT,       LB_GETCURSEL,
                                       LB_SETCURSEL,    LB_GETTEXTLEN,     LB_GETTEXT,
                                       LB_FINDSTRING,   LB_FINDSTRINGEXACT};
const ItemListMessages comboBoxMessages{CB_ADDSTRING,    CB_INSERTSTRING,   CB_DELETESTRING,
                                        CB_RESETCONTENT, CB_GETCOUNT,       CB_GETCURSEL,
                                        CB_SETCURSEL,    CB_GETLBTEXTLEN,   CB_GETLBTEXT,
                                        CB_FINDSTRING,   CB_FINDSTRINGEXACT};

} // namespace

void CEdit::SetSel(int start, int end, bool noScroll) {
  SendMessage(EM_SETSEL, indexParameter(start), end);
  if (!noScroll)
    SendMessage(EM_SCROLLCARET);
}

void CEdit::GetSel(int &start, int &end) const {
  // The reply packs the start in the low 16 bits and the end in the high 16: 0x00050002 means from
  // 2 up to 5.
  const auto both = static_cast<DWORD>(SendMessage(EM_GETSEL));
  start = LOWORD(both);
  end = HIWORD(both);
}

int ItemListControl::indexCall(UINT message, int index) const {
  return static_cast<int>(SendMessage(message, indexParameter(index)));
}

int ItemListControl::itemCall(UINT message, int index, const std::string &text) const {
  return static_cast<int>(
      SendMessage(message, indexParameter(index), reinterpret_cast<LPARAM>(text.c_str())));
}

std::string ItemListControl::itemText(int index) const {
  const LRESULT length = SendMessage(messages_.textLength, indexParameter(index));
  if (length < 0)
    return {};
  // One more than the length, for the terminating zero that comes with the text.
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  if (SendMessage(messages_.text, indexParameter(index), reinterpret_cast<LPARAM>(buffer.data())) <
      0)
    return {};
  return buffer.data();
}

CListBox::CListBox() : ItemListControl(listBoxMessages) {}

CComboBox::CComboBox() : ItemListControl(comboBoxMessages) {}

} // namespace host::ui
