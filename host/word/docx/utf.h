// UTF-8 (the XML of a package) to and from UTF-16 (Word characters), through the platform's
// conversion: bytes that are not UTF-8 become U+FFFD, so a document with one bad byte still
// opens.
#pragma once

#include "host/com/bstr.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace host::word::docx {

inline bool isAscii(std::string_view text) {
  // Eight bytes at a time: every text and most names and values of a part are asked.
  std::uint64_t any = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, text.data() + i, 8);
    any |= eight;
  }
  for (; i < text.size(); ++i)
    any |= static_cast<unsigned char>(text[i]);
  return (any & 0x8080808080808080ull) == 0;
}

inline std::u16string toUtf16(std::string_view utf8) {
  // Most names and values of a part are ASCII, each byte its character.
  if (isAscii(utf8))
    return std::u16string(utf8.begin(), utf8.end());
  return host::com::utf16FromUtf8(utf8);
}
inline std::string toUtf8(std::u16string_view utf16) { return host::com::utf8FromUtf16(utf16); }

// XML cannot hold most control characters, nor U+FFFE and U+FFFF, even escaped; text that holds
// one (typed or pasted into a document) is written with a blank in place of a control character
// and U+FFFD in place of the others, so that every program reads the file.
inline char16_t xmlSafe(char16_t c) {
  if (c < 0x20 && c != u'\t' && c != u'\n')
    return u' ';
  return c == 0xFFFE || c == 0xFFFF ? u'\uFFFD' : c;
}

// A name or value of the model (an author, a bookmark's or a style's name, a property) as UTF-8
// that an attribute or element of a part can hold: each character as xmlSafe writes it.
inline std::string xmlText(std::u16string_view text) {
  std::u16string safe(text);
  for (char16_t &c : safe)
    c = xmlSafe(c);
  return toUtf8(safe);
}

} // namespace host::word::docx
