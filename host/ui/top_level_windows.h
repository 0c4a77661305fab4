// The desktop's top-level windows as the add-in's window helpers and the word engine use them:
// plain windows of the one window table with a title.
#pragma once

#include "host/ui/window_system.h"

#include <string>

namespace host::ui {

// A new visible top-level window with the title and no class; its id is never 0.
HWND CreateTopLevelWindow(const std::string &title);

} // namespace host::ui
