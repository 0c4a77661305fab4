/*
 * Checks the conversions between a DATE, its calendar fields and its text, in both directions. A
 * DATE counts days from 30 December 1899 in its whole part and the time of day in its fraction.
 * One table drives the round trips, and two further tests cover rounding across midnight and input
 * that must be refused.
 */
#include "host/com/variant_date.h"

#include "host/com/bstr.h"

#include <gtest/gtest.h>

namespace host::com {
namespace {

// One moment in three forms that must agree. The fields of time run year, month, day of week (0 is
// Sunday), day, hour, minute, second, millisecond.
struct CalendarCase {
  DATE date;
  SYSTEMTIME time;
  const char *text;
};

TEST(VariantDate, CalendarAndTextTable) {
  // The fraction counts forward from midnight even before day 0: -1.25 is day -1, 29 December,
  // plus a quarter day, so 6 AM. Text leaves out a midnight time, and leaves out the date on day
  // 0.
  const CalendarCase cases[] = {
      {0.0, {1899, 12, 6, 30, 0, 0, 0, 0}, "12:00:00 AM"},
      {2.0, {1900, 1, 1, 1, 0, 0, 0, 0}, "1/1/1900"},
      {37042.0 + (14 * 3600 + 5 * 60) / 86400.0,
       {2001, 5, 4, 31, 14, 5, 0, 0},
       "5/31/2001 2:05:00 PM"},
      {36585.5, {2000, 2, 2, 29, 12, 0, 0, 0}, "2/29/2000 12:00:00 PM"},
      {-1.25, {1899, 12, 5, 29, 6, 0, 0, 0}, "12/29/1899 6:00:00 AM"},
      {46368.0 + 59 / 86400.0, {2026, 12, 6, 12, 0, 0, 59, 0}, "12/12/2026 12:00:59 AM"},
      {-657434.0, {100, 1, 5, 1, 0, 0, 0, 0}, "1/1/100"},
      {2958465.0 + 86399 / 86400.0, {9999, 12, 5, 31, 23, 59, 59, 0}, "12/31/9999 11:59:59 PM"},
  };
  for (const CalendarCase &c : cases) {
    SCOPED_TRACE(c.text);
    SYSTEMTIME time{};
    ASSERT_EQ(VariantTimeToSystemTime(c.date, &time), 1);
    EXPECT_EQ(time.wYear, c.time.wYear);
    EXPECT_EQ(time.wMonth, c.time.wMonth);
    EXPECT_EQ(time.wDayOfWeek, c.time.wDayOfWeek);
    EXPECT_EQ(time.wDay, c.time.wDay);
    EXPECT_EQ(time.wHour, c.time.wHour);
    EXPECT_EQ(time.wMinute, c.time.wMinute);
    EXPECT_EQ(time.wSecond, c.time.wSecond);
    DATE back = 0;
    ASSERT_EQ(SystemTimeToVariantTime(&c.time, &back), 1);
    // The tolerance of 1e-9 days is under a tenth of a millisecond.
    EXPECT_NEAR(back, c.date, 1e-9);
    EXPECT_EQ(utf8FromUtf16(dateToText(c.date)), c.text);
    std::optional<DATE> read = dateFromText(utf16FromUtf8(c.text));
    ASSERT_TRUE(read.has_value());
    EXPECT_NEAR(*read, c.date, 1e-9);
  }
}

TEST(VariantDate, TimesRoundToTheSecondAndMayCarryIntoTheNextDay) {
  SYSTEMTIME time{};
  ASSERT_EQ(VariantTimeToSystemTime(37042.0 + 86399.6 / 86400.0, &time), 1);
  EXPECT_EQ(time.wDay, 1);
  EXPECT_EQ(time.wMonth, 6);
  EXPECT_EQ(time.wHour, 0);
  // Day -1 is 29 December; 23:59:59.6 rounds up to midnight, so the result is 30 December although
  // the number itself lies below -1.
  ASSERT_EQ(VariantTimeToSystemTime(-1.0 - 86399.6 / 86400.0, &time), 1);
  EXPECT_EQ(time.wDay, 30);
  EXPECT_EQ(time.wMonth, 12);
  EXPECT_EQ(time.wYear, 1899);
}

TEST(VariantDate, ImpossibleDatesAndTextsAreRefused) {
  SYSTEMTIME time{};
  // Both values are one day outside the table's limits, the day before 1/1/100 and the day after
  // 12/31/9999.
  EXPECT_EQ(VariantTimeToSystemTime(-657435.0, &time), 0);
  EXPECT_EQ(VariantTimeToSystemTime(2958466.0, &time), 0);
  SYSTEMTIME february30{2001, 2, 0, 30, 0, 0, 0, 0};
  DATE date = 0;
  EXPECT_EQ(SystemTimeToVariantTime(&february30, &date), 0);
  SYSTEMTIME hour24{2001, 2, 0, 1, 24, 0, 0, 0};
  EXPECT_EQ(SystemTimeToVariantTime(&hour24, &date), 0);
  EXPECT_TRUE(dateToText(1e9).empty());

  // Among the faults are a missing year, dashes in month-first order, a month of 13 or 0, a
  // five-digit year, PM with hour 13 and trailing characters.
  const char16_t *texts[] = {
      u"",         u"5/31",        u"5-31-2001", u"2001-13-01", u"1/1/10000", u"5/31/2001 25:00",
      u"13:00 PM", u"5/31/2001 x", u"0/1/2001",  u"12:60"};
  for (const char16_t *text : texts) {
    EXPECT_FALSE(dateFromText(text).has_value()) << utf8FromUtf16(text);
  }
  // Two-digit years fall in 1930 .. 2029.
  EXPECT_EQ(dateFromText(u"1/1/29"), dateFromText(u"1/1/2029"));
  EXPECT_EQ(dateFromText(u"1/1/30"), dateFromText(u"1/1/1930"));
}

} // namespace
} // namespace host::com
