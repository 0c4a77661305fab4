// The runtime library's multibyte conversions, classifications and case mappings as they behave
// in the "C" locale, written here so that the host's locale never matters: a byte converts to
// the wide value of the same number, wide values above 255 have no byte form, and only ASCII
// characters are in any class or change case.
#pragma once

#include <cstddef>

// Wide characters are 16-bit values (char16_t), as the system's wide texts and COM text are.
using KivoWideChar = char16_t;

enum class KivoCharClass {
  Cntrl,
  Print,
  Space,
  Graph,
  Punct,
  Alnum,
  Alpha,
  Upper,
  Lower,
  Digit,
  XDigit,
};

// A value (a byte taken as unsigned, or a wide value) in a class of the "C" locale.
[[nodiscard]] bool cIsInClass(unsigned value, KivoCharClass charClass);
[[nodiscard]] unsigned cToUpper(unsigned value);
[[nodiscard]] unsigned cToLower(unsigned value);

// mbtowc: bytes used (1), 0 for the terminating zero (or a null text), -1 when maxBytes is 0.
int cMbToWc(KivoWideChar *out, const char *text, std::size_t maxBytes);
// mbstowcs: the wide characters written (at most count, a zero after them when there is room);
// with a null out, the number the text needs.
std::size_t cMbsToWcs(KivoWideChar *out, const char *text, std::size_t count);
// wctomb: 1 byte written, -1 for a value above 255; 0 with a null out.
int cWcToMb(char *out, KivoWideChar value);
// wcstombs: the bytes written (at most count), or (size_t)-1 when a value has no byte form;
// with a null out, the number the text needs.
std::size_t cWcsToMbs(char *out, const KivoWideChar *text, std::size_t count);
