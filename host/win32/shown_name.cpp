/*
 * Builds the displayable form of a name in one pass from left to right. A byte below 0x20 or DEL
 * is escaped on its own; elsewhere a helper tests whether a C1 control or direction mark starts at
 * that position and tells how many bytes it takes. What matches neither is copied unchanged, so
 * malformed UTF-8 goes through as it came.
 */
#include "host/win32/shown_name.h"

#include <utility>

namespace host::win32 {

namespace {

constexpr char kDigits[] = "0123456789abcdef";

// The C1 control or direction mark whose UTF-8 sequence starts the text, with its length; none
// (0) for any other text.
std::pair<char32_t, std::size_t> controlCharacterAt(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // After the lead byte 0xC2 the second byte equals the code point: C2 9B is U+009B.
  if (text.size() >= 2 && byte(0) == 0xC2 && byte(1) >= 0x80 && byte(1) <= 0x9F)
    return {byte(1), 2};
  if (text.size() >= 2 && byte(0) == 0xD8 && byte(1) == 0x9C)
    return {0x061C, 2}; // the Arabic letter mark
  if (text.size() < 3 || byte(0) != 0xE2)
    return {0, 0};
  // The lead byte 0xE2 stands for 0x2000: E2 80 AE gives 0 | 0x2E | 0x2000 = U+202E.
  const char32_t c = (char32_t{byte(1)} & 0x3F) << 6 | (char32_t{byte(2)} & 0x3F) | 0x2000;
  if ((byte(1) & 0xC0) != 0x80 || (byte(2) & 0xC0) != 0x80)
    return {0, 0};
  const bool direction = c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                         (c >= 0x2066 && c <= 0x2069);
  return direction ? std::pair{c, std::size_t{3}} : std::pair{char32_t{0}, std::size_t{0}};
}

} // namespace

std::string shownName(std::string_view name) {
  std::string shown;
  shown.reserve(name.size());
  // No step in the loop header, since a turn consumes one, two or three bytes.
  for (std::size_t at = 0; at < name.size();) {
    const auto byte = static_cast<unsigned char>(name[at]);
    if (byte < 0x20 || byte == 0x7F) {
      if (byte == '\t')
        shown += "\\t";
      else if (byte == '\n')
        shown += "\\n";
      else if (byte == '\r')
        shown += "\\r";
      else
        shown += {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 15]};
      ++at;
      continue;
    }
    if (const auto [c, length] = controlCharacterAt(name.substr(at)); length != 0) {
      shown += "\\u";
      // Four digits suffice, as the helper's characters all lie below 0x10000.
      for (int shift = 12; shift >= 0; shift -= 4)
        shown += kDigits[(c >> shift) & 15];
      at += length;
      continue;
    }
    shown += name[at++];
  }
  return shown;
}

} // namespace host::win32
