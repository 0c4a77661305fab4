// The conversion between KivoString, whose bytes are in the process code page, and the COM
// text (UTF-16), as the system hands text to and takes it from COM interfaces.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include "host/com/bstr.h"

#include <string>
#include <string_view>

// Bytes that do not form a character of the code page become U+FFFD. Raises E_OUTOFMEMORY
// when the text cannot be allocated.
host::com::Bstr kivoStringToBstr(const KivoString &text);
// Units without a form in the code page become "?". A null BSTR gives the empty text.
KivoString bstrToKivoString(host::com::BSTR text);

// The same on plain texts.
std::u16string utf16FromCodePage(std::string_view text);
std::string codePageFromUtf16(std::u16string_view text);
