/*
 * Brackets a view's refill: the drawing lock, wait cursor and disabled view are put on together
 * and taken off in reverse order.
 */
#include "kivo/wizards/view_lock.h"

#include "host/win32/window_lock.h"
#include "kivo/foundation/system_utilities.h"

void lockViewControl(host::ui::CWnd &view, const host::ui::CWnd &control, int flag) {
  if (flag == 0) {
    host::win32::LockWindowUpdate(control.m_hWnd);
    beginWaitCursor();
    view.EnableWindow(false);
    return;
  }
  view.EnableWindow(true);
  endWaitCursor(false);
  if (host::win32::lockedWindow() == control.m_hWnd)
    host::win32::LockWindowUpdate(0);
}
