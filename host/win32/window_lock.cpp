/*
 * Keeps the lock as one atomic window id that a compare-and-exchange sets only from 0, so a second
 * lock fails until a release, even for the same window.
 */
#include "host/win32/window_lock.h"

#include <atomic>

namespace host::win32 {

namespace {
std::atomic<HWND> locked{0};
}

bool LockWindowUpdate(HWND window) {
  if (window == 0) {
    locked = 0;
    return true;
  }
  HWND none = 0;
  return locked.compare_exchange_strong(none, window);
}

HWND lockedWindow() { return locked.load(); }

} // namespace host::win32
