// The QX library's generic functions on numbers, characters and zero-terminated texts. The
// string layer builds its number conversions and strip functions on them, the timing accounts
// print times with the float image. Texts come back as owned std::string values.
#pragma once

#include <cstdint>
#include <string>

// Numbers. Conversion detects neither overflow nor invalid characters: an invalid character
// counts as the base and the arithmetic wraps.
int QX_DigitValue(char character, int base);
char QX_DigitImage(int digit);
int QX_Power(int base, int exponent);
int QX_IntValue(const char *text, int base);
float QX_FloatValue(const char *text, int base);
std::string QX_Image(int value, int base, int showPlus);
std::string QX_Image(float value, int base, int decimals, int showPlus);
int QX_Truncate(float value);
float QX_FractionalPart(float value);

// The first wins ties.
template <class T> T QX_Min(T a, T b) { return b < a ? b : a; }
template <class T> T QX_Max(T a, T b) { return a < b ? b : a; }
template <class T> T QX_MinOf(const T *items, std::uint32_t count) {
  T found = items[0];
  for (std::uint32_t i = 1; i < count; ++i)
    if (items[i] < found)
      found = items[i];
  return found;
}
template <class T> T QX_MaxOf(const T *items, std::uint32_t count) {
  T found = items[0];
  for (std::uint32_t i = 1; i < count; ++i)
    if (found < items[i])
      found = items[i];
  return found;
}

template <class T> bool QX_IsPositive(T value) { return value > 0; }
template <class T> bool QX_IsNonNegative(T value) { return value >= 0; }
template <class T> bool QX_IsNegative(T value) { return value < 0; }
template <class T> bool QX_IsZero(T value) { return value == 0; }
inline bool QX_IsOdd(std::uint32_t value) { return (value & 1u) != 0; }
inline bool QX_IsEven(std::uint32_t value) { return (value & 1u) == 0; }

// Characters. A nonzero case flag compares case-sensitively; zero compares lower-cased bytes.
char QX_ToUpper(char character);
char QX_ToLower(char character);
bool QX_CharIsEqual(char a, char b, int caseSensitive);
bool QX_CharIsLessThan(char a, char b, int caseSensitive);
bool QX_CharIsGreaterThan(char a, char b, int caseSensitive);

// Texts changed in place.
void QX_ApplyUppercase(char *text);
void QX_ApplyLowercase(char *text);
void QX_ApplyCapitalize(char *text);
void QX_ApplyUncapitalize(char *text);
void QX_ApplyReplace(char *text, char oldCharacter, char newCharacter, int caseSensitive);

// New texts.
std::string QX_Uppercase(const char *text);
std::string QX_Lowercase(const char *text);
std::string QX_Capitalize(const char *text);
std::string QX_Uncapitalize(const char *text);
std::string QX_Replace(const char *text, char oldCharacter, char newCharacter, int caseSensitive);
std::string QX_Copy(const char *text);
std::string QX_Catenate(const char *first, const char *second);
std::string QX_Strip(const char *text, char character, int caseSensitive);
std::string QX_StripLeading(const char *text, char character, int caseSensitive);
std::string QX_StripTrailing(const char *text, char character, int caseSensitive);
std::string QX_Center(const char *text, std::uint32_t width, char fill, int elideAtEnd,
                      const char *marker);
std::string QX_LeftJustify(const char *text, std::uint32_t width, char fill, int elideAtEnd,
                           const char *marker);
std::string QX_RightJustify(const char *text, std::uint32_t width, char fill, int elideAtEnd,
                            const char *marker);
std::string Elide(const char *text, std::uint32_t width, int elideAtEnd, const char *marker);

// Questions about texts.
std::uint32_t QX_Length(const char *text);
std::uint32_t QX_Count(const char *text, char character, int caseSensitive);
std::uint32_t QX_CountLeading(const char *text, char character, int caseSensitive);
std::uint32_t QX_CountTrailing(const char *text, char character, int caseSensitive);

// True when every character passes the runtime classification of that name; true for "".
bool QX_IsAlphanumeric(const char *text);
bool QX_IsAlphabetic(const char *text);
bool QX_IsControl(const char *text);
bool QX_IsDigit(const char *text);
bool QX_IsHexDigit(const char *text);
bool QX_IsGraphic(const char *text);
bool QX_IsLowercase(const char *text);
bool QX_IsUppercase(const char *text);
bool QX_IsPrintable(const char *text);
bool QX_IsPunctuation(const char *text);
bool QX_IsSpace(const char *text);
bool QX_IsAscii(const char *text);

bool QX_IsEqual(const char *a, const char *b, int caseSensitive);
bool QX_IsLessThan(const char *a, const char *b, int caseSensitive);
bool QX_IsGreaterThan(const char *a, const char *b, int caseSensitive);
