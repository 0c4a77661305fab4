// The wall clock and the process's processor times, as the timing accounts read them.
#pragma once

struct KivoTimeOfDay {
  int seconds = 0;
  // The fraction of the second, in millionths.
  int microseconds = 0;
};

// Processor times in ticks of 1/60 second; the child times stay 0.
struct KivoProcessTimes {
  int user = 0;
  int system = 0;
  int childUser = 0;
  int childSystem = 0;
};

inline constexpr int kTicksPerSecond = 60;

// Always 0; the time-zone record, when given, is zeroed.
int timeOfDay(KivoTimeOfDay &now, int *timeZone = nullptr);
// 0, or -1 after writing the reason to standard error.
int processTimes(KivoProcessTimes &times);
