// One calendar for every OLE date: the platform's dates, the dates a .docx carries and the dates
// date fields show agree on each side of 30 December 1899 and at the far ends of the range.
#include "host/com/ole_calendar.h"
#include "host/com/variant_date.h"
#include "host/word/docx/ole_date.h"
#include "host/word/editing/date_format.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct DateCase {
  double date;
  const char *moment; // as a .docx writes it
  // False where another date names the same moment (-0.25 is 0.25): the way back gives that one.
  bool canonical = true;
};

std::string asText(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST(OleCalendar, EveryConversionAgreesAcrossTheEpochAndTheFarDates) {
  const DateCase cases[] = {
      {0.25, "1899-12-30T06:00:00Z"},     {-0.25, "1899-12-30T06:00:00Z", false},
      {-1.0, "1899-12-29T00:00:00Z"},     {-1.25, "1899-12-29T06:00:00Z"},
      {-1.75, "1899-12-29T18:00:00Z"},    {-1.0 - 86399.6 / 86400.0, "1899-12-30T00:00:00Z", false},
      {1.5, "1899-12-31T12:00:00Z"},      {2.0, "1900-01-01T00:00:00Z"},
      {60.0, "1900-02-28T00:00:00Z"},     {61.0, "1900-03-01T00:00:00Z"},
      {-36522.5, "1800-01-01T12:00:00Z"}, {-657434.0, "0100-01-01T00:00:00Z"},
      {45000.75, "2023-03-15T18:00:00Z"}, {2958465.0 + 86399 / 86400.0, "9999-12-31T23:59:59Z"},
  };
  for (const DateCase &c : cases) {
    SCOPED_TRACE(c.moment);
    EXPECT_EQ(host::word::docx::isoFromOleDate(c.date), c.moment);
    EXPECT_EQ(asText(host::word::formatOleDate(c.date, u"yyyy-MM-ddTHH:mm:ssZ")), c.moment);
    host::com::SYSTEMTIME time{};
    ASSERT_EQ(host::com::VariantTimeToSystemTime(c.date, &time), 1);
    char fields[32];
    std::snprintf(fields, sizeof fields, "%04u-%02u-%02uT%02u:%02u:%02uZ", time.wYear, time.wMonth,
                  time.wDay, time.wHour, time.wMinute, time.wSecond);
    EXPECT_EQ(std::string(fields), c.moment);
    if (!c.canonical)
      continue;
    EXPECT_NEAR(host::word::docx::oleDateFromIso(c.moment), c.date, 1e-9);
    EXPECT_NEAR(host::com::oleDateFromTime(host::com::timeFromOleDate(c.date)), c.date, 1e-9);
    host::com::DATE back = 0;
    ASSERT_EQ(host::com::SystemTimeToVariantTime(&time, &back), 1);
    EXPECT_NEAR(back, c.date, 1e-9);
  }
}

// Dates as other writers may give them read as the same moment written in full, or as none.
TEST(OleCalendar, DatesNotWrittenInFullReadAsTheirFullForm) {
  using host::word::docx::oleDateFromIso;
  const std::pair<const char *, const char *> cases[] = {
      {"2026-1-2T3:4:5", "2026-01-02T03:04:05Z"},
      {"2026-01-02", "2026-01-02T00:00:00Z"},
      {" 2026-01-02T03:04:05", "2026-01-02T03:04:05Z"},
      {"2026-01-02T03:04", "2026-01-02T03:04:00Z"},
      {"2026-01-02T03:04:60Z", "2026-01-02T03:05:00Z"},
      {"2026-01-02T03:04:05.5Z", "2026-01-02T03:04:05Z"},
  };
  for (const auto &[given, full] : cases) {
    SCOPED_TRACE(given);
    EXPECT_NE(oleDateFromIso(full), 0);
    EXPECT_EQ(oleDateFromIso(given), oleDateFromIso(full));
  }
  for (const char *none : {"2026-13-01T00:00:00Z", "2026-02-30T00:00:00Z", "2026-01-02T24:00:00Z",
                           "2026-01-02T03:60:00Z", "2026-01", "", "x2026-01-02T03:04:05Z"}) {
    SCOPED_TRACE(none);
    EXPECT_EQ(oleDateFromIso(none), 0);
  }
}

} // namespace
