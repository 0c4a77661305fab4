/*
 * Converts numbers to and from text in a given base, and compares, changes, pads and measures
 * zero-terminated texts. Comparing, replacing, counting and stripping go through one character
 * comparison, so they agree on what ignoring case means. Case changes and replacement work in
 * place, and their copying forms run the same code on a std::string. The justify functions pass a
 * text that leaves no room for fill to the centring function, which elides it if it is too long.
 * Texts must be non-null, and no state is kept between calls.
 */
#include "kivo/foundation/qx/qx_functions.h"

#include "host/win32/hex_digit.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

using Unsigned = std::uint32_t;

// Recursing before appending puts the highest digit first: 13 in base 2 comes out as 1101. The
// base must be at least 2, since dividing by 1 never reaches zero.
void appendDigits(std::string &out, Unsigned magnitude, Unsigned base) {
  if (magnitude / base != 0)
    appendDigits(out, magnitude / base, base);
  out += QX_DigitImage(static_cast<int>(magnitude % base));
}

// The cast to unsigned char matters because the ctype functions accept no negative value except
// EOF.
template <class Classify> bool everyCharacter(const char *text, Classify classify) {
  for (; *text; ++text)
    if (!classify(static_cast<unsigned char>(*text)))
      return false;
  return true;
}

std::string fillTo(std::uint32_t count, char fill) { return std::string(count, fill); }

} // namespace

// The base is used only when the lookup answers negative; a digit value at or above the base is
// passed on unchanged.
int QX_DigitValue(char character, int base) {
  const int value = host::win32::hexDigitValue(static_cast<unsigned char>(character));
  return value < 0 ? base : value;
}

// Digit 16 gives 'G', and a value outside 0 to 16 comes back as its low byte.
char QX_DigitImage(int digit) {
  if (digit >= 0 && digit <= 9)
    return static_cast<char>('0' + digit);
  if (digit >= 10 && digit <= 16)
    return static_cast<char>('A' + digit - 10);
  return static_cast<char>(digit & 0xFF);
}

// Iterative, with the 32-bit wrap of the recursive definition: a long number text must not
// cost a stack frame per digit.
int QX_Power(int base, int exponent) {
  // Multiplying unsigned keeps the wrap defined. A zero or negative exponent leaves 1.
  Unsigned result = 1;
  for (int i = 0; i < exponent; ++i)
    result *= static_cast<Unsigned>(base);
  return static_cast<int>(result);
}

// Weighs the digits from the right and leaves the first character for last, as it may be a sign.
// For "-12" in base 10 the loop sums 2 and 10, then negates; for "123" it sums 23 and the default
// case adds 1 * 100. A sign alone gives 0.
int QX_IntValue(const char *text, int base) {
  const std::size_t length = std::strlen(text);
  if (length == 0)
    return 0;
  Unsigned sum = 0;
  Unsigned power = 1;
  for (std::size_t position = length - 1; position >= 1; --position) {
    sum += static_cast<Unsigned>(QX_DigitValue(text[position], base)) * power;
    power *= static_cast<Unsigned>(base);
  }
  switch (text[0]) {
  case ' ':
  case '+':
    return static_cast<int>(sum);
  case '-':
    // Negated while unsigned, so "-2147483648" yields the smallest int without signed overflow.
    return static_cast<int>(0u - sum);
  default:
    return static_cast<int>(sum + static_cast<Unsigned>(QX_DigitValue(text[0], base)) * power);
  }
}

