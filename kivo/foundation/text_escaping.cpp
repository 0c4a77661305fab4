/*
 * Turns chosen bytes into backslash escapes and back. One loop, escaped, serves the encoders and
 * takes the rule for which bytes to protect as a parameter, while unescaped reads the escape forms
 * in one pass. Both rules escape the backslash itself, so decoding an encoded text gives back the
 * original bytes.
 */
#include "kivo/foundation/text_escaping.h"

#include "host/win32/hex_digit.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

bool isAsciiAlphanumeric(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The range from tab to carriage return takes in line feed, vertical tab and form feed too.
// Written out, the test does not depend on the locale as isspace does.
bool isCWhiteSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Two digits are written even for a small byte, so a tab becomes \x09 and unescaped can rely on a
// fixed length of four.
void appendEscape(std::string &out, unsigned char byte) {
  static constexpr char digits[] = "0123456789ABCDEF";
  out += '\\';
  out += 'x';
  out += digits[byte >> 4];
  out += digits[byte & 0x0F];
}

template <class NeedsEscape> std::string escaped(std::string_view text, NeedsEscape needsEscape) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (needsEscape(byte))
      appendEscape(out, byte);
    else
      out += c;
  }
  return out;
}

bool argumentNeedsEscape(unsigned char c) { return isCWhiteSpace(c) || c == '\\'; }

std::string unescaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    const std::size_t left = text.size() - at;
    if (c != '\\') {
      out += c;
      ++at;
      continue;
    }
    // Both breaks leave at on the backslash, so the append after the loop copies the unfinished
    // escape from its start.
    if (left < 2)
      break;
    const char kind = text[at + 1];
    if (kind == 'x' || (kind >= '0' && kind <= '9')) {
      if (left < 4)
        break;
      if (kind == 'x') {
        // A character that is no hexadecimal digit counts as 0.
        const int high = std::max(0, host::win32::hexDigitValue(text[at + 2]));
        const int low = std::max(0, host::win32::hexDigitValue(text[at + 3]));
        out += static_cast<char>(high * 16 + low);
      } else {
        // Any character counts as an octal digit by its distance from '0'; the byte wraps.
        const int value = (kind - '0') * 64 + (text[at + 2] - '0') * 8 + (text[at + 3] - '0');
        // "\101" gives 64 + 0 + 1 = 65, an "A"; "\777" gives 511, which the mask brings down to
        // 255.
        out += static_cast<char>(static_cast<unsigned>(value) & 0xFFu);
      }
      at += 4;
    } else {
      out += kind;
      at += 2;
    }
  }
  // A trailing escape cut short by the end of the text stays as it was written.
  out.append(text.substr(at));
  return out;
}

std::string_view viewOf(const char *text) { return text ? std::string_view(text) : ""; }

} // namespace

KivoCharBuffer escapeNonAlphanumeric(const char *text) {
  return KivoCharBuffer(
      escaped(viewOf(text), [](unsigned char c) { return !isAsciiAlphanumeric(c); }));
}

KivoCharBuffer escapeArgument(const char *text) {
  return KivoCharBuffer(escaped(viewOf(text), argumentNeedsEscape));
}

KivoString escapeArgumentString(const KivoString &text) {
  return escaped(text.str(), argumentNeedsEscape);
}

KivoCharBuffer unescapeString(const char *text) { return KivoCharBuffer(unescaped(viewOf(text))); }

KivoString unescape(const KivoString &text) { return unescaped(text.str()); }

KivoCharBuffer toForwardSlashes(const char *text) {
  std::string out(viewOf(text));
  for (char &c : out)
    if (c == '\\')
      c = '/';
  return KivoCharBuffer(out);
}
