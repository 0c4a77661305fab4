// UTF-8 (the XML of a package) to and from UTF-16 (Word characters), through the platform's
// conversion: bytes that are not UTF-8 become U+FFFD, so a document with one bad byte still
// opens.
#pragma once

#include "host/com/bstr.h"

#include <string>
#include <string_view>

namespace host::word::docx {

inline std::u16string toUtf16(std::string_view utf8) { return host::com::utf16FromUtf8(utf8); }
inline std::string toUtf8(std::u16string_view utf16) { return host::com::utf8FromUtf16(utf16); }

// XML cannot hold most control characters, even escaped; text that holds one (typed into a
// document) is written with a blank in its place, so that the file stays readable.
inline char16_t xmlSafe(char16_t c) { return c < 0x20 && c != u'\t' && c != u'\n' ? u' ' : c; }

} // namespace host::word::docx
