/*
 * Reads the system clock and this process's resource usage and narrows both to the int fields of
 * the timing records.
 */
#include "kivo/foundation/platform/clock.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

// 100-nanosecond units per 1/60-second tick, truncated as the processor-time counters are.
constexpr long long kUnitsPerTick = 166667;

// Works in long long because the units outgrow an int after 214 seconds. One second is 10,000,000
// units, which divided by 166,667 gives 59 whole ticks, not 60.
int ticksOf(const timeval &time) {
  long long units = static_cast<long long>(time.tv_sec) * 10'000'000 + time.tv_usec * 10LL;
  return static_cast<int>(units / kUnitsPerTick);
}

} // namespace

int timeOfDay(KivoTimeOfDay &now, int *timeZone) {
  timespec clock{};
  ::clock_gettime(CLOCK_REALTIME, &clock);
  now.seconds = static_cast<int>(clock.tv_sec);
  now.microseconds = static_cast<int>(clock.tv_nsec / 1000);
  if (timeZone != nullptr)
    *timeZone = 0;
  return 0;
}

int processTimes(KivoProcessTimes &times) {
  rusage usage{};
  if (::getrusage(RUSAGE_SELF, &usage) != 0) {
    std::fprintf(stderr, "error in GetProcessTimes: %d\n", errno);
    std::fflush(stderr);
    return -1;
  }
  times.user = ticksOf(usage.ru_utime);
  times.system = ticksOf(usage.ru_stime);
  times.childUser = 0;
  times.childSystem = 0;
  return 0;
}
