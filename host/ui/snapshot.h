// A text picture of a window and its children, one line a window, for failure messages and for
// the person at a terminal: kind, id, text (a password edit's masked), position and size, and
// states (focus, hidden, disabled, default, checked, selection, limit, progress position, image
// lists), with the contents of lists, trees, grids, tabs, toolbars (and the tooltip shown) and
// status bars (each pane's text and width) below their control ("> " marks what is chosen, [+]
// and [-] closed and open tree branches). Frames show their bars, splitters and views as the
// windows they are.
#pragma once

#include "host/ui/window_messages.h"

#include <string>

namespace host::ui {

[[nodiscard]] std::string Snapshot(HWND window);

} // namespace host::ui
