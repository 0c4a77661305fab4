// The escaping with which stored command forms, value and object images and remote-domain query
// arguments protect their special bytes: a byte becomes a backslash, "x" and two upper-case
// hexadecimal digits. Texts of any length are handled.
#pragma once

#include "kivo/foundation/char_buffer.h"
#include "kivo/foundation/kivo_string.h"

// Every byte that is not an ASCII letter or digit escaped. A null text gives the empty text.
KivoCharBuffer escapeNonAlphanumeric(const char *text);
// Every white-space byte and every backslash escaped; other bytes unchanged.
KivoCharBuffer escapeArgument(const char *text);
KivoString escapeArgumentString(const KivoString &text);

// Decodes "\xHH", "\ooo" (three octal digits, the first a decimal digit) and "\c" (c itself).
// An escape cut short by the end of the text is copied as it stands. The zero-terminated form
// ends at a decoded zero byte; the KivoString form keeps it.
KivoCharBuffer unescapeString(const char *text);
KivoString unescape(const KivoString &text);

// Every backslash replaced by a slash.
KivoCharBuffer toForwardSlashes(const char *text);
