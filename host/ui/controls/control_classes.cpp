#include "host/ui/control_classes.h"

#include <mutex>

namespace host::ui {

void RegisterControlClasses() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    RegisterWindowClass(WC_STATIC, StaticProc);
    RegisterWindowClass(WC_BUTTON, ButtonProc);
    RegisterWindowClass(WC_EDIT, EditProc);
    RegisterWindowClass(WC_LISTBOX, ListBoxProc);
    RegisterWindowClass(WC_COMBOBOX, ComboBoxProc);
    RegisterWindowClass(WC_DIALOG, DefDlgProc);
  });
}

void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (parent != 0)
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
                static_cast<LPARAM>(control));
}

std::vector<std::string> SplitCharacters(const std::string &text) {
  std::vector<std::string> characters;
  for (unsigned char byte : text) {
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
  for (std::size_t i = first; i < last && i < characters.size(); ++i)
    text += characters[i];
  return text;
}

} // namespace host::ui
