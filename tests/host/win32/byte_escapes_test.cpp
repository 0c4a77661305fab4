/*
 * Checks that writing bytes as escaped text and reading them back loses nothing, for two forms:
 * the locator's percent escapes and the backslash form defined below. One table drives both
 * directions, so a row's stored text is the expected result of escaping and then the input of
 * unescaping. A sweep over the 256 byte values covers what the rows leave out. Malformed texts
 * must give an empty optional, not the part that could be read.
 */
#include "host/talq/interfaces/locator_escapes.h"
#include "host/win32/byte_escapes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using host::win32::ByteEscapes;
using host::win32::escapeBytes;
using host::win32::unescapeBytes;

// The form a stored comment text takes: letters for the mark and line breaks, "\x" otherwise.
constexpr ByteEscapes kBackslash{.mark = '\\',
                                 .hexLead = "x",
                                 .shortBytes = "\\\t\n\r",
                                 .shortLetters = "\\tnr",
                                 .reserved = ""};

// Holds its form by reference, so the form must outlive the row. Rows for malformed input leave
// the plain text empty, and it is not compared.
struct Written {
  const char *what;
  const ByteEscapes &escapes;
  std::string text;
  std::string stored;
};

TEST(ByteEscapes, EachFormWritesItsEscapesAndReadsThemBack) {
  // Texts with a zero byte are given their length, since a string built from the bare literal
  // would stop at that byte.
  const Written cases[] = {
      {"plain text", host::talq::kLocatorEscapes, "Name_1 x", "Name_1 x"},
      {"the locator's separators and mark", host::talq::kLocatorEscapes, "a|b;c=d%e",
       "a%7Cb%3Bc%3Dd%25e"},
      {"control bytes, DEL, a zero byte", host::talq::kLocatorEscapes,
       std::string("\t\n\x7F\0z", 5), "%09%0A%7F%00z"},
      {"UTF-8 kept as it is", host::talq::kLocatorEscapes, "\xC3\xA9\\x", "\xC3\xA9\\x"},
      {"letters for the mark and line breaks", kBackslash, "a\\b\tc\nd\re", "a\\\\b\\tc\\nd\\re"},
      {"other control bytes and DEL in hex", kBackslash, std::string("\x05\x1F\x7F\0", 4),
       "\\x05\\x1F\\x7F\\x00"},
      {"another form's mark and separators", kBackslash, "%|;=<&>\"'", "%|;=<&>\"'"},
      {"UTF-8 kept as it is", kBackslash, "\xC3\xA9", "\xC3\xA9"},
  };
  for (const Written &c : cases) {
    EXPECT_EQ(escapeBytes(c.text, c.escapes), c.stored) << c.what;
    EXPECT_EQ(unescapeBytes(c.stored, c.escapes), c.text) << c.what;
  }
  std::string everyByte;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int byte = 0; byte < 256; ++byte)
    everyByte += static_cast<char>(byte);
  for (const ByteEscapes *escapes : {&host::talq::kLocatorEscapes, &kBackslash})
    EXPECT_EQ(unescapeBytes(escapeBytes(everyByte, *escapes), *escapes), everyByte);
}

TEST(ByteEscapes, HexDigitsReadInEitherCase) {
  EXPECT_EQ(unescapeBytes("%7c%7C", host::talq::kLocatorEscapes), "||");
  // A newline is written with its letter, yet its hex spelling must be read too.
  EXPECT_EQ(unescapeBytes("\\x0a\\x0A", kBackslash), "\n\n");
}

TEST(ByteEscapes, AMarkThatStartsNoEscapeOfTheFormIsNothing) {
  const Written cases[] = {
      {"a mark at the end", host::talq::kLocatorEscapes, "", "ab%"},
      {"one digit", host::talq::kLocatorEscapes, "", "a%7"},
      {"a digit cut by the end", host::talq::kLocatorEscapes, "", "%A"},
      {"no hexadecimal digit", host::talq::kLocatorEscapes, "", "%G1"},
      {"another form's letter", host::talq::kLocatorEscapes, "", "%t"},
      {"another form's lead", host::talq::kLocatorEscapes, "", "%x41"},
      {"a mark at the end", kBackslash, "", "ab\\"},
      {"an unknown letter", kBackslash, "", "a\\q"},
      {"a lead without digits", kBackslash, "", "\\x"},
      {"a lead with one digit", kBackslash, "", "\\x4"},
      {"a lead with no hexadecimal digit", kBackslash, "", "\\x4g"},
      {"digits without the lead", kBackslash, "", "\\41"},
  };
  // An empty string would not pass here: it differs from std::nullopt.
  for (const Written &c : cases)
    EXPECT_EQ(unescapeBytes(c.stored, c.escapes), std::nullopt) << c.what;
}

} // namespace
