/*
 * Converts between the automation date and its stored text, going through SYSTEMTIME both ways so
 * that the COM conversion functions decide which dates are valid.
 */
#include "host/talq/stored_dates.h"

#include "host/com/variant_date.h"

#include <cstdio>

namespace host::talq {

// A date that cannot be converted gives an empty text, which dateFromStoredText refuses in turn.
std::string storedDateText(host::com::DATE date) {
  host::com::SYSTEMTIME time{};
  if (!host::com::VariantTimeToSystemTime(date, &time))
    return {};
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", time.wYear, time.wMonth,
                time.wDay, time.wHour, time.wMinute, time.wSecond);
  return text;
}

std::optional<host::com::DATE> dateFromStoredText(const std::string &text) {
  unsigned year, month, day, hour = 0, minute = 0, second = 0;
  char end = 0;
  const int fields = std::sscanf(text.c_str(), "%4u-%2u-%2u %2u:%2u:%2u%c", &year, &month, &day,
                                 &hour, &minute, &second, &end);
  // Three fields are a date alone, taken as midnight; a seventh means text after the seconds and
  // is refused.
  if (fields != 3 && fields != 6)
    return std::nullopt;
  host::com::SYSTEMTIME time{};
  time.wYear = static_cast<host::com::WORD>(year);
  time.wMonth = static_cast<host::com::WORD>(month);
  time.wDay = static_cast<host::com::WORD>(day);
  time.wHour = static_cast<host::com::WORD>(hour);
  time.wMinute = static_cast<host::com::WORD>(minute);
  time.wSecond = static_cast<host::com::WORD>(second);
  host::com::DATE date = 0;
  if (!host::com::SystemTimeToVariantTime(&time, &date))
    return std::nullopt;
  return date;
}

} // namespace host::talq
