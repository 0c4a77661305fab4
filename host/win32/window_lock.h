// The window-update lock: one window at a time in the whole system stops drawing.
#pragma once

#include "host/win32/win_types.h"

namespace host::win32 {

// window 0 releases the lock; locking fails while another window holds it.
bool LockWindowUpdate(HWND window);
// The window whose drawing is stopped; 0 when none.
HWND lockedWindow();

} // namespace host::win32
