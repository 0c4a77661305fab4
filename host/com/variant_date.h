// The automation date (days since 30 December 1899, the fraction the time of day) and its
// calendar form, and the date texts that conversions read and write.
#pragma once

#include "host/com/com_types.h"

#include <optional>
#include <string>
#include <string_view>

namespace host::com {

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek; // 0 Sunday .. 6 Saturday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// The dates an automation date can hold: 1 January 100 to 31 December 9999.
inline constexpr DATE minimumDate = -657434.0;
inline constexpr DATE maximumDate = 2958465.99999999;

// Rounded to the second; INT 1 on success, 0 for a date out of range.
INT VariantTimeToSystemTime(DATE date, SYSTEMTIME *time);
// wDayOfWeek and wMilliseconds are not read; 0 for a field out of range.
INT SystemTimeToVariantTime(const SYSTEMTIME *time, DATE *date);

// "5/31/2001 2:05:00 PM"; the date alone when the time is midnight, the time alone on
// 30 December 1899.
std::u16string dateToText(DATE date);
// Reads "M/D/YYYY", "YYYY-MM-DD", either with a time "H:MM[:SS][ AM|PM]" after it, or a time
// alone; nothing for any other text or an impossible date.
std::optional<DATE> dateFromText(std::u16string_view text);

} // namespace host::com
