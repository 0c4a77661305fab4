/*
 * Checks that hexadecimal digits map to their values and other characters to -1.
 */
#include "host/win32/hex_digit.h"

#include <gtest/gtest.h>

namespace {

TEST(HexDigit, ValuesOfDigitsInEitherCaseAndNoneForOtherCharacters) {
  EXPECT_EQ(host::win32::hexDigitValue('0'), 0);
  EXPECT_EQ(host::win32::hexDigitValue('9'), 9);
  EXPECT_EQ(host::win32::hexDigitValue('a'), 10);
  EXPECT_EQ(host::win32::hexDigitValue('F'), 15);
  // The first six sit just outside the digit ranges.
  for (const char other : {'g', 'G', '/', ':', '@', '`', ' ', '\0'})
    EXPECT_EQ(host::win32::hexDigitValue(other), -1) << other;
}

} // namespace
