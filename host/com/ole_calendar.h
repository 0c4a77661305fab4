// The calendar of OLE automation dates, the one conversion between them and calendar time for
// the whole platform. The whole part counts days from 30 December 1899; the fraction is the time
// of that day, counted forward from midnight before that day too: -1.25 is 29 December 1899,
// 6:00, and -0.25 is the same moment as 0.25.
#pragma once

#include <chrono>

namespace host::com {

// 30 December 1899, day 0.
inline constexpr std::chrono::sys_days kOleEpoch{std::chrono::year(1899) / 12 / 30};

// The moment of a finite date, rounded to the second (0.9999999 is the next midnight).
[[nodiscard]] std::chrono::sys_seconds timeFromOleDate(double date);
// The date of a moment (whole seconds).
[[nodiscard]] double oleDateFromTime(std::chrono::sys_seconds time);

} // namespace host::com
