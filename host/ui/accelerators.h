// Accelerator tables: keys that stand for commands ("Ctrl+S" for Save), loaded from the resource
// library ("[accelerators ID]" sections of "KEY<TAB>COMMAND" lines). TranslateAccelerator turns
// a key press whose modifiers (GetKeyState) match an entry into WM_COMMAND for the window.
#pragma once

#include "host/ui/window_messages.h"
#include "host/win32/resource_library.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::ui {

using HACCEL = std::uint32_t;

inline constexpr unsigned char FVIRTKEY = 0x01;
inline constexpr unsigned char FSHIFT = 0x04;
inline constexpr unsigned char FCONTROL = 0x08;
inline constexpr unsigned char FALT = 0x10;

inline constexpr UINT WM_SYSKEYDOWN = 0x0104;

struct ACCEL {
  unsigned char fVirt = FVIRTKEY;
  WORD key = 0;
  WORD cmd = 0;
  bool operator==(const ACCEL &) const = default;
};

// "Ctrl+Shift+N", "F5", "Delete", "Alt+Enter": modifiers, then one key (a letter, a digit, F1 to
// F12 or a named key); nothing with the reason for anything else.
[[nodiscard]] std::optional<ACCEL> parseAcceleratorKey(std::string_view text, std::string &error);
// The key as a menu shows it beside its item: "Ctrl+E", "F5", "Delete".
[[nodiscard]] std::string acceleratorKeyText(const ACCEL &accel);
[[nodiscard]] std::optional<std::vector<ACCEL>>
parseAccelerators(const std::vector<host::win32::ResourceLine> &lines, std::string &error);

// 0 when the module has no such table or it is faulty (LastAcceleratorError says why).
HACCEL LoadAccelerators(host::win32::HINSTANCE module, UINT id);
[[nodiscard]] const std::string &LastAcceleratorError();
[[nodiscard]] std::vector<ACCEL> CopyAcceleratorTable(HACCEL table);
bool DestroyAcceleratorTable(HACCEL table);
// Sends WM_COMMAND (notification code 1) to the window for a matching key press; true when one
// matched.
bool TranslateAccelerator(HWND window, HACCEL table, const MSG &message);

// Keys held down on this thread, for the modifiers of accelerators: the high bit answers "down".
[[nodiscard]] short GetKeyState(int key);
void SetKeyState(int key, bool down);

} // namespace host::ui
