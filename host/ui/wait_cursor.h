// The hourglass for the length of a scope, as MFC's CWaitCursor shows it: the cursor shown
// before comes back when the scope ends, also when a nested scope showed its own.
#pragma once

#include "host/win32/cursor.h"

namespace host::ui {

class CWaitCursor {
public:
  CWaitCursor()
      : previous_(host::win32::SetCursor(host::win32::LoadCursor(0, host::win32::IDC_WAIT))) {}
  CWaitCursor(const CWaitCursor &) = delete;
  CWaitCursor &operator=(const CWaitCursor &) = delete;
  ~CWaitCursor() { host::win32::SetCursor(previous_); }

private:
  host::win32::HCURSOR previous_;
};

} // namespace host::ui
