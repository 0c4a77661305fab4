// The value of one hexadecimal digit, as the escapes of addresses, locators and texts write it.
#pragma once

namespace host::win32 {

// 0 to 15 for '0'..'9', 'a'..'f' and 'A'..'F'; -1 for any other character.
[[nodiscard]] int hexDigitValue(char digit);

} // namespace host::win32
