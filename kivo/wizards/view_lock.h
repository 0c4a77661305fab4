// The lock of a Section Wizard view while the wizard refills it: the control stops drawing and
// the view is disabled under the wait cursor, until the lock is undone.
#pragma once

#include "host/ui/cwnd.h"

// 0 locks, 1 undoes the lock. Only the control's own window lock is let go, since another window
// (Word's) may hold the one lock there is.
void lockViewControl(host::ui::CWnd &view, const host::ui::CWnd &control, int flag);
