// The desktop's top-level windows as ids with titles: made, found, listed, retitled and
// destroyed the way the add-in's window helpers ask for them.
#pragma once

#include "host/win32/win_types.h"

#include <functional>
#include <string>

namespace host::ui {

using host::win32::HWND;

// A new top-level window with the title; its id is never 0.
HWND CreateTopLevelWindow(const std::string &title);
bool DestroyWindow(HWND window);
[[nodiscard]] bool IsWindow(HWND window);
// Copies at most max - 1 bytes of the title and a terminator; answers the bytes copied.
int GetWindowText(HWND window, char *buffer, int max);
bool SetWindowText(HWND window, const std::string &title);
// Calls the function for each top-level window, oldest first, while it answers true. Windows
// destroyed by the function are simply not visited again.
bool EnumWindows(const std::function<bool(HWND)> &visit);
// The first top-level window whose title equals the text; 0 when none. The class is not kept
// and must be null.
[[nodiscard]] HWND FindWindow(const char *className, const char *title);

} // namespace host::ui
