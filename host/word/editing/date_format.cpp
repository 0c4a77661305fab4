/*
 * Renders an OLE date through a date-time picture in a single pass from left to right. At each
 * position quoted text is tried first, then the AM/PM marker, then a run of one repeated character
 * whose length picks the form. A missing or out-of-range date takes the same path with the default
 * DateParts, which give zeros and empty names.
 */
#include "host/word/editing/date_format.h"

#include "host/com/ole_calendar.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

namespace host::word {

namespace {

// 0100-01-01 and the day after 9999-12-31.
constexpr double kFirstOleDate = -657434.0;
// Exclusive, so that times on the last day still count: 2958465.75 is 18:00 on 9999-12-31.
constexpr double kLastOleDate = 2958466.0;

struct DateParts {
  // These defaults are what no date looks like: weekday -1, and month 0 less one, are negative
  // indexes, for which name() gives an empty string.
  int year = 0, month = 0, day = 0, weekday = -1; // weekday 0 Sunday; -1 unknown
  int hour = 0, minute = 0, second = 0;
};

DateParts partsOf(OleDate date) {
  using namespace std::chrono;
  const sys_seconds moment = host::com::timeFromOleDate(date);
  // Rounds down rather than towards zero, so the clock part is never negative before 1970: one
  // second before that epoch is 23:59:59 on 1969-12-31.
  const sys_days day = floor<days>(moment);
  const year_month_day calendar{day};
  const hh_mm_ss clock{moment - day};
  DateParts parts;
  parts.year = int(calendar.year());
  parts.month = static_cast<int>(unsigned(calendar.month()));
  parts.day = static_cast<int>(unsigned(calendar.day()));
  parts.weekday = static_cast<int>(std::chrono::weekday(day).c_encoding());
  parts.hour = static_cast<int>(clock.hours().count());
  parts.minute = static_cast<int>(clock.minutes().count());
  parts.second = static_cast<int>(clock.seconds().count());
  return parts;
}

std::u16string ascii(const char *text) { return std::u16string(text, text + std::strlen(text)); }

// Pads with zeros but never cuts: 5 at width 2 gives "05", 12 at width 1 gives "12".
std::u16string number(int value, std::size_t width) {
  std::u16string digits = ascii(std::to_string(value).c_str());
  if (digits.size() < width)
    digits.insert(0, width - digits.size(), u'0');
  return digits;
}

const char *const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                             "Thursday", "Friday", "Saturday"};
const char *const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};

// Only 3 shortens the name; any other `letters`, such as the 0 passed below, gives it in full.
std::u16string name(const char *const *names, int index, std::size_t letters) {
  if (index < 0)
    return {};
  std::u16string full = ascii(names[index]);
  return letters == 3 ? full.substr(0, 3) : full;
}

} // namespace

std::u16string formatOleDate(std::optional<OleDate> date, std::u16string_view picture) {
  // Dates come from document properties: outside the range OLE dates can hold they show as no
  // date.
  bool valid = date && std::isfinite(*date) && *date >= kFirstOleDate && *date < kLastOleDate;
  DateParts parts = valid ? partsOf(*date) : DateParts{};
  // Makes an invalid date equal to a missing one, as the 12-hour clock below asks `date` and not
  // `valid`.
  if (!valid)
    date.reset();
  std::u16string out;
  std::size_t i = 0;
  auto runOf = [&](char16_t c) {
    std::size_t n = 0;
    while (i + n < picture.size() && picture[i + n] == c)
      ++n;
    return n;
  };
  while (i < picture.size()) {
    char16_t c = picture[i];
    if (c == u'\'') {
      std::size_t close = picture.find(u'\'', i + 1);
      // An unclosed quote runs to the end of the picture; `i` then passes the size and the loop
      // ends.
      std::size_t stop = close == std::u16string_view::npos ? picture.size() : close;
      out += picture.substr(i + 1, stop - i - 1);
      i = stop + 1;
      continue;
    }
    // Has to come before the runs, or the M of the marker would be shown as a month. Mixed case
    // such as "Am/pm" does not match.
    if (picture.substr(i, 5) == u"AM/PM" || picture.substr(i, 5) == u"am/pm") {
      bool upper = c == u'A';
      out += parts.hour < 12 ? (upper ? u"AM" : u"am") : (upper ? u"PM" : u"pm");
      i += 5;
      continue;
    }
    std::size_t n = runOf(c);
    // Hours 0 and 12 show as 12, and 13 as 1; with no date the hour stays 0.
    int hour12 = parts.hour % 12 == 0 ? (date ? 12 : 0) : parts.hour % 12;
    switch (c) {
    case u'd':
      out += n >= 4   ? name(kDays, parts.weekday, 0)
             : n == 3 ? name(kDays, parts.weekday, 3)
                      : number(parts.day, n);
      break;
    case u'M':
      out += n >= 4   ? name(kMonths, parts.month - 1, 0)
             : n == 3 ? name(kMonths, parts.month - 1, 3)
                      : number(parts.month, n);
      break;
    case u'y':
      // For 2005, "y" and "yy" give "05", and three or more give "2005".
      out += n <= 2 ? number(parts.year % 100, 2) : number(parts.year, 4);
      break;
    case u'h':
      // Runs longer than two are consumed whole but pad to two digits only, here and for H, m and
      // s.
      out += number(hour12, std::min<std::size_t>(n, 2));
      break;
    case u'H':
      out += number(parts.hour, std::min<std::size_t>(n, 2));
      break;
    case u'm':
      out += number(parts.minute, std::min<std::size_t>(n, 2));
      break;
    case u's':
      out += number(parts.second, std::min<std::size_t>(n, 2));
      break;
    default:
      out.append(n, c);
    }
    i += n;
  }
  return out;
}

} // namespace host::word
