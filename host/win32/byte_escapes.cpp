/*
 * Turns text into its escaped form and back, steered wholly by the ByteEscapes the caller passes;
 * nothing is kept between calls. Escaping tries a letter for each byte first, then hexadecimal
 * digits, else copies it. Decoding reads the same tables backwards, so both directions must be
 * given the same form.
 */
#include "host/win32/byte_escapes.h"

#include "host/win32/hex_digit.h"

namespace host::win32 {

namespace {

bool mustEscape(unsigned char byte, const ByteEscapes &escapes) {
  return byte < 0x20 || byte == 0x7F || byte == static_cast<unsigned char>(escapes.mark) ||
         escapes.reserved.find(static_cast<char>(byte)) != std::string_view::npos;
}

} // namespace

std::string escapeBytes(std::string_view text, const ByteEscapes &escapes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Looked for before mustEscape, so a control byte that has a letter gets the short form. The
    // position found indexes shortLetters, which must be as long as shortBytes.
    if (const std::size_t letter = escapes.shortBytes.find(c); letter != std::string_view::npos) {
      out += escapes.mark;
      out += escapes.shortLetters[letter];
    } else if (mustEscape(byte, escapes)) {
      out += escapes.mark;
      out += escapes.hexLead;
      out += kDigits[byte >> 4];
      out += kDigits[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> unescapeBytes(std::string_view text, const ByteEscapes &escapes) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != escapes.mark) {
      out += text[at];
      continue;
    }
    const std::string_view escape = text.substr(at + 1);
    if (const std::size_t letter =
            escape.empty() ? escape.npos : escapes.shortLetters.find(escape.front());
        letter != std::string_view::npos) {
      out += escapes.shortBytes[letter];
      at += 1;
      continue;
    }
    const std::size_t lead = escapes.hexLead.size();
    if (escape.size() < lead + 2 || !escape.starts_with(escapes.hexLead)) {
      return std::nullopt;
    }
    const int high = hexDigitValue(escape[lead]);
    const int low = hexDigitValue(escape[lead + 1]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    out += static_cast<char>(high * 16 + low);
    // With the lead "x", "\x05" moves on by 3 here, and the loop's own step passes the mark.
    at += lead + 2;
  }
  return out;
}

} // namespace host::win32
