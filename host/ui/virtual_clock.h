// A timer clock that stands still until a test moves it, so that timers fire exactly when the
// test says and never because the machine was slow.
#pragma once

#include "host/ui/window_system.h"

#include <atomic>

namespace host::ui {

class VirtualClock : public TimerClock {
public:
  [[nodiscard]] std::int64_t now() const override { return now_.load(); }
  [[nodiscard]] bool movesByItself() const override { return false; }
  // Moves the clock on and wakes the threads waiting for messages, so due timers fire.
  void advance(std::int64_t milliseconds);

private:
  std::atomic<std::int64_t> now_{0};
};

} // namespace host::ui
