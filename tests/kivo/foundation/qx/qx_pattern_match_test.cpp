#include "kivo/foundation/qx/qx_pattern_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int plainEqual(const char *a, const char *b) { return *a == *b; }

// The string class's wildcard metacharacters.
int find(const std::string &pattern, const std::string &text, std::uint32_t start = 0) {
  QX_TREPatternMatch matcher(plainEqual, "?", "\\", "~", "*", "{", "}");
  return matcher.Match(QX_TVariableString(text.c_str()), QX_TVariableString(pattern.c_str()),
                       start);
}

struct MatchCase {
  const char *pattern;
  const char *text;
  std::uint32_t start;
  int expected;
};

TEST(QxPatternMatch, MetacharactersAndBacktracking) {
  const std::vector<MatchCase> cases = {
      {"ab", "xxab", 0, 2},
      {"ab", "xxab", 3, -1},
      {"a?c", "abc", 0, 0},
      {"a?c", "ac", 0, -1},
      {"ab*c", "abbbc", 0, 0},
      {"ab*c", "ac", 0, 0},
      {"abc*d", "abccd", 0, 0},
      {"{xyz}", "y", 0, 0},
      {"~{xyz}", "xyzq", 0, 3},
      {"~a", "aab", 0, 2},
      {"\\?", "ab?", 0, 2},
      {"\\?", "abc", 0, -1},
      {"{\\}}", "a}", 0, 1},
      {"ab", "", 0, -1},
      {"a", "abc", 3, -1},
      {"a}b", "xab", 0, 1},
      // Greedy runs give back what the rest needs.
      {"a?*b", "a1b2b", 0, 0},
      {"?*x", "abc", 0, -1},
      {"{ab}*c", "zababc", 0, 1},
      {"x{ab}*c", "zxababc", 0, 1},
      {"b*", "aaa", 0, 0},
      {"a*a*a*b", "aaaaab", 0, 0},
      {"{}", "abc", 0, -1},
      {"~{}", "abc", 1, 1},
      // Metacharacters inside a class other than escape and the closing brace are dropped.
      {"{?*a}", "x?a", 0, 2},
      // A trailing closure run may reach the end of the text.
      {"ab*", "abbb", 0, 0},
      {"?", "q", 0, 0},
      // The not flag survives an any item and applies to the next element.
      {"~?a", "zzb", 0, 0},
      {"~?a", "za", 0, -1},
  };
  for (const MatchCase &c : cases)
    EXPECT_EQ(find(c.pattern, c.text, c.start), c.expected)
        << "pattern \"" << c.pattern << "\" text \"" << c.text << "\" start " << c.start;
}

TEST(QxPatternMatch, UnsoundPatternsHaveSafeMeanings) {
  const std::vector<MatchCase> cases = {
      // A closure with nothing before it is a literal.
      {"*", "ab*", 0, 2},
      {"*a", "x*a", 0, 1},
      {"~*", "**b", 0, 2},
      // An empty pattern asks for nothing and so finds nothing.
      {"", "abc", 0, -1},
      {"", "", 0, -1},
  };
  for (const MatchCase &c : cases)
    EXPECT_EQ(find(c.pattern, c.text, c.start), c.expected) << "pattern \"" << c.pattern << '"';
}

TEST(QxPatternMatch, KeepsTheCompiledPatternForFurtherTexts) {
  QX_TREPatternMatch matcher(plainEqual, "?", "\\", "~", "*", "{", "}");
  EXPECT_EQ(matcher.Match(QX_TVariableString("hello"), 0), -1);
  EXPECT_EQ(matcher.Match(QX_TVariableString("a-b"), QX_TVariableString("-"), 0), 1);
  EXPECT_EQ(matcher.Match(QX_TVariableString("--"), 1), 1);

  matcher.SetMetacharacters("%", "/", "!", "+", "[", "]");
  EXPECT_EQ(matcher.Match(QX_TVariableString("a?b*c"), QX_TVariableString("?b*"), 0), 1);
  EXPECT_EQ(matcher.Match(QX_TVariableString("xaab"), QX_TVariableString("a+b"), 0), 1);

  matcher.SetIsEqual(
      [](const char *a, const char *b) { return (*a | 0x20) == (*b | 0x20) ? 1 : 0; });
  EXPECT_EQ(matcher.Match(QX_TVariableString("xAB"), QX_TVariableString("ab"), 0), 1);
}

TEST(QxPatternMatch, LongAndPathologicalPatternsFinish) {
  // Many closures neither deepen the stack nor multiply the work.
  std::string many;
  for (int i = 0; i < 5000; ++i)
    many += "?*";
  many += "x";
  const std::string text(2000, 'a');
  EXPECT_EQ(find(many, text), -1);
  EXPECT_EQ(find(many, text + "x"), 0);

  std::string nested;
  for (int i = 0; i < 30; ++i)
    nested += "a*";
  EXPECT_EQ(find(nested + "b", std::string(200, 'a')), -1);
}

} // namespace
