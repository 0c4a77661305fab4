/*
 * Both conversions split a moment into a signed day number and a time of day that is never
 * negative.
 */
#include "host/com/ole_calendar.h"

#include <cmath>

namespace host::com {

using std::chrono::days;
using std::chrono::seconds;

std::chrono::sys_seconds timeFromOleDate(double date) {
  const double whole = std::trunc(date);
  const seconds intoDay(std::llround(std::fabs(date - whole) * 86400.0));
  return kOleEpoch + days(static_cast<long long>(whole)) + intoDay;
}

double oleDateFromTime(std::chrono::sys_seconds time) {
  const std::chrono::sys_days day = std::chrono::floor<days>(time);
  const auto dayNumber = static_cast<double>((day - kOleEpoch).count());
  const double fraction = static_cast<double>((time - day).count()) / 86400.0;
  // Before day 0 the fraction moves away from zero: day -1 at 6:00 gives -1 - 0.25 = -1.25.
  return dayNumber >= 0 ? dayNumber + fraction : dayNumber - fraction;
}

} // namespace host::com
