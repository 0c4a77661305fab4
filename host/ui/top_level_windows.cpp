/*
 * Creates a visible, unowned overlapped window covering the whole screen from its origin.
 */
#include "host/ui/top_level_windows.h"

namespace host::ui {

HWND CreateTopLevelWindow(const std::string &title) {
  return CreateWindowEx(0, "", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, SCREEN_WIDTH,
                        SCREEN_HEIGHT, 0);
}

} // namespace host::ui
