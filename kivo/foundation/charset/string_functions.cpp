/*
 * Single-byte operations mostly pass to the C library, with comparison results reduced to -1, 0 or
 * 1. Double-byte ones decode each character into a value and a byte count through readCharacter,
 * then advance by that count, so a trail byte is not mistaken for a character. Searches return
 * positions in the caller's text, and tokenising builds on findAny. Length, copying, appending and
 * spans are shared by both tables and work on bytes.
 */
#include "kivo/foundation/charset/string_functions.h"

#include "kivo/foundation/charset/c_runtime.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The C library promises just the sign of a comparison, while callers here get exactly -1, 0 or 1.
int sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Stops at the first difference, at a zero in both texts or after n bytes. "aB" against "Abc"
// matches twice, then 0 against 'c' gives -1.
int asciiCompareNoCase(const char *a, const char *b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned x = cToLower(static_cast<unsigned char>(a[i]));
    const unsigned y = cToLower(static_cast<unsigned char>(b[i]));
    if (x != y)
      return x < y ? -1 : 1;
    // The two values are equal here, so a zero means that both texts ended together.
    if (x == 0)
      return 0;
  }
  return 0;
}

char *changeBytes(char *s, unsigned (*change)(unsigned)) {
  for (char *p = s; *p; ++p)
    *p = static_cast<char>(change(static_cast<unsigned char>(*p)));
  return s;
}

// One character of a double-byte text: its value and its byte count (0 at the terminating zero).
struct Character {
  unsigned value;
  int bytes;
};

// With 0x82 as a lead byte, the bytes 82 A0 give value 0x82A0 and count 2. Testing the second byte
// for zero keeps a walk from stepping over the terminator. One-byte characters take the locale's
// wide value instead.
Character readCharacter(const KivoLocale &locale, const char *p) {
  const auto first = static_cast<unsigned char>(p[0]);
  if (first == 0)
    return {0, 0};
  if (locale.charLength(first) == 2 && p[1] != '\0')
    return {unsigned{first} << 8 | static_cast<unsigned char>(p[1]), 2};
  KivoWideChar value = 0;
  locale.toWide(&value, p);
  return {value, 1};
}

// Decodes a search text or delimiter set once, so the search loops compare plain numbers.
std::vector<unsigned> characterValues(const KivoLocale &locale, const char *text) {
  std::vector<unsigned> values;
  for (Character c = readCharacter(locale, text); c.bytes > 0; c = readCharacter(locale, text)) {
    values.push_back(c.value);
    text += c.bytes;
  }
  return values;
}

// The token position shared by every double-byte table, as strtok's is.
char *savedTokenPosition = nullptr;

} // namespace

std::size_t KivoStringFunctions::length(const char *s) { return std::strlen(s); }

char *KivoStringFunctions::copy(char *dst, const char *src) { return std::strcpy(dst, src); }

// The count n is in bytes, so it can cut a two-byte character; when src has n or more bytes, no
// terminating zero is written.
char *KivoStringFunctions::copyN(char *dst, const char *src, std::size_t n) {
  return std::strncpy(dst, src, n);
}

char *KivoStringFunctions::append(char *dst, const char *src) { return std::strcat(dst, src); }

char *KivoStringFunctions::appendN(char *dst, const char *src, std::size_t n) {
  return std::strncat(dst, src, n);
}

// The "C" locale's collation key is the text itself.
std::size_t KivoStringFunctions::transform(char *dst, const char *src, std::size_t n) {
  // The full length is returned even when the key does not fit. For "ab", n = 3 copies the zero as
  // well, but n = 2 copies two bytes without one, so a result of n or more means an unterminated
  // key.
  const std::size_t length = std::strlen(src);
  if (dst != nullptr && n > 0)
    std::memcpy(dst, src, length < n ? length + 1 : n);
  return length;
}

std::size_t KivoStringFunctions::span(const char *s, const char *set) {
  return std::strspn(s, set);
}

std::size_t KivoStringFunctions::spanNot(const char *s, const char *set) {
  return std::strcspn(s, set);
}

