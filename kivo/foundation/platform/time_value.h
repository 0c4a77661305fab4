// KivoTimeValue: a wall-clock time in milliseconds with the process's processor times, as a
// time stamp or as a duration; the timing accounts add and subtract them.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/foundation/platform/clock.h"

#include <cstdint>

class KivoTimeValue {
public:
  KivoTimeValue() = default;

  // Wall-clock time, user and system time compared; the child times do not count.
  bool operator==(const KivoTimeValue &other) const;
  KivoTimeValue operator+(const KivoTimeValue &other) const;
  KivoTimeValue &operator+=(const KivoTimeValue &other);
  KivoTimeValue operator-(const KivoTimeValue &other) const;
  KivoTimeValue &operator-=(const KivoTimeValue &other);

  void setToNow();
  // setToNow, but while the wall clock still shows the recent value's millisecond its processor
  // times stand: reading them is a system call, and within one millisecond they move by about a
  // millisecond per busy thread, far below their ticks of 1/60 second.
  void setToNow(const KivoTimeValue &recent);
  // Milliseconds wrap around in 32 bits, as the clock stamp does; differences stay right for
  // intervals shorter than about 24 days.
  std::int32_t getElapsed() const { return elapsed_; }
  const KivoProcessTimes &getTimes() const { return times_; }
  void setElapsed(std::int32_t milliseconds) { elapsed_ = milliseconds; }
  void setTimes(int user, int system);

  double getElapsedSeconds() const;
  // Seconds with three decimals, truncated: 1.5 gives 1.500.
  KivoString getElapsedText() const;
  // User and system ticks in seconds.
  float getCpuSeconds() const;
  KivoString getCpuText() const;

private:
  void setElapsedToNow();

  std::int32_t elapsed_ = 0;
  // Kept in place: the accounts make and drop values at every push and pop.
  KivoProcessTimes times_;
};

// part * 100 / total with two decimals and "%"; "0.00%" when total is not above 0.
KivoString percentText(float part, float total);
