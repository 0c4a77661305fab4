#include "host/com/variant_date.h"

#include "host/com/bstr.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace host::com {
namespace {

// Days from 1 March of year 0 rebased to the civil calendar (proleptic Gregorian).
long long daysFromCivil(long long year, unsigned month, unsigned day) {
  year -= month <= 2;
  long long era = (year >= 0 ? year : year - 399) / 400;
  auto yearOfEra = static_cast<unsigned>(year - era * 400);
  unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

void civilFromDays(long long days, long long &year, unsigned &month, unsigned &day) {
  days += 719468;
  long long era = (days >= 0 ? days : days - 146096) / 146097;
  auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  unsigned mp = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<long long>(yearOfEra) + era * 400 + (month <= 2);
}

const long long epoch = daysFromCivil(1899, 12, 30);

bool validDay(long long year, unsigned month, unsigned day) {
  static constexpr unsigned lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1) {
    return false;
  }
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

// The day number and seconds into that day of an automation date. Before the epoch the
// fraction still counts forward from midnight: -1.25 is 29 December 1899, 6:00.
void split(DATE date, long long &dayNumber, long long &seconds) {
  double whole = std::trunc(date);
  double fraction = std::fabs(date - whole);
  dayNumber = static_cast<long long>(whole);
  seconds = std::llround(fraction * 86400.0);
  if (seconds >= 86400) {
    // Day numbers run forward through the calendar, whatever the sign of the fraction.
    seconds -= 86400;
    dayNumber += 1;
  }
}

DATE join(long long dayNumber, double secondsIntoDay) {
  double fraction = secondsIntoDay / 86400.0;
  return dayNumber >= 0 ? static_cast<double>(dayNumber) + fraction
                        : static_cast<double>(dayNumber) - fraction;
}

// A small cursor over the text of a date.
struct Reader {
  std::u16string_view text;
  std::size_t at = 0;

  void skipBlanks() {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
      ++at;
    }
  }
  bool done() {
    skipBlanks();
    return at == text.size();
  }
  bool number(long long &value, int &digits) {
    value = 0;
    digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 9) {
      value = value * 10 + (text[at] - '0');
      ++at;
      ++digits;
    }
    return digits > 0;
  }
  bool accept(char16_t c) {
    if (at < text.size() && text[at] == c) {
      ++at;
      return true;
    }
    return false;
  }
  bool acceptWord(std::u16string_view word) {
    if (text.size() - at < word.size()) {
      return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (std::toupper(static_cast<unsigned char>(text[at + i])) != word[i]) {
        return false;
      }
    }
    at += word.size();
    return true;
  }
};

bool readTime(Reader &reader, double &seconds) {
  long long hour = 0, minute = 0, second = 0;
  int digits = 0;
  if (!reader.number(hour, digits) || !reader.accept(':') || !reader.number(minute, digits)) {
    return false;
  }
  if (reader.accept(':') && !reader.number(second, digits)) {
    return false;
  }
  reader.skipBlanks();
  if (reader.acceptWord(u"AM")) {
    if (hour < 1 || hour > 12) {
      return false;
    }
    hour %= 12;
  } else if (reader.acceptWord(u"PM")) {
    if (hour < 1 || hour > 12) {
      return false;
    }
    hour = hour % 12 + 12;
  }
  if (hour > 23 || minute > 59 || second > 59) {
    return false;
  }
  seconds = static_cast<double>(hour * 3600 + minute * 60 + second);
  return true;
}

} // namespace

