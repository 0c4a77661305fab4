// The window classes the toolkit provides (static, button, edit, list box, combo box, the dialog
// class and the common controls), registered by name before the first window is made, and what
// they share.
#pragma once

#include "host/ui/window_system.h"

#include <memory>
#include <string>
#include <vector>

namespace host::ui {

// Registers the toolkit's classes once per process.
void RegisterControlClasses();

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TabProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TreeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT HeaderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StatusBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The edit box of a combo box a person types in; 0 for a drop-down list or another window.
[[nodiscard]] HWND ComboBoxEdit(HWND combo);

// The class data of a window, made on first use.
template <class Data> Data &ClassDataOf(HWND window) {
  auto *data = static_cast<Data *>(GetClassData(window));
  if (data == nullptr) {
    auto made = std::make_unique<Data>();
    data = made.get();
    SetClassData(window, std::move(made));
  }
  return *data;
}

// Tells the control's parent of a notification, as WM_COMMAND with the control's id and code.
void NotifyParent(HWND control, WORD code);
// Sends WM_NOTIFY to the control's parent with the header filled in (the record starts with
// it); answers what the parent answered, 0 when there is no parent.
LRESULT SendNotify(HWND control, UINT code, NMHDR &header);
// Copies the text into a caller's buffer of `max` bytes, cut to fit at a character boundary and
// ended; nothing for no buffer (or the text-callback marker).
void CopyText(const std::string &text, char *buffer, int max);
// The text without its '&' mnemonic marks, as a person reads it.
[[nodiscard]] std::string WithoutMnemonics(const std::string &text);
// A mouse message's point, from its lParam.
[[nodiscard]] POINT PointOf(LPARAM lParam);
[[nodiscard]] LPARAM LParamOf(POINT point);
// A person's click on a tab (the notices go out; the parent may refuse).
void ClickTab(HWND tabControl, int index);

// The characters of a UTF-8 text, one string each, so that positions count characters.
[[nodiscard]] std::vector<std::string> SplitCharacters(const std::string &text);
[[nodiscard]] std::string JoinCharacters(const std::vector<std::string> &characters,
                                         std::size_t first, std::size_t last);

} // namespace host::ui
