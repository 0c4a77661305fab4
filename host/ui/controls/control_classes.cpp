/*
 * Ties each window class name to its procedure and holds the helpers those procedures share.
 * Notices to a parent go by SendMessage, so the parent's handler has finished before the control
 * goes on. The text helpers work on UTF-8 bytes and keep multi-byte characters whole, which lets
 * controls count positions in characters.
 */
#include "host/ui/control_classes.h"

#include "host/win32/utf8_text.h"

#include <cstring>
#include <mutex>

namespace host::ui {

void RegisterControlClasses() {
  // A second thread arriving during the registration waits until it is complete, so no caller
  // returns with classes half registered.
  static std::once_flag registered;
  std::call_once(registered, [] {
    RegisterWindowClass(WC_STATIC, StaticProc);
    RegisterWindowClass(WC_BUTTON, ButtonProc);
    RegisterWindowClass(WC_EDIT, EditProc);
    RegisterWindowClass(WC_LISTBOX, ListBoxProc);
    RegisterWindowClass(WC_COMBOBOX, ComboBoxProc);
    RegisterWindowClass(WC_DIALOG, DefDlgProc);
    RegisterWindowClass(PROGRESS_CLASS, ProgressProc);
    RegisterWindowClass(WC_TABCONTROL, TabProc);
    RegisterWindowClass(WC_TREEVIEW, TreeProc);
    RegisterWindowClass(WC_LISTVIEW, ListViewProc);
    RegisterWindowClass(WC_HEADER, HeaderProc);
    RegisterWindowClass(TOOLBARCLASSNAME, ToolbarProc);
    RegisterWindowClass(STATUSCLASSNAME, StatusBarProc);
    // Frames, splitters and views do their work in their objects; their windows are plain.
    RegisterWindowClass(WC_FRAME, DefWindowProc);
    RegisterWindowClass(WC_SPLITTER, DefWindowProc);
    RegisterWindowClass(WC_VIEW, DefWindowProc);
  });
}

// The id goes in the low word and the code in the high word: id 5 with EN_CHANGE (0x0300) makes
// wParam 0x03000005. Ids are cut to 16 bits.
void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (parent != 0)
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
                static_cast<LPARAM>(control));
}

// lParam points at the header itself. The receiver casts it to the full record, which works only
// while the header is the record's first member.
LRESULT SendNotify(HWND control, UINT code, NMHDR &header) {
  header.hwndFrom = control;
  header.idFrom = static_cast<std::uintptr_t>(GetDlgCtrlID(control));
  header.code = code;
  HWND parent = GetParent(control);
  return parent == 0 ? 0
                     : SendMessage(parent, WM_NOTIFY, header.idFrom,
                                   reinterpret_cast<LPARAM>(&header));
}

void CopyText(const std::string &text, char *buffer, int max) {
  if (buffer == nullptr || buffer == reinterpret_cast<char *>(-1) || max <= 0)
    return;
  // One byte is kept for the terminator. "héllo" with `max` 3 has room for two bytes, which would
  // split the é, so only "h" is copied.
  const std::size_t length = host::win32::utf8CutLength(text, static_cast<std::size_t>(max - 1));
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

std::string WithoutMnemonics(const std::string &text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Skips the mark and takes the next character as it is: "&File" gives "File", "A && B" gives
    // "A & B", and a lone '&' at the end stays.
    if (text[i] == '&' && i + 1 < text.size())
      ++i;
    plain += text[i];
  }
  return plain;
}

POINT PointOf(LPARAM lParam) {
  const auto bits = static_cast<std::uintptr_t>(lParam);
  // The casts to short keep the sign: a word of 0xFFFF is -1, as when a captured mouse is left of
  // the window.
  return {static_cast<short>(LOWORD(bits)), static_cast<short>(HIWORD(bits))};
}

LPARAM LParamOf(POINT point) {
  return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

std::vector<std::string> SplitCharacters(const std::string &text) {
  std::vector<std::string> characters;
  for (unsigned char byte : text) {
    // Bytes of the form 10xxxxxx continue a character: in é (C3 A9), C3 starts a string and A9
    // joins it. A continuation byte at the very start gets a string of its own.
    if ((byte & 0xC0) == 0x80 && !characters.empty())
      characters.back() += static_cast<char>(byte);
    else
      characters.emplace_back(1, static_cast<char>(byte));
  }
  return characters;
}

std::string JoinCharacters(const std::vector<std::string> &characters, std::size_t first,
                           std::size_t last) {
  std::string text;
  // `last` is exclusive and may lie past the end; an empty or reversed range gives an empty text.
  for (std::size_t i = first; i < last && i < characters.size(); ++i)
    text += characters[i];
  return text;
}

} // namespace host::ui