char *KivoStringFunctions::duplicate(const char *s) {
  // The extra byte holds the terminating zero; a failed allocation returns null.
  const std::size_t size = std::strlen(s) + 1;
  char *copied = static_cast<char *>(std::malloc(size));
  if (copied)
    std::memcpy(copied, s, size);
  return copied;
}

int KivoSingleByteStringFunctions::compare(const char *a, const char *b) {
  return sign(std::strcmp(a, b));
}

int KivoSingleByteStringFunctions::compareN(const char *a, const char *b, std::size_t n) {
  return sign(std::strncmp(a, b, n));
}

int KivoSingleByteStringFunctions::compareNoCase(const char *a, const char *b) {
  // The largest size serves as no limit, leaving the terminating zero to end the loop.
  return asciiCompareNoCase(a, b, static_cast<std::size_t>(-1));
}

int KivoSingleByteStringFunctions::compareNoCaseN(const char *a, const char *b, std::size_t n) {
  return asciiCompareNoCase(a, b, n);
}

const char *KivoSingleByteStringFunctions::findChar(const char *s, int c) {
  return std::strchr(s, c);
}

const char *KivoSingleByteStringFunctions::findLastChar(const char *s, int c) {
  return std::strrchr(s, c);
}

const char *KivoSingleByteStringFunctions::findText(const char *s, const char *t) {
  return std::strstr(s, t);
}

const char *KivoSingleByteStringFunctions::findAny(const char *s, const char *set) {
  return std::strpbrk(s, set);
}

char *KivoSingleByteStringFunctions::token(char *s, const char *delimiters) {
  // The library keeps this position itself, apart from savedTokenPosition.
  return std::strtok(s, delimiters);
}

char *KivoSingleByteStringFunctions::lowerCase(char *s) { return changeBytes(s, cToLower); }

char *KivoSingleByteStringFunctions::upperCase(char *s) { return changeBytes(s, cToUpper); }

int KivoDoubleByteStringFunctions::compareCharacters(const char *a, const char *b, std::size_t n,
                                                     bool limited, bool noCase) {
  // Comes before the null tests, so a zero limit makes even a null and a text equal.
  if (limited && n == 0)
    return 0;
  // A null sorts before any text, and two nulls are equal.
  if (a == nullptr || b == nullptr)
    return a == b ? 0 : (a == nullptr ? -1 : 1);
  const char *p = a;
  const char *q = b;
  // Without a limit n is not looked at, so its unsigned wraparound below does no harm.
  while (!limited || n != 0) {
    const Character x = readCharacter(*locale, p);
    const Character y = readCharacter(*locale, q);
    if (x.bytes == 0 || y.bytes == 0)
      break;
    unsigned left = x.value;
    unsigned right = y.value;
    // Case is folded just for a pair of one-byte characters; two-byte characters are compared by
    // their full value.
    if (noCase && x.bytes == 1 && y.bytes == 1) {
      left = cToUpper(static_cast<unsigned char>(*p));
      right = cToUpper(static_cast<unsigned char>(*q));
    }
    if (left != right)
      return left > right ? 1 : -1;
    p += x.bytes;
    q += y.bytes;
    // Counts the bytes of b's characters; a count that skips past 0 walks on to the end.
    n -= static_cast<std::size_t>(y.bytes);
  }
  // The limit was used up with no difference found: "abX" and "abY" with n = 2 end here as equal.
  if (limited && n == 0)
    return 0;
  if (*p == '\0' && *q == '\0')
    return 0;
  // One text ended first, so the byte lengths decide: "ab" against "abc" gives -1.
  return std::strlen(b) < std::strlen(a) ? 1 : -1;
}

int KivoDoubleByteStringFunctions::compare(const char *a, const char *b) {
  return compareCharacters(a, b, 0, false, false);
}

int KivoDoubleByteStringFunctions::compareN(const char *a, const char *b, std::size_t n) {
  return compareCharacters(a, b, n, true, false);
}

int KivoDoubleByteStringFunctions::compareNoCase(const char *a, const char *b) {
  return compareCharacters(a, b, 0, false, true);
}

