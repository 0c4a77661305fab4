/*
 * Checks splitting and joining lists of texts, removing a substring and making bookmark names,
 * mostly from tables of inputs and results. Splitting and joining add to what the output already
 * holds, so their cases start from a filled output. Empty pieces count in both directions.
 */
#include "kivo/foundation/string_arrays.h"

#include <gtest/gtest.h>

namespace {

using Pieces = std::vector<KivoString>;

// Matches are taken from the left without overlap: "a:::b" splits at its first two colons and
// leaves ":b". A separator at either end yields an empty piece there.
TEST(StringArrays, SplitString) {
  struct Case {
    const char *text;
    const char *separator;
    Pieces pieces;
  };
  const Case cases[] = {
      {"a,b,c", ",", {"a", "b", "c"}},
      {"abc", ",", {"abc"}},
      {"", ",", {""}},
      {"a,,b", ",", {"a", "", "b"}},
      {"a,", ",", {"a", ""}},
      {",a", ",", {"", "a"}},
      {"a::b::", "::", {"a", "b", ""}},
      {"a:::b", "::", {"a", ":b"}},
      {"a,b", "", {"a,b"}}, // an empty separator splits nothing
  };
  for (const auto &c : cases) {
    Pieces pieces{"kept"};
    splitString(c.text, pieces, c.separator);
    Pieces expected{"kept"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(pieces, expected) << c.text << " by " << c.separator;
  }
}

TEST(StringArrays, JoinStrings) {
  struct Case {
    Pieces array;
    const char *separator;
    const char *out;
  };
  const Case cases[] = {
      {{"a", "b", "c"}, ",", ">a,b,c"}, {{"a"}, ",", ">a"},      {{}, ",", ">"},
      {{"", ""}, "--", ">--"},          {{"a", "b"}, "", ">ab"},
  };
  for (const auto &c : cases) {
    KivoString out = ">";
    joinStrings(c.array, out, c.separator);
    EXPECT_EQ(out, c.out);
  }
}

// Just the first match goes. A text without a match gives an empty result, the same as when the
// match was the whole text.
TEST(StringArrays, RemoveSubstring) {
  EXPECT_EQ(removeSubstring("abcabc", "bc"), "aabc");
  EXPECT_EQ(removeSubstring("abc", "x"), "");
  EXPECT_EQ(removeSubstring("abc", "abc"), "");
}

TEST(StringArrays, MakeBookmarkName) {
  struct Case {
    std::string text;
    std::string name;
  };
  // One character over the limit of 39: the last 39 are kept, so the leading "a" is lost.
  const std::string letters40 = "a" + std::string(39, 'b');
  // 42 characters, so the cut to 39 takes the "a" and two of the five digits.
  const std::string digitsThenLetters = "a" + std::string(5, '1') + std::string(36, 'c');
  const Case cases[] = {
      {"1st report: final 2", "streportfinal2"},
      {"123", ""},
      {"", ""},
      {"_-! ", ""},
      {"Plan.docx", "Plandocx"},
      {"\xC3\xA9t\xC3\xA9 2", "t2"}, // only ASCII letters count
      {letters40, std::string(39, 'b')},
      // The last 39 begin with three digits, which go as well.
      {digitsThenLetters, std::string(36, 'c')},
      {"a" + std::string(39, '9'), ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(makeBookmarkName(c.text), c.name) << c.text;
}

} // namespace
