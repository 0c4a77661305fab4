#include "host/word/docx/ole_date.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace host::word::docx {

namespace {

constexpr std::chrono::sys_days kOleEpoch =
    std::chrono::sys_days(std::chrono::year(1899) / 12 / 30);

} // namespace

double oleDateFromIso(std::string_view text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  const std::string copy(text);
  const int fields = std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &year, &month, &day,
                                 &hour, &minute, &second);
  if (fields < 3)
    return 0;
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                         std::chrono::day(day)};
  if (!date.ok() || hour > 23 || minute > 59 || second > 60 || hour < 0 || minute < 0 || second < 0)
    return 0;
  const auto days = (std::chrono::sys_days(date) - kOleEpoch).count();
  return static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

std::string isoFromOleDate(double date) {
  if (date == 0 || !std::isfinite(date) || std::fabs(date) > 3e6)
    return {};
  const auto totalSeconds = static_cast<long long>(std::llround(date * 86400.0));
  long long days = totalSeconds / 86400, rest = totalSeconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  const std::chrono::year_month_day ymd{kOleEpoch + std::chrono::days(days)};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lldZ", int(ymd.year()),
                unsigned(ymd.month()), unsigned(ymd.day()), rest / 3600, rest / 60 % 60, rest % 60);
  return text;
}

} // namespace host::word::docx