int KivoDoubleByteStringFunctions::compareNoCaseN(const char *a, const char *b, std::size_t n) {
  return compareCharacters(a, b, n, true, true);
}

const char *KivoDoubleByteStringFunctions::findChar(const char *s, int c) {
  // A two-byte character is sought by its combined value, such as 0x82A0. The loop ends before the
  // terminating zero, so unlike strchr this does not return its position.
  const unsigned sought = static_cast<unsigned>(c) & 0xFFFFu;
  for (Character ch = readCharacter(*locale, s); ch.bytes > 0; ch = readCharacter(*locale, s)) {
    if (ch.value == sought)
      return s;
    s += ch.bytes;
  }
  return nullptr;
}

const char *KivoDoubleByteStringFunctions::findLastChar(const char *s, int c) {
  const char *found = nullptr;
  // Searches forward again from the character after each match, since a byte met while walking
  // backwards could be a trail byte.
  for (const char *at = findChar(s, c); at != nullptr;
       at = findChar(at + readCharacter(*locale, at).bytes, c))
    found = at;
  return found;
}

const char *KivoDoubleByteStringFunctions::findText(const char *s, const char *t) {
  const std::vector<unsigned> sought = characterValues(*locale, t);
  // Candidate starts advance by whole characters, so a match cannot begin on a trail byte.
  for (const char *start = s;; start += readCharacter(*locale, start).bytes) {
    const char *p = start;
    std::size_t matched = 0;
    for (; matched < sought.size(); ++matched) {
      const Character c = readCharacter(*locale, p);
      if (c.bytes == 0 || c.value != sought[matched])
        break;
      p += c.bytes;
    }
    // Tested before the end of s, so an empty t matches at once, even in an empty s.
    if (matched == sought.size())
      return start;
    if (*start == '\0')
      return nullptr;
  }
}

const char *KivoDoubleByteStringFunctions::findAny(const char *s, const char *set) {
  const std::vector<unsigned> values = characterValues(*locale, set);
  for (Character c = readCharacter(*locale, s); c.bytes > 0; c = readCharacter(*locale, s)) {
    for (const unsigned value : values)
      if (value == c.value)
        return s;
    s += c.bytes;
  }
  return nullptr;
}

char *KivoDoubleByteStringFunctions::token(char *s, const char *delimiters) {
  // For "a,,b" with "," the calls return "a", then "b" after skipping the second comma, then null.
  // The text is cut in place, so it must be writable and outlive the calls.
  if (s != nullptr)
    savedTokenPosition = s;
  else
    s = savedTokenPosition;
  if (s == nullptr || *s == '\0')
    return nullptr;
  char *end = const_cast<char *>(findAny(s, delimiters));
  // When no delimiter is left this saves null, so the call after the last token returns null.
  savedTokenPosition = end;
  // Delimiters at the start are skipped one by one; a text that ends in delimiters thereby
  // gives one empty token.
  while (end != nullptr && end == s) {
    s += readCharacter(*locale, s).bytes;
    end = const_cast<char *>(findAny(s, delimiters));
    savedTokenPosition = end;
  }
  if (end == nullptr)
    return s;
  // The delimiter's length must be read before its first byte becomes zero, or the count would be
  // 0 and the next call would stop there. A two-byte delimiter is passed whole.
  savedTokenPosition = end + readCharacter(*locale, end).bytes;
  *end = '\0';
  return s;
}

// Changes one-byte characters in place and steps over two-byte ones, whose trail byte may have the
// same number as a letter.
char *KivoDoubleByteStringFunctions::changeCase(char *s, unsigned (*change)(unsigned)) {
  for (char *p = s;;) {
    const Character c = readCharacter(*locale, p);
    if (c.bytes == 0)
      return s;
    if (c.bytes == 1)
      *p = static_cast<char>(change(static_cast<unsigned char>(*p)));
    p += c.bytes;
  }
}

char *KivoDoubleByteStringFunctions::lowerCase(char *s) { return changeCase(s, cToLower); }

char *KivoDoubleByteStringFunctions::upperCase(char *s) { return changeCase(s, cToUpper); }
