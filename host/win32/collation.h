// The user-locale text comparison (lstrcmpA / lstrcmpiA) that orders texts for people, in one
// deterministic collation so that sorted reports do not depend on the machine's locale:
// - primary: letters compare ignoring case, alphabetically; other ASCII bytes (punctuation,
//   blanks, controls) sort first by byte value, then digits, then letters, then bytes of 128 and
//   above (the bytes of non-ASCII UTF-8 characters) by byte value; a text that is a prefix of the
//   other sorts first;
// - tie-break (lstrcmpA only): at the first letter that differs in case, lower case sorts first.
// Results are negative, zero or positive, as the Win32 functions return them.
#pragma once

namespace host::win32 {

int lstrcmpA(const char *left, const char *right);
int lstrcmpiA(const char *left, const char *right);

} // namespace host::win32
