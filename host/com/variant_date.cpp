/*
 * Converts between automation dates, calendar fields and text, with whole seconds as the finest
 * step. Numbers become fields in VariantTimeToSystemTime, which dateToText calls first, so the
 * text shows the rounded time. In the other direction, SystemTimeToVariantTime and dateFromText
 * check the day with validDay and then build the number through calendarDay and atSecond. Text is
 * read by a Reader whose position the parsing steps share, so a failed attempt must be rewound
 * before another begins.
 */
#include "host/com/variant_date.h"

#include "host/com/bstr.h"
#include "host/com/ole_calendar.h"

#include <cctype>
#include <chrono>
#include <cstdio>

namespace host::com {
namespace {

// The year is checked first, so the narrowing cast below only sees 100 to 9999. The calendar test
// then knows month lengths and leap years: 29 February passes for 2000 but not for 1900.
bool validDay(long long year, unsigned month, unsigned day) {
  if (year < 100 || year > 9999)
    return false;
  return std::chrono::year_month_day{std::chrono::year(static_cast<int>(year)),
                                     std::chrono::month(month), std::chrono::day(day)}
      .ok();
}

// Call this only after validDay has accepted the fields: the conversion to days does not refuse a
// day past the month's end but carries it over, so 31 February 2001 would become 3 March.
std::chrono::sys_days calendarDay(long long year, long long month, long long day) {
  return std::chrono::year(static_cast<int>(year)) / static_cast<unsigned>(month) /
         static_cast<unsigned>(day);
}

DATE atSecond(std::chrono::sys_days day, double secondsIntoDay) {
  return oleDateFromTime(day + std::chrono::seconds(static_cast<long long>(secondsIntoDay)));
}

// A small cursor over the text of a date.
struct Reader {
  // A view, not a copy: the caller's text must outlive the reader.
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
    // Stopping at nine digits keeps the value at 999,999,999 or less, which also fits the later
    // casts to unsigned. A tenth digit stays unread and makes the next expected separator fail.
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
  // Only the text is raised to upper case, so the word must be given in capitals. The position
  // moves only after a full match, which lets readTime try "PM" after "AM" has failed.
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

// Sets the seconds only on success, but a failure can leave the reader part way through the text.
// For example, "2:05 PM" gives 14 * 3600 + 5 * 60 = 50700.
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
    // On the twelve-hour clock 12 AM is hour 0 and 12 PM is hour 12, so the remainder is taken
    // before the afternoon's 12 is added.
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
  // The range test is written as a negation so that a NaN, which fails every comparison, is
  // refused too.
  if (time == nullptr || !(date >= minimumDate && date <= maximumDate)) {
    return 0;
  }
  const std::chrono::sys_seconds moment = timeFromOleDate(date);
  // Floor, not truncation, keeps the time of day positive before 1970: noon on 31 December 1969 is
  // -43200 seconds, which gives day -1 and 43200 seconds into it.
  const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(moment);
  const std::chrono::year_month_day calendar{day};
  // Rounding to the second can carry the last instant of 9999 into the year 10000; this is checked
  // before any field is written.
  if (calendar.year() > std::chrono::year(9999)) {
    return 0;
  }
  const std::chrono::hh_mm_ss clock{moment - day};
  time->wYear = static_cast<WORD>(int(calendar.year()));
  time->wMonth = static_cast<WORD>(unsigned(calendar.month()));
  time->wDayOfWeek = static_cast<WORD>(std::chrono::weekday(day).c_encoding());
  time->wDay = static_cast<WORD>(unsigned(calendar.day()));
  time->wHour = static_cast<WORD>(clock.hours().count());
  time->wMinute = static_cast<WORD>(clock.minutes().count());
  time->wSecond = static_cast<WORD>(clock.seconds().count());
  time->wMilliseconds = 0;
  return 1;
}

INT SystemTimeToVariantTime(const SYSTEMTIME *time, DATE *date) {
  if (time == nullptr || date == nullptr || !validDay(time->wYear, time->wMonth, time->wDay) ||
      time->wHour > 23 || time->wMinute > 59 || time->wSecond > 59) {
    return 0;
  }
  *date = atSecond(calendarDay(time->wYear, time->wMonth, time->wDay),
                   time->wHour * 3600.0 + time->wMinute * 60.0 + time->wSecond);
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
  // This day is tested before midnight is, so the date 0 reads "12:00:00 AM" and not as a bare
  // date.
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
    return atSecond(kOleEpoch, seconds);
  }
  // The failed time attempt may have consumed digits, such as the "5" of "5/31/2001", so the date
  // is read again from the start.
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
      // The count of digits decides, not the value: "01" becomes 2001, while "0001" stays year 1
      // and validDay refuses it.
      year += year < 30 ? 2000 : 1900;
    }
  } else {
    return std::nullopt;
  }
  if (!validDay(year, static_cast<unsigned>(month), static_cast<unsigned>(day))) {
    return std::nullopt;
  }
  seconds = 0;
  // Only blanks after the date mean midnight; otherwise a complete time must fill the rest of the
  // text.
  if (!reader.done() && (!readTime(reader, seconds) || !reader.done())) {
    return std::nullopt;
  }
  return atSecond(calendarDay(year, month, day), seconds);
}

} // namespace host::com
