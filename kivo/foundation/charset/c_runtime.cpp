/*
 * Answers class questions by comparing code ranges and converts between bytes and 16-bit values
 * one for one, with no table or shared state. The two text conversions serve two uses: with an
 * output array they stop at count, and with a null one they ignore count and measure the text. The
 * measure leaves out the terminating zero, so a caller sizing an array adds one for it.
 */
#include "kivo/foundation/charset/c_runtime.h"

namespace {

bool isUpper(unsigned v) { return v >= 'A' && v <= 'Z'; }
bool isLower(unsigned v) { return v >= 'a' && v <= 'z'; }
bool isDigit(unsigned v) { return v >= '0' && v <= '9'; }
bool isAlpha(unsigned v) { return isUpper(v) || isLower(v); }
bool isGraph(unsigned v) { return v > ' ' && v < 0x7F; }

} // namespace

bool cIsInClass(unsigned v, KivoCharClass charClass) {
  switch (charClass) {
  case KivoCharClass::Cntrl:
    return v < ' ' || v == 0x7F;
  case KivoCharClass::Print:
    return v >= ' ' && v < 0x7F;
  case KivoCharClass::Space:
    // Tab to carriage return are the five codes 9 to 13.
    return v == ' ' || (v >= '\t' && v <= '\r');
  case KivoCharClass::Graph:
    return isGraph(v);
  case KivoCharClass::Punct:
    return isGraph(v) && !isAlpha(v) && !isDigit(v);
  case KivoCharClass::Alnum:
    return isAlpha(v) || isDigit(v);
  case KivoCharClass::Alpha:
    return isAlpha(v);
  case KivoCharClass::Upper:
    return isUpper(v);
  case KivoCharClass::Lower:
    return isLower(v);
  case KivoCharClass::Digit:
    return isDigit(v);
  case KivoCharClass::XDigit:
    return isDigit(v) || (v >= 'A' && v <= 'F') || (v >= 'a' && v <= 'f');
  }
  return false;
}

unsigned cToUpper(unsigned v) { return isLower(v) ? v - 'a' + 'A' : v; }

unsigned cToLower(unsigned v) { return isUpper(v) ? v - 'A' + 'a' : v; }

int cMbToWc(KivoWideChar *out, const char *text, std::size_t maxBytes) {
  if (text == nullptr)
    return 0;
  if (maxBytes == 0)
    return -1;
  // Through unsigned char, byte 0xE9 becomes 0x00E9; a signed char would extend to 0xFFE9.
  const auto byte = static_cast<unsigned char>(*text);
  if (out)
    *out = byte;
  return byte == 0 ? 0 : 1;
}

std::size_t cMbsToWcs(KivoWideChar *out, const char *text, std::size_t count) {
  std::size_t written = 0;
  for (; text[written] != '\0'; ++written) {
    if (out) {
      // With count 2, "abc" stores 'a' and 'b' and returns 2, with no zero after them.
      if (written == count)
        return written;
      out[written] = static_cast<unsigned char>(text[written]);
    }
  }
  if (out && written < count)
    out[written] = 0;
  return written;
}

int cWcToMb(char *out, KivoWideChar value) {
  if (out == nullptr)
    return 0;
  if (value > 0xFF)
    return -1;
  *out = static_cast<char>(value);
  return 1;
}

std::size_t cWcsToMbs(char *out, const KivoWideChar *text, std::size_t count) {
  std::size_t written = 0;
  for (; text[written] != 0; ++written) {
    // Bytes stored before the failing value stay in out, with no zero added.
    if (text[written] > 0xFF)
      return static_cast<std::size_t>(-1);
    if (out) {
      if (written == count)
        return written;
      out[written] = static_cast<char>(text[written]);
    }
  }
  if (out && written < count)
    out[written] = '\0';
  return written;
}
