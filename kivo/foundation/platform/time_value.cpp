/*
 * Takes time stamps and does the arithmetic on them, keeping wall-clock milliseconds and processor
 * ticks as separate 32-bit integers. Stamps come from the two setToNow forms, and subtracting two
 * of them gives a duration in the same type. Values turn into floating-point seconds only when
 * they are read or printed, so repeated sums gather no rounding error.
 */
#include "kivo/foundation/platform/time_value.h"

#include "kivo/foundation/qx/qx_functions.h"

#include <cstdio>

namespace {

constexpr float kSecondsPerTick = 0.016666668f;

// The sum is formed unsigned because signed overflow is undefined: 2147483647 + 1 gives
// -2147483648.
std::int32_t wrappingSum(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// A stamp that has wrapped still gives the right interval: -2147483646 minus 2147483647 is 3.
std::int32_t wrappingDifference(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

KivoString secondsText(float seconds) { return KivoString(QX_Image(seconds, 10, 3, 0)); }

} // namespace

bool KivoTimeValue::operator==(const KivoTimeValue &other) const {
  return elapsed_ == other.elapsed_ && times_.user == other.times_.user &&
         times_.system == other.times_.system;
}

KivoTimeValue KivoTimeValue::operator+(const KivoTimeValue &other) const {
  KivoTimeValue sum = *this;
  sum += other;
  return sum;
}

KivoTimeValue &KivoTimeValue::operator+=(const KivoTimeValue &other) {
  elapsed_ = wrappingSum(elapsed_, other.elapsed_);
  times_.user = wrappingSum(times_.user, other.times_.user);
  times_.system = wrappingSum(times_.system, other.times_.system);
  return *this;
}

KivoTimeValue KivoTimeValue::operator-(const KivoTimeValue &other) const {
  KivoTimeValue difference = *this;
  difference -= other;
  return difference;
}

KivoTimeValue &KivoTimeValue::operator-=(const KivoTimeValue &other) {
  elapsed_ = wrappingDifference(elapsed_, other.elapsed_);
  times_.user = wrappingDifference(times_.user, other.times_.user);
  times_.system = wrappingDifference(times_.system, other.times_.system);
  return *this;
}

void KivoTimeValue::setToNow() {
  setElapsedToNow();
  KivoProcessTimes times;
  // When the processor times cannot be read, the ones already held stay.
  if (processTimes(times) == 0)
    setTimes(times.user, times.system);
}

void KivoTimeValue::setToNow(const KivoTimeValue &recent) {
  setElapsedToNow();
  if (elapsed_ != recent.elapsed_) {
    KivoProcessTimes times;
    if (processTimes(times) == 0)
      setTimes(times.user, times.system);
    return;
  }
  times_ = recent.times_;
}

void KivoTimeValue::setElapsedToNow() {
  KivoTimeOfDay now;
  timeOfDay(now);
  // Seconds since the epoch times 1000 do not fit in 32 bits, so the product wraps as unsigned;
  // the microseconds add 0 to 999.
  elapsed_ = wrappingSum(static_cast<std::int32_t>(static_cast<std::uint32_t>(now.seconds) * 1000u),
                         now.microseconds / 1000);
}

void KivoTimeValue::setTimes(int user, int system) {
  times_.user = user;
  times_.system = system;
}

double KivoTimeValue::getElapsedSeconds() const { return elapsed_ * 0.001; }

KivoString KivoTimeValue::getElapsedText() const {
  return secondsText(static_cast<float>(getElapsedSeconds()));
}

float KivoTimeValue::getCpuSeconds() const {
  // The ticks are added as integers before scaling: 60 user and 30 system ticks give about 1.5
  // seconds.
  return static_cast<float>(wrappingSum(times_.user, times_.system)) * kSecondsPerTick;
}

KivoString KivoTimeValue::getCpuText() const { return secondsText(getCpuSeconds()); }

KivoString percentText(float part, float total) {
  // The test keeps a zero total from dividing: 25 of 200 gives "12.50%", 5 of 0 gives "0.00%".
  const float percent = total > 0 ? part * 100.0f / total : 0.0f;
  char text[64];
  std::snprintf(text, sizeof text, "%.2f%%", static_cast<double>(percent));
  return KivoString(text);
}
