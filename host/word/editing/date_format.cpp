#include "host/word/editing/date_format.h"

#include <cmath>
#include <cstring>
#include <string>

namespace host::word {

namespace {

// 0100-01-01 and the day after 9999-12-31.
constexpr double kFirstOleDate = -657434.0;
constexpr double kLastOleDate = 2958466.0;

struct DateParts {
  int year = 0, month = 0, day = 0, weekday = -1; // weekday 0 Sunday; -1 unknown
  int hour = 0, minute = 0, second = 0;
};

DateParts partsOf(OleDate date) {
  // An OLE date's whole part counts days from 1899-12-30 and its fraction is the time of that
  // day, also for dates before it (-1.5 is 1899-12-29 12:00). Round to the second first, so
  // that 0.999999 of a day shows as the next midnight, not 24:00.
  double whole = std::trunc(date);
  auto seconds = static_cast<long long>(std::llround(std::fabs(date - whole) * 86400.0));
  auto days = static_cast<long long>(whole);
  if (seconds >= 86400) {
    seconds -= 86400;
    ++days;
  }
  DateParts parts;
  parts.hour = static_cast<int>(seconds / 3600);
  parts.minute = static_cast<int>(seconds / 60 % 60);
  parts.second = static_cast<int>(seconds % 60);
  // Civil date from days since 1970-01-01 (1899-12-30 is day -25569).
  long long z = days - 25569 + 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  parts.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  parts.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  parts.year = static_cast<int>(yoe + era * 400 + (parts.month <= 2 ? 1 : 0));
  // 1899-12-30 was a Saturday.
  parts.weekday = static_cast<int>(((days % 7) + 7 + 6) % 7);
  return parts;
}

std::u16string ascii(const char *text) { return std::u16string(text, text + std::strlen(text)); }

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
      std::size_t stop = close == std::u16string_view::npos ? picture.size() : close;
      out += picture.substr(i + 1, stop - i - 1);
      i = stop + 1;
      continue;
    }
    if (picture.substr(i, 5) == u"AM/PM" || picture.substr(i, 5) == u"am/pm") {
      bool upper = c == u'A';
      out += parts.hour < 12 ? (upper ? u"AM" : u"am") : (upper ? u"PM" : u"pm");
      i += 5;
      continue;
    }
    std::size_t n = runOf(c);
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
      out += n <= 2 ? number(parts.year % 100, 2) : number(parts.year, 4);
      break;
    case u'h':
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
