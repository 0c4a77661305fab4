/*
 * Moves the clock on before waking waiters, so they read the new time.
 */
#include "host/ui/virtual_clock.h"

namespace host::ui {

void VirtualClock::advance(std::int64_t milliseconds) {
  now_ += milliseconds;
  WakeWaitingThreads();
}

} // namespace host::ui
