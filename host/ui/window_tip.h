// The tip a control shows while the mouse rests anywhere on it, as a tooltip control's tool over
// the whole window does. Kept with the window and dropped with it; empty for none.
#pragma once

#include "host/ui/window_messages.h"

#include <string>

namespace host::ui {

void SetWindowTip(HWND window, std::string tip);
[[nodiscard]] std::string GetWindowTip(HWND window);

} // namespace host::ui
