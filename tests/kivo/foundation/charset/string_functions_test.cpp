/*
 * Compares the double-byte string functions with the single-byte ones, both taken from the current
 * locale. The double-byte set must see a two-byte character as a unit, so that a trail byte equal
 * to a backslash or a letter is not found, split on or changed in case. The two sets also differ
 * in how they treat empty tokens. Case changes and token work in the caller's buffer, so those
 * tests pass writable strings.
 */
#include "kivo/foundation/charset/string_functions.h"

#include "locale_scope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using kivo_test::Japanese;
using kivo_test::SingleByte;

// Collects the tokens as strtok is used: the first call passes the text, later ones pass null to
// continue where the last stopped. The text is taken by value to give token a writable buffer, and
// each token is copied into a string before that buffer goes away.
std::vector<std::string> tokens(KivoStringFunctions &functions, std::string text,
                                const char *delimiters) {
  std::vector<std::string> found;
  for (char *token = functions.token(text.data(), delimiters); token != nullptr;
       token = functions.token(nullptr, delimiters))
    found.push_back(token);
  return found;
}

TEST(DoubleByteStringFunctions, CompareByCharacters) {
  Japanese japanese;
  auto functions = currentLocale()->newStringFunctions();
  struct Case {
    const char *a;
    const char *b;
    int compare;
  };
  // Null sorts before the empty text, a prefix before the longer text, and a two-byte character
  // after "z". The results are exactly -1, 0 or 1, not just a sign.
  const Case cases[] = {
      {nullptr, nullptr, 0},
      {nullptr, "", -1},
      {"", nullptr, 1},
      {"ab", "abc", -1},
      {"abc", "ab", 1},
      {"abc", "abc", 0},
      {"\x82\xA0", "\x82\xA1", -1},
      {"\x82\xA0", "z", 1},
      {"b", "a", 1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(functions->compare(c.a, c.b), c.compare)
        << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");

  EXPECT_EQ(functions->compareN("abX", "abY", 2), 0);
  EXPECT_EQ(functions->compareN("abX", "abY", 3), -1);
  EXPECT_EQ(functions->compareN("x", "y", 0), 0);
  // The limit counts bytes: 2 covers just the one two-byte character, so "a" and "b" are not
  // reached. The literals are split because "a" and "b" are hex digits and would otherwise be read
  // as part of the \xA0 escape.
  EXPECT_EQ(functions->compareN("\x82\xA0"
                                "a",
                                "\x82\xA0"
                                "b",
                                2),
            0);
  EXPECT_EQ(functions->compareNoCase("Hello\x82\xA0", "hELLO\x82\xA0"), 0);
  EXPECT_EQ(functions->compareNoCase("a", "B"), -1);
  EXPECT_EQ(functions->compareNoCaseN("abcX", "ABCy", 3), 0);
}

TEST(DoubleByteStringFunctions, SearchAndTokenSkipTrailBytes) {
  Japanese japanese;
  auto functions = currentLocale()->newStringFunctions();
  // 0x95 0x5C is one character whose trail byte is a backslash.
  const char *text = "a\x95\x5C\\b";
  // The bytes are "a" at 0, the two-byte character at 1 and 2, and the real backslash at 3, so a
  // plain byte search would stop at 2.
  EXPECT_EQ(functions->findChar(text, '\\'), text + 3);
  // Searching for zero finds nothing, whereas strchr would return the terminator.
  EXPECT_EQ(functions->findChar(text, 0), nullptr);
  EXPECT_EQ(functions->findChar("", 'a'), nullptr);
  EXPECT_EQ(functions->findChar(text, 0x955C), text + 1);
  const char *twice = "a\\b\\c";
  EXPECT_EQ(functions->findLastChar(twice, '\\'), twice + 3);
  EXPECT_EQ(functions->findText(text, "\\b"), text + 3);
  EXPECT_EQ(functions->findText(text, ""), text);
  EXPECT_EQ(functions->findText(text, "x"), nullptr);
  EXPECT_EQ(functions->findAny(text, "b\\"), text + 3);
  EXPECT_EQ(functions->findAny(text, ""), nullptr);
  EXPECT_EQ(functions->span("aab", "a"), 2u);
  EXPECT_EQ(functions->spanNot("aab", "b"), 2u);

  EXPECT_EQ(tokens(*functions, "one,two", ","), (std::vector<std::string>{"one", "two"}));
  // Leading delimiters are skipped, but if only delimiters remain, one empty token is returned; if
  // nothing remains, the walk ends. So ",,a," gives just "a", because its last comma is used up in
  // ending that token, while "a,," still has a comma left and gives an empty token.
  EXPECT_EQ(tokens(*functions, ",", ","), (std::vector<std::string>{""}));
  EXPECT_EQ(tokens(*functions, ",,a,", ","), (std::vector<std::string>{"a"}));
  EXPECT_EQ(tokens(*functions, "a,,", ","), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(tokens(*functions, "x\x95\x5Cy\\z", "\\"),
            (std::vector<std::string>{"x\x95\x5Cy", "z"}));
  EXPECT_EQ(tokens(*functions, "", ","), (std::vector<std::string>{}));
}

TEST(DoubleByteStringFunctions, CaseChangesLeaveTwoByteCharactersAlone) {
  Japanese japanese;
  auto functions = currentLocale()->newStringFunctions();
  // The trail byte 0x61 is also the code of "a" and must stay as it is, and so must the lone lead
  // byte at the end.
  std::string text = "ab\x83\x61"
                     "c\x82";
  EXPECT_EQ(functions->upperCase(text.data()), text.data());
  EXPECT_EQ(text, "AB\x83\x61"
                  "C\x82");
  functions->lowerCase(text.data());
  EXPECT_EQ(text, "ab\x83\x61"
                  "c\x82");
}

TEST(SingleByteStringFunctions, AreTheRuntimeFunctions) {
  SingleByte single;
  auto functions = currentLocale()->newStringFunctions();
  EXPECT_EQ(functions->compare("a", "b"), -1);
  EXPECT_EQ(functions->compareNoCase("ABC", "abc"), 0);
  EXPECT_EQ(functions->compareNoCaseN("ABx", "aby", 2), 0);
  // Here bytes are characters, so the 0x5C that was a trail byte above is found.
  EXPECT_EQ(functions->findChar("a\x95\x5C", '\\') != nullptr, true);
  // Runs of delimiters never give an empty token here, unlike in the double-byte version.
  EXPECT_EQ(tokens(*functions, ",a,,b,", ","), (std::vector<std::string>{"a", "b"}));
  std::string text = "aZ\xE9";
  functions->upperCase(text.data());
  EXPECT_EQ(text, "AZ\xE9");
  char buffer[8] = {};
  EXPECT_EQ(functions->transform(buffer, "abc", sizeof buffer), 3u);
  EXPECT_STREQ(buffer, "abc");
  // The duplicate belongs to the caller and is released with free, not delete.
  char *copy = functions->duplicate("dup");
  EXPECT_STREQ(copy, "dup");
  std::free(copy);
  functions->copy(buffer, "ab");
  functions->append(buffer, "cd");
  EXPECT_EQ(functions->length(buffer), 4u);
}

} // namespace
