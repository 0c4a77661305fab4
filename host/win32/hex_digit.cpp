/*
 * Turns one char into its hexadecimal value by range, so 'b' gives 1 + 10 = 11.
 */
#include "host/win32/hex_digit.h"

namespace host::win32 {

int hexDigitValue(char digit) {
  if (digit >= '0' && digit <= '9')
    return digit - '0';
  if (digit >= 'a' && digit <= 'f')
    return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F')
    return digit - 'A' + 10;
  return -1;
}

} // namespace host::win32
