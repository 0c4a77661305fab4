#include "host/word/docx/ole_date.h"

#include "host/com/ole_calendar.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace host::word::docx {

using namespace std::chrono;

namespace {

// Reads the fields of a date as Word and this engine write every one, "YYYY-MM-DDTHH:MM:SS"
// then a zone, at their places: a comment's date each, so a long report's comments are read
// without a formatted scan each. False when the text does not start so.
bool readWrittenDate(std::string_view text, int &year, int &month, int &day, int &hour, int &minute,
                     int &second) {
  constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
  if (text.size() < kShape.size())
    return false;
  for (std::size_t i = 0; i < kShape.size(); ++i)
    if (kShape[i] == 'd' ? text[i] < '0' || text[i] > '9' : text[i] != kShape[i])
      return false;
  auto number = [text](std::size_t at, std::size_t digits) {
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i)
      value = value * 10 + (text[i] - '0');
    return value;
  };
  year = number(0, 4);
  month = number(5, 2);
  day = number(8, 2);
  hour = number(11, 2);
  minute = number(14, 2);
  second = number(17, 2);
  return true;
}

} // namespace

double oleDateFromIso(std::string_view text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int fields = 6;
  if (!readWrittenDate(text, year, month, day, hour, minute, second)) {
    const std::string copy(text);
    fields = std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &year, &month, &day, &hour,
                         &minute, &second);
  }
  if (fields < 3 || month < 1 || day < 1)
    return 0;
  const year_month_day date{std::chrono::year(year), std::chrono::month(month),
                            std::chrono::day(day)};
  if (!date.ok() || hour > 23 || minute > 59 || second > 60 || hour < 0 || minute < 0 || second < 0)
    return 0;
  return host::com::oleDateFromTime(sys_days(date) + hours(hour) + minutes(minute) +
                                    seconds(second));
}

std::string isoFromOleDate(double date) {
  if (date == 0 || !std::isfinite(date) || std::fabs(date) > 3e6)
    return {};
  const sys_seconds time = host::com::timeFromOleDate(date);
  const sys_days day = floor<days>(time);
  const year_month_day ymd{day};
  const hh_mm_ss clock{time - day};
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02lldZ", int(ymd.year()),
                unsigned(ymd.month()), unsigned(ymd.day()), long(clock.hours().count()),
                long(clock.minutes().count()), static_cast<long long>(clock.seconds().count()));
  return text;
}

} // namespace host::word::docx