float QX_FloatValue(const char *text, int base) {
  const long length = static_cast<long>(std::strlen(text));
  if (length == 0)
    return 0.0f;
  const char *point = std::strchr(text, '.');
  // Without a point the whole text is the integer part and the fraction loop does not run.
  const long dot = point ? point - text : length;
  float sum = 0.0f;
  Unsigned power = 1;
  for (long position = dot - 1; position >= 1; --position) {
    sum += static_cast<float>(
        static_cast<int>(static_cast<Unsigned>(QX_DigitValue(text[position], base)) * power));
    power *= static_cast<Unsigned>(base);
  }
  // Each digit after the point is divided by its own power: "-2.5" in base 10 adds 5 / 10 to 2 and
  // is negated below. In base 16 the loop stops at the eighth digit, as 16 to the 8th is 2 to the
  // 32nd and wraps to zero.
  for (long j = 1; dot + j < length; ++j) {
    const int divisor = QX_Power(base, static_cast<int>(j));
    // Powers wrap in 32 bits; once one wraps to zero no later digit can be weighed.
    if (divisor == 0)
      break;
    sum += static_cast<float>(QX_DigitValue(text[dot + j], base)) / static_cast<float>(divisor);
  }
  switch (text[0]) {
  case ' ':
  case '+':
    return sum;
  case '-':
    return -sum;
  default:
    return sum + static_cast<float>(
                     static_cast<int>(static_cast<Unsigned>(QX_DigitValue(text[0], base)) * power));
  }
}

std::string QX_Image(int value, int base, int showPlus) {
  std::string out;
  if (value < 0)
    out += '-';
  else if (showPlus)
    out += '+';
  // Taking the magnitude unsigned lets the smallest int through, whose positive value no int can
  // hold.
  const Unsigned magnitude =
      value < 0 ? 0u - static_cast<Unsigned>(value) : static_cast<Unsigned>(value);
  appendDigits(out, magnitude, static_cast<Unsigned>(base));
  return out;
}

// Values between -1 and 0 truncate to 0 and would lose their sign, hence the literal "-0".
// Decimals are cut, not rounded: 2.75 with one decimal gives "2.7". With no decimals the point
// still stands, as in "2.".
std::string QX_Image(float value, int base, int decimals, int showPlus) {
  std::string out = (value < 0.0f && value > -1.0f) ? std::string("-0")
                                                    : QX_Image(QX_Truncate(value), base, showPlus);
  out += '.';
  float fraction = QX_FractionalPart(value);
  for (int i = 0; i < decimals; ++i) {
    const float shifted = fraction * static_cast<float>(base);
    out += QX_DigitImage(QX_Truncate(shifted));
    fraction = QX_FractionalPart(shifted);
  }
  return out;
}

// Values beyond the int range saturate rather than overflow the conversion.
int QX_Truncate(float value) {
  // NaN fails both range comparisons below and would reach a cast that is undefined for it.
  if (std::isnan(value))
    return 0;
  // The bound is 2 to the 31st, which a float holds exactly; INT_MAX itself would be rounded.
  if (value >= 2147483648.0f)
    return INT_MAX;
  if (value <= -2147483648.0f)
    return INT_MIN;
  return static_cast<int>(value);
}

// The result carries no sign: -2.75 gives 0.75. The float image relies on this, since it writes
// the sign with the integer part.
float QX_FractionalPart(float value) {
  const float magnitude = std::fabs(value);
  return magnitude - std::trunc(magnitude);
}

// Only the letters a to z change, whatever the locale.
char QX_ToUpper(char character) {
  return (character >= 'a' && character <= 'z') ? static_cast<char>(character - 'a' + 'A')
                                                : character;
}

char QX_ToLower(char character) {
  return (character >= 'A' && character <= 'Z') ? static_cast<char>(character - 'A' + 'a')
                                                : character;
}

namespace {

// Comparing as unsigned char sorts bytes above 127 after the ASCII ones. Lower-casing also affects
// order: '_' sorts after 'A' case-sensitively, but before it when case is ignored.
unsigned char comparable(char character, int caseSensitive) {
  return static_cast<unsigned char>(caseSensitive ? character : QX_ToLower(character));
}

} // namespace

bool QX_CharIsEqual(char a, char b, int caseSensitive) {
  return comparable(a, caseSensitive) == comparable(b, caseSensitive);
}

