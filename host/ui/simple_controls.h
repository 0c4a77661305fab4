// The MFC wrappers of the simple controls a dialog's code creates or attaches at run time: the
// edit box, the button (push, check box, radio), the list box and the drop-down combo box. They
// only speak the controls' messages; the controls' rules are the window classes' own.
#pragma once

#include "host/ui/cwnd.h"

#include <string>

namespace host::ui {

// Brings the caret into view; a headless edit always shows its whole text, so it changes nothing.
inline constexpr UINT EM_SCROLLCARET = 0x00B7;

class CEdit : public CWnd {
public:
  // Characters from `start` up to `end`; (0, -1) selects all, (-1, 0) none.
  void SetSel(int start, int end, bool noScroll = false);
  void GetSel(int &start, int &end) const;
  void ReplaceSel(const std::string &text) {
    SendMessage(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  void LimitText(int count) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(count)); }
  void SetReadOnly(bool readOnly = true) { SendMessage(EM_SETREADONLY, readOnly ? 1 : 0); }
};

class CButton : public CWnd {
public:
  [[nodiscard]] int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
  void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
};

// The messages by which a list box or a combo box keeps its items.
struct ItemListMessages {
  UINT add, insert, remove, reset, count, getCurrent, setCurrent, textLength, text, find, findExact;
};

// What list boxes and combo boxes share: items by index, one of them current.
class ItemListControl : public CWnd {
public:
  int AddString(const std::string &text) { return itemCall(messages_.add, 0, text); }
  int InsertString(int index, const std::string &text) {
    return itemCall(messages_.insert, index, text);
  }
  // Answers how many items are left.
  int DeleteString(int index) { return indexCall(messages_.remove, index); }
  void ResetContent() { SendMessage(messages_.reset); }
  [[nodiscard]] int GetCount() const { return indexCall(messages_.count, 0); }
  [[nodiscard]] int GetCurSel() const { return indexCall(messages_.getCurrent, 0); }
  // -1 leaves no item current.
  int SetCurSel(int index) { return indexCall(messages_.setCurrent, index); }
  // The first item after `after` (-1: from the top) that begins with the text, ignoring case;
  // -1 when none does.
  [[nodiscard]] int FindString(int after, const std::string &text) const {
    return itemCall(messages_.find, after, text);
  }
  [[nodiscard]] int FindStringExact(int after, const std::string &text) const {
    return itemCall(messages_.findExact, after, text);
  }

protected:
  explicit ItemListControl(const ItemListMessages &messages) : messages_(messages) {}
  // The item's text; empty for no such item.
  [[nodiscard]] std::string itemText(int index) const;

private:
  int indexCall(UINT message, int index) const;
  int itemCall(UINT message, int index, const std::string &text) const;

  const ItemListMessages &messages_;
};

class CListBox : public ItemListControl {
public:
  CListBox();
  [[nodiscard]] std::string GetText(int index) const { return itemText(index); }
};

class CComboBox : public ItemListControl {
public:
  CComboBox();
  [[nodiscard]] std::string GetLBText(int index) const { return itemText(index); }
  void ShowDropDown(bool show = true) { SendMessage(CB_SHOWDROPDOWN, show ? 1 : 0); }
};

} // namespace host::ui
