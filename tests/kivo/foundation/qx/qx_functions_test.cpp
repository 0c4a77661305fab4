/*
 * Checks the free functions for numbers and text, mostly through tables that pair an input or a
 * finished result with the expected value. The number tests concentrate on 32-bit limits,
 * wrapping, invalid digits and truncation. The text tests cover padding, shortening, replacing,
 * counting, ordering and classifying. In the text calls that take a trailing 0 or 1 for letter
 * case, 1 tells upper from lower case and 0 treats them alike.
 */
#include "kivo/foundation/qx/qx_functions.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

TEST(QxNumbers, IntValueParsesSignsDigitsAndWrapsInvalidCharacters) {
  struct Case {
    const char *text;
    int base;
    int expected;
  };
  // An invalid character counts as the value of the base: "1x" in base 10 is 1 * 10 + 10 = 20.
  // Sums wrap at 32 bits, so 4294967296, which is 2 to the 32nd, gives 0. A lone sign and an empty
  // text also give 0.
  const std::vector<Case> cases = {
      {"-42", 10, -42},
      {" 7", 10, 7},
      {"", 10, 0},
      {"1x", 10, 20},
      {"+15", 10, 15},
      {"FF", 16, 255},
      {"ff", 16, 255},
      {"-", 10, 0},
      {"101", 2, 5},
      {"7", 10, 7},
      {"0", 10, 0},
      {"2147483647", 10, INT_MAX},
      {"-2147483648", 10, INT_MIN},
      {"4294967296", 10, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(QX_IntValue(c.text, c.base), c.expected) << '"' << c.text << "\" base " << c.base;
}

TEST(QxNumbers, LongNumberTextsDoNotExhaustTheStack) {
  // About a million digits: one stack frame per digit would be too deep. The value is not
  // compared, since returning at all is the point.
  const std::string digits(1 << 20, '1');
  QX_IntValue(digits.c_str(), 10);
  EXPECT_EQ(QX_Power(3, 4), 81);
  EXPECT_EQ(QX_Power(7, 0), 1);
  // 2 to the 32nd has no bits left in a 32-bit int, so the result wraps to 0.
  EXPECT_EQ(QX_Power(2, 32), 0);
}

TEST(QxNumbers, FloatValue) {
  struct Case {
    const char *text;
    float expected;
  };
  const std::vector<Case> cases = {
      {"12.5", 12.5f}, {"-.5", -0.5f}, {"7", 7.0f}, {"", 0.0f}, {"+3.25", 3.25f}, {" 0.75", 0.75f},
  };
  for (const Case &c : cases)
    EXPECT_FLOAT_EQ(QX_FloatValue(c.text, 10), c.expected) << c.text;
  // Digits past the point where 32-bit powers wrap to zero add nothing instead of infinity.
  const std::string tiny = "0." + std::string(40, '1');
  // 10 to the 32nd contains 2 to the 32nd as a factor, so the wrapped power is zero from the 32nd
  // decimal place on, and dividing by it would give infinity. The 40 ones reach past that place.
  EXPECT_NEAR(QX_FloatValue(tiny.c_str(), 10), 0.1111111f, 1e-5f);
  // The digits after the point follow the base too: 8 / 16 is 0.5.
  EXPECT_NEAR(QX_FloatValue("0.8", 16), 0.5f, 1e-6f);
}

TEST(QxNumbers, Images) {
  struct Case {
    std::string image;
    const char *expected;
  };
  // The last argument asks for a plus sign, which zero gets as well. For floats the argument
  // before it is the number of places, and further digits are cut off, not rounded: 0.999 with two
  // places is "0.99". -0.5 must keep its sign although its whole part is 0, and INT_MIN has no
  // positive int to be negated into.
  const std::vector<Case> cases = {
      {QX_Image(-5, 10, 0), "-5"},
      {QX_Image(5, 10, 1), "+5"},
      {QX_Image(0, 16, 0), "0"},
      {QX_Image(0, 10, 1), "+0"},
      {QX_Image(255, 16, 0), "FF"},
      {QX_Image(5, 2, 0), "101"},
      {QX_Image(INT_MIN, 10, 0), "-2147483648"},
      {QX_Image(INT_MAX, 16, 1), "+7FFFFFFF"},
      {QX_Image(-0.5f, 10, 3, 0), "-0.500"},
      {QX_Image(0.25f, 10, 3, 0), "0.250"},
      {QX_Image(2.5f, 10, 3, 0), "2.500"},
      {QX_Image(-1.25f, 10, 3, 0), "-1.250"},
      {QX_Image(2.5f, 10, 1, 1), "+2.5"},
      {QX_Image(0.999f, 10, 2, 0), "0.99"},
      {QX_Image(3.75f, 2, 3, 0), "11.110"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.image, c.expected);
}

TEST(QxNumbers, DigitsTruncationAndComparisons) {
  EXPECT_EQ(QX_DigitValue('9', 10), 9);
  EXPECT_EQ(QX_DigitValue('c', 16), 12);
  // A character that is no digit gives the base itself, 8 here, which no valid digit of that base
  // can have.
  EXPECT_EQ(QX_DigitValue('z', 8), 8);
  EXPECT_EQ(QX_DigitImage(16), 'G');
  // The value 0x141 comes out as the character of its low byte, 0x41, which is 'A'.
  EXPECT_EQ(QX_DigitImage(0x141), 'A');
  EXPECT_EQ(QX_Truncate(-2.7f), -2);
  // 1e20 is far beyond an int, so the result stops at INT_MAX.
  EXPECT_EQ(QX_Truncate(1e20f), INT_MAX);
  // The sign is dropped: -2.25 gives 0.25.
  EXPECT_FLOAT_EQ(QX_FractionalPart(-2.25f), 0.25f);
  // The smallest and the largest value both occur twice, and neither stands first.
  const int values[] = {4, -1, 9, -1, 9};
  EXPECT_EQ(QX_MinOf(values, 5), -1);
  EXPECT_EQ(QX_MaxOf(values, 5), 9);
  EXPECT_EQ(QX_Min(2.0f, 1.5f), 1.5f);
  EXPECT_EQ(QX_Max(2, 3), 3);
  EXPECT_TRUE(QX_IsNonNegative(0) && !QX_IsPositive(0) && QX_IsZero(0.0f) && QX_IsNegative(-1));
  EXPECT_TRUE(QX_IsOdd(3) && QX_IsEven(0));
}

TEST(QxText, StripCenterAndJustify) {
  struct Case {
    std::string result;
    const char *expected;
  };
  // Centering "ab" in 5 leaves three fill characters, one on the left and the odd one on the
  // right. A text that is too long is shortened to the width with the marker included: "abcdef" in
  // 5 keeps three characters beside "..", the first three when the flag before the marker is 1 and
  // the last three when it is 0.
  const std::vector<Case> cases = {
      {QX_Strip("a-b-c", '-', 1), "abc"},
      {QX_StripLeading("--ab-", '-', 1), "ab-"},
      {QX_StripTrailing("--ab-", '-', 1), "--ab"},
      {QX_Strip("---", '-', 1), ""},
      {QX_StripLeading("---", '-', 1), ""},
      {QX_StripTrailing("---", '-', 1), ""},
      {QX_Strip("aAbA", 'a', 0), "b"},
      {QX_Strip("aAbA", 'a', 1), "AbA"},
      {QX_Center("ab", 5, '*', 1, ".."), "*ab**"},
      {QX_Center("ab", 2, '*', 1, ".."), "ab"},
      {QX_LeftJustify("ab", 4, '*', 1, ".."), "ab**"},
      {QX_RightJustify("ab", 4, '*', 1, ".."), "**ab"},
      {QX_Center("abcdef", 5, '*', 1, ".."), "abc.."},
      {QX_Center("abcdef", 5, '*', 0, ".."), "..def"},
      {QX_LeftJustify("abcdef", 5, '*', 1, ".."), "abc.."},
      {QX_RightJustify("abcdef", 5, '*', 0, ".."), "..def"},
      {Elide("abcdef", 4, 1, "~"), "abc~"},
      {QX_Uppercase("aB1z"), "AB1Z"},
      {QX_Lowercase("aB1Z"), "ab1z"},
      {QX_Capitalize("word"), "Word"},
      {QX_Uncapitalize("Word"), "word"},
      {QX_Capitalize(""), ""},
      {QX_Replace("a.b.C", 'c', '!', 0), "a.b.!"},
      {QX_Replace("a.b.C", 'c', '!', 1), "a.b.C"},
      {QX_Catenate("ab", "cd"), "abcd"},
      {QX_Copy("x"), "x"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.result, c.expected);
}

TEST(QxText, ApplyFunctionsChangeInPlace) {
  // An array and not a pointer to a literal, because the functions write into the text they are
  // given.
  char text[] = "hello World";
  QX_ApplyUppercase(text);
  EXPECT_STREQ(text, "HELLO WORLD");
  // With case ignored, the lower-case 'o' also matches the capitals left by the step before.
  QX_ApplyReplace(text, 'o', '0', 0);
  EXPECT_STREQ(text, "HELL0 W0RLD");
  QX_ApplyUncapitalize(text);
  EXPECT_STREQ(text, "hELL0 W0RLD");
}

TEST(QxText, CountsAndOrdering) {
  EXPECT_EQ(QX_Count("aAba", 'a', 0), 3u);
  // Counting from an end stops at the first other character: in "xxyx" the y leaves two on the
  // left and one on the right.
  EXPECT_EQ(QX_CountLeading("xxyx", 'x', 1), 2u);
  EXPECT_EQ(QX_CountTrailing("xxyx", 'x', 1), 1u);
  EXPECT_EQ(QX_Length("abc"), 3u);
  // A text that is a prefix of another comes first, and equal texts are not less.
  EXPECT_TRUE(QX_IsLessThan("ab", "abc", 1));
  EXPECT_FALSE(QX_IsLessThan("abc", "ab", 1));
  // Ignoring case, b follows a. With case, 'B' is 66 and 'a' is 97, so the answer turns round.
  EXPECT_FALSE(QX_IsLessThan("B", "a", 0));
  EXPECT_TRUE(QX_IsLessThan("B", "a", 1));
  EXPECT_TRUE(QX_IsLessThan("", "a", 1));
  EXPECT_FALSE(QX_IsLessThan("", "", 1));
  EXPECT_TRUE(QX_IsGreaterThan("b", "a", 1));
  EXPECT_TRUE(QX_IsEqual("Ab", "aB", 0));
  EXPECT_FALSE(QX_IsEqual("Ab", "aB", 1));
  EXPECT_FALSE(QX_IsEqual("ab", "abc", 0));
  // Bytes above 127 compare as unsigned.
  EXPECT_TRUE(QX_CharIsLessThan('a', '\xe9', 1));
}

TEST(QxText, Classifications) {
  using Classify = bool (*)(const char *);
  const std::vector<std::pair<Classify, const char *>> passing = {
      {QX_IsAlphanumeric, "a1B"}, {QX_IsAlphabetic, "aB"}, {QX_IsControl, "\t\n"},
      {QX_IsDigit, "019"},        {QX_IsHexDigit, "0fA"},  {QX_IsGraphic, "a!"},
      {QX_IsLowercase, "ab"},     {QX_IsUppercase, "AB"},  {QX_IsPrintable, "a b"},
      {QX_IsPunctuation, "!,."},  {QX_IsSpace, " \t"},     {QX_IsAscii, "\xff"},
  };
  for (const auto &[classify, text] : passing) {
    EXPECT_TRUE(classify(text)) << text;
    // A text passes when no character fails, so the empty text passes every classifier in the
    // table.
    EXPECT_TRUE(classify(""));
  }
  // One unfitting character is enough to fail, even at the very end.
  EXPECT_FALSE(QX_IsDigit("12a"));
  EXPECT_FALSE(QX_IsAlphabetic("a1"));
  EXPECT_FALSE(QX_IsSpace("a "));
  EXPECT_FALSE(QX_IsUppercase("Ab"));
}

} // namespace