bool QX_CharIsLessThan(char a, char b, int caseSensitive) {
  return comparable(a, caseSensitive) < comparable(b, caseSensitive);
}

bool QX_CharIsGreaterThan(char a, char b, int caseSensitive) {
  return comparable(a, caseSensitive) > comparable(b, caseSensitive);
}

void QX_ApplyUppercase(char *text) {
  for (; *text; ++text)
    *text = QX_ToUpper(*text);
}

void QX_ApplyLowercase(char *text) {
  for (; *text; ++text)
    *text = QX_ToLower(*text);
}

void QX_ApplyCapitalize(char *text) {
  if (*text)
    *text = QX_ToUpper(*text);
}

void QX_ApplyUncapitalize(char *text) {
  if (*text)
    *text = QX_ToLower(*text);
}

void QX_ApplyReplace(char *text, char oldCharacter, char newCharacter, int caseSensitive) {
  for (; *text; ++text)
    if (QX_CharIsEqual(*text, oldCharacter, caseSensitive))
      *text = newCharacter;
}

namespace {

// The in-place function may change characters but not the length, as it writes into the string's
// own buffer.
template <class Apply> std::string appliedCopy(const char *text, Apply apply) {
  std::string copy(text);
  apply(copy.data());
  return copy;
}

} // namespace

std::string QX_Uppercase(const char *text) { return appliedCopy(text, QX_ApplyUppercase); }
std::string QX_Lowercase(const char *text) { return appliedCopy(text, QX_ApplyLowercase); }
std::string QX_Capitalize(const char *text) { return appliedCopy(text, QX_ApplyCapitalize); }
std::string QX_Uncapitalize(const char *text) { return appliedCopy(text, QX_ApplyUncapitalize); }

std::string QX_Replace(const char *text, char oldCharacter, char newCharacter, int caseSensitive) {
  return appliedCopy(
      text, [&](char *copy) { QX_ApplyReplace(copy, oldCharacter, newCharacter, caseSensitive); });
}

std::string QX_Copy(const char *text) { return std::string(text); }

std::string QX_Catenate(const char *first, const char *second) {
  return std::string(first) + second;
}

// Removes the character wherever it occurs, not just at the ends.
std::string QX_Strip(const char *text, char character, int caseSensitive) {
  std::string out;
  for (; *text; ++text)
    if (!QX_CharIsEqual(*text, character, caseSensitive))
      out += *text;
  return out;
}

std::string QX_StripLeading(const char *text, char character, int caseSensitive) {
  return std::string(text + QX_CountLeading(text, character, caseSensitive));
}

std::string QX_StripTrailing(const char *text, char character, int caseSensitive) {
  return std::string(text, QX_Length(text) - QX_CountTrailing(text, character, caseSensitive));
}

// The marker counts toward the width: "abcdefgh" at width 5 with "..." keeps two characters,
// giving "ab..." or "...gh". A marker longer than the width is still written whole. The marker is
// added even to a text that would fit, so QX_Center calls this only for longer ones.
std::string Elide(const char *text, std::uint32_t width, int elideAtEnd, const char *marker) {
  const std::string whole(text);
  const std::uint32_t markerLength = QX_Length(marker);
  // The test before subtracting avoids unsigned wrap, and the cap at the text's size keeps the
  // start position of the tail valid.
  const std::size_t kept =
      std::min<std::size_t>(width > markerLength ? width - markerLength : 0, whole.size());
  if (elideAtEnd)
    return whole.substr(0, kept) + marker;
  return marker + whole.substr(whole.size() - kept);
}

std::string QX_Center(const char *text, std::uint32_t width, char fill, int elideAtEnd,
                      const char *marker) {
  const std::uint32_t length = QX_Length(text);
  if (width == length)
    return std::string(text);
  if (width < length)
    return Elide(text, width, elideAtEnd, marker);
  // An odd remainder goes to the right: "abc" at width 6 gets one fill character before and two
  // after.
  const std::uint32_t before = (width - length) / 2;
  return fillTo(before, fill) + text + fillTo(width - length - before, fill);
}