INT VariantTimeToSystemTime(DATE date, SYSTEMTIME *time) {
  if (time == nullptr || !(date >= minimumDate && date <= maximumDate)) {
    return 0;
  }
  long long dayNumber = 0;
  long long seconds = 0;
  split(date, dayNumber, seconds);
  long long year = 0;
  unsigned month = 0;
  unsigned day = 0;
  civilFromDays(epoch + dayNumber, year, month, day);
  if (year > 9999) {
    return 0;
  }
  long long weekday = (epoch + dayNumber + 4) % 7; // 1 January 1970 was a Thursday
  time->wYear = static_cast<WORD>(year);
  time->wMonth = static_cast<WORD>(month);
  time->wDayOfWeek = static_cast<WORD>(weekday < 0 ? weekday + 7 : weekday);
  time->wDay = static_cast<WORD>(day);
  time->wHour = static_cast<WORD>(seconds / 3600);
  time->wMinute = static_cast<WORD>(seconds / 60 % 60);
  time->wSecond = static_cast<WORD>(seconds % 60);
  time->wMilliseconds = 0;
  return 1;
}

INT SystemTimeToVariantTime(const SYSTEMTIME *time, DATE *date) {
  if (time == nullptr || date == nullptr || !validDay(time->wYear, time->wMonth, time->wDay) ||
      time->wHour > 23 || time->wMinute > 59 || time->wSecond > 59) {
    return 0;
  }
  long long dayNumber = daysFromCivil(time->wYear, time->wMonth, time->wDay) - epoch;
  *date = join(dayNumber, time->wHour * 3600.0 + time->wMinute * 60.0 + time->wSecond);
  return 1;
}

std::u16string dateToText(DATE date) {
  SYSTEMTIME time{};
  if (!VariantTimeToSystemTime(date, &time)) {
    return {};
  }
  char dateText[24];
  char timeText[24];
  std::snprintf(dateText, sizeof dateText, "%u/%u/%u", time.wMonth, time.wDay, time.wYear);
  std::snprintf(timeText, sizeof timeText, "%u:%02u:%02u %s",
                time.wHour % 12 == 0 ? 12u : time.wHour % 12u, time.wMinute, time.wSecond,
                time.wHour < 12 ? "AM" : "PM");
  bool hasTime = time.wHour != 0 || time.wMinute != 0 || time.wSecond != 0;
  if (time.wYear == 1899 && time.wMonth == 12 && time.wDay == 30) {
    return utf16FromUtf8(timeText);
  }
  if (!hasTime) {
    return utf16FromUtf8(dateText);
  }
  return utf16FromUtf8(std::string(dateText) + " " + timeText);
}

std::optional<DATE> dateFromText(std::u16string_view text) {
  Reader reader{text};
  reader.skipBlanks();
  std::size_t start = reader.at;
  double seconds = 0;
  // A time alone.
  if (readTime(reader, seconds) && reader.done()) {
    return join(0, seconds);
  }
  reader.at = start;
  long long first = 0, second = 0, third = 0;
  int firstDigits = 0, secondDigits = 0, thirdDigits = 0;
  long long year = 0, month = 0, day = 0;
  if (!reader.number(first, firstDigits)) {
    return std::nullopt;
  }
  if (firstDigits == 4 && reader.accept('-')) {
    if (!reader.number(second, secondDigits) || !reader.accept('-') ||
        !reader.number(third, thirdDigits)) {
      return std::nullopt;
    }
    year = first, month = second, day = third;
  } else if (reader.accept('/')) {
    if (!reader.number(second, secondDigits) || !reader.accept('/') ||
        !reader.number(third, thirdDigits)) {
      return std::nullopt;
    }
    month = first, day = second, year = third;
    // Two-digit years read as Windows reads them: 00-29 this century, 30-99 the last.
    if (thirdDigits <= 2) {
      year += year < 30 ? 2000 : 1900;
    }
  } else {
    return std::nullopt;
  }
  if (!validDay(year, static_cast<unsigned>(month), static_cast<unsigned>(day))) {
    return std::nullopt;
  }
  seconds = 0;
  if (!reader.done() && (!readTime(reader, seconds) || !reader.done())) {
    return std::nullopt;
  }
  long long dayNumber =
      daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - epoch;
  return join(dayNumber, seconds);
}

} // namespace host::com