std::string QX_LeftJustify(const char *text, std::uint32_t width, char fill, int elideAtEnd,
                           const char *marker) {
  const std::uint32_t length = QX_Length(text);
  // At equal width QX_Center returns the text unchanged; below that it elides.
  if (width <= length)
    return QX_Center(text, width, fill, elideAtEnd, marker);
  return text + fillTo(width - length, fill);
}

std::string QX_RightJustify(const char *text, std::uint32_t width, char fill, int elideAtEnd,
                            const char *marker) {
  const std::uint32_t length = QX_Length(text);
  if (width <= length)
    return QX_Center(text, width, fill, elideAtEnd, marker);
  return fillTo(width - length, fill) + text;
}

std::uint32_t QX_Length(const char *text) { return static_cast<std::uint32_t>(std::strlen(text)); }

std::uint32_t QX_Count(const char *text, char character, int caseSensitive) {
  std::uint32_t count = 0;
  for (; *text; ++text)
    if (QX_CharIsEqual(*text, character, caseSensitive))
      ++count;
  return count;
}

std::uint32_t QX_CountLeading(const char *text, char character, int caseSensitive) {
  std::uint32_t count = 0;
  while (text[count] && QX_CharIsEqual(text[count], character, caseSensitive))
    ++count;
  return count;
}

std::uint32_t QX_CountTrailing(const char *text, char character, int caseSensitive) {
  std::uint32_t end = QX_Length(text);
  std::uint32_t count = 0;
  // The bound keeps the index from passing the start when the whole text matches; QX_StripTrailing
  // then returns an empty text.
  while (count < end && QX_CharIsEqual(text[end - 1 - count], character, caseSensitive))
    ++count;
  return count;
}

// These classifications follow the current C locale, unlike the case conversions above.
bool QX_IsAlphanumeric(const char *text) { return everyCharacter(text, ::isalnum); }
bool QX_IsAlphabetic(const char *text) { return everyCharacter(text, ::isalpha); }
bool QX_IsControl(const char *text) { return everyCharacter(text, ::iscntrl); }
bool QX_IsDigit(const char *text) { return everyCharacter(text, ::isdigit); }
bool QX_IsHexDigit(const char *text) { return everyCharacter(text, ::isxdigit); }
bool QX_IsGraphic(const char *text) { return everyCharacter(text, ::isgraph); }
bool QX_IsLowercase(const char *text) { return everyCharacter(text, ::islower); }
bool QX_IsUppercase(const char *text) { return everyCharacter(text, ::isupper); }
bool QX_IsPrintable(const char *text) { return everyCharacter(text, ::isprint); }
bool QX_IsPunctuation(const char *text) { return everyCharacter(text, ::ispunct); }
bool QX_IsSpace(const char *text) { return everyCharacter(text, ::isspace); }
bool QX_IsAscii(const char *) { return true; }

bool QX_IsEqual(const char *a, const char *b, int caseSensitive) {
  for (; *a && *b; ++a, ++b)
    if (!QX_CharIsEqual(*a, *b, caseSensitive))
      return false;
  // Both texts must end together, so "ab" and "abc" differ.
  return *a == '\0' && *b == '\0';
}

// The first differing character decides. If there is none, the shorter text is the lesser: "ab"
// comes before "abc", and equal texts give false.
bool QX_IsLessThan(const char *a, const char *b, int caseSensitive) {
  for (; *a && *b; ++a, ++b) {
    if (QX_CharIsLessThan(*a, *b, caseSensitive))
      return true;
    if (QX_CharIsGreaterThan(*a, *b, caseSensitive))
      return false;
  }
  return *a == '\0' && *b != '\0';
}

bool QX_IsGreaterThan(const char *a, const char *b, int caseSensitive) {
  // Swapping the arguments keeps both orders consistent, so equal texts are neither less nor
  // greater.
  return QX_IsLessThan(b, a, caseSensitive);
}
