/*
 * Checks a small regular expression dialect from several sides: whether a text contains a match,
 * which fault and offset are reported for a pattern that does not compile, which bytes a pattern
 * compiles into, and how costly patterns behave. The matching calls answer 1, 0 or a named failure
 * code, so a bad pattern can be told from a text without a match. The last test works a level
 * lower: compilePattern fills a caller's buffer, findMatch runs it, and lastMatchStart and
 * lastMatchEnd, which take no argument, are read straight after the search they describe.
 */
#include "kivo/foundation/platform/regular_expression.h"

#include "kivo/foundation/kivo_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One pattern tried on one text; expected is 1 for a match, 0 for none, or one of the kRegex
// failure codes.
struct RegexCase {
  const char *pattern;
  const char *text;
  int expected;
};

class RegexMatch : public testing::TestWithParam<RegexCase> {};

TEST_P(RegexMatch, AnswersWhetherTheTextContainsAMatch) {
  const RegexCase &c = GetParam();
  // The text goes first and the pattern second, the reverse of the order in RegexCase; both are
  // KivoString, so a swap would still compile.
  EXPECT_EQ(matchesPattern(KivoString(c.text), KivoString(c.pattern)), c.expected)
      << "pattern '" << c.pattern << "' text '" << c.text << "'";
}

// Some rows that are easy to misread: in "a$b" the dollar is not at the end and stands for itself,
// as does the star right after "\(". The reversed range "[c-a]" matches its first end "a" but not
// "b". "a[^a]" fails on "a" because a negated class still needs a byte to consume. In
// "^\(x*\)\1*y" the group captures nothing, so the starred back-reference repeats an empty text
// and must still come to an end. Of "ab\ncd" only the part before the newline has to match.
INSTANTIATE_TEST_SUITE_P(
    Dialect, RegexMatch,
    testing::Values(
        // Anchors: a match anywhere unless anchored.
        RegexCase{"b", "abc", 1}, RegexCase{"^b", "abc", 0}, RegexCase{"c$", "abc", 1},
        RegexCase{"^abc$", "abc", 1}, RegexCase{"^abc$", "abcd", 0}, RegexCase{"^abc$", "xabc", 0},
        RegexCase{"a$b", "xa$b", 1}, RegexCase{"^", "", 1}, RegexCase{"$", "", 1},
        // Any character and repetition.
        RegexCase{"a.c", "abc", 1}, RegexCase{"a.c", "ac", 0}, RegexCase{"ab*c", "ac", 1},
        RegexCase{"ab*c", "abbbc", 1}, RegexCase{"^a.*z$", "a-long-z", 1}, RegexCase{"x*", "", 1},
        RegexCase{"a**", "aaa", 1},
        // Counted repetition.
        RegexCase{"a\\{2,3\\}", "xaax", 1}, RegexCase{"a\\{2,3\\}", "xax", 0},
        RegexCase{"a\\{2\\}", "xaxa", 0}, RegexCase{"a\\{2\\}", "aa", 1},
        RegexCase{"^a\\{2\\}$", "aaa", 0}, RegexCase{"^a\\{2,\\}$", "aaaaaaa", 1},
        RegexCase{"^a\\{2,\\}$", "a", 0}, RegexCase{"^x[0-9]\\{1,2\\}y$", "x42y", 1},
        RegexCase{"^x[0-9]\\{1,2\\}y$", "x423y", 0}, RegexCase{"^.\\{3\\}$", "abc", 1},
        // Groups and back-references.
        RegexCase{"\\(ab\\)\\1", "xababx", 1}, RegexCase{"\\(ab\\)\\1", "xabx", 0},
        RegexCase{"^\\(a*\\)b\\1$", "aabaa", 1}, RegexCase{"^\\(a*\\)b\\1$", "aaba", 0},
        RegexCase{"^\\(ab\\)\\1*$", "ababab", 1}, RegexCase{"^\\(x*\\)\\1*y", "y", 1},
        RegexCase{"\\(a\\(b\\)\\)\\2", "abb", 1},
        // Classes.
        RegexCase{"[]x]", "]", 1}, RegexCase{"[^a]", "a", 0}, RegexCase{"a[^a]", "a", 0},
        RegexCase{"[a-]", "-", 1}, RegexCase{"[-a]", "-", 1}, RegexCase{"[c-a]", "b", 0},
        RegexCase{"[c-a]", "a", 1}, RegexCase{"^[a-c]*$", "abcabc", 1},
        RegexCase{"[^a-c]", "abcd", 1}, RegexCase{"[\\]", "\\", 1},
        RegexCase{"[\xc3\xa9]", "caf\xc3\xa9", 1}, RegexCase{"[^\xc3]", "\xc3", 0},
        RegexCase{"[^x]", "\xc3", 1},
        // Escapes and literal metacharacters.
        RegexCase{"\\n", "n", 1}, RegexCase{"\\.", "a", 0}, RegexCase{"\\.", ".", 1},
        RegexCase{"\\*a", "*a", 1}, RegexCase{"\\*a", "a", 0}, RegexCase{"\\(*\\)", "*", 1},
        RegexCase{"\\(*\\)", "", 0}, RegexCase{"ab\ncd", "xab", 1},
        // Word anchors.
        RegexCase{"\\<b", "a b", 1}, RegexCase{"\\<b", "ab", 0}, RegexCase{"\\<-", "-x", 1},
        RegexCase{"a\\>", "a b", 1}, RegexCase{"a\\>", "ab", 0}, RegexCase{"a\\>", "a", 1},
        // Patterns that do not compile are failures, never "no match".
        RegexCase{"\\1", "x", kRegexPatternInvalid}, RegexCase{"\\(a", "a", kRegexPatternInvalid},
        RegexCase{"a\\)", "a", kRegexPatternInvalid}, RegexCase{"[abc", "a", kRegexPatternInvalid},
        RegexCase{"a\\{\\}", "a", kRegexPatternInvalid},
        RegexCase{"a\\{x\\}", "a", kRegexPatternInvalid},
        RegexCase{"a\\{256\\}", "a", kRegexPatternInvalid},
        RegexCase{"a\\{3,2\\}", "aaa", kRegexPatternInvalid},
        RegexCase{"a\\{1,2,3\\}", "a", kRegexPatternInvalid},
        RegexCase{"a\\{1", "a", kRegexPatternInvalid},
        RegexCase{"a\\{1\\}\\{2\\}", "aa", kRegexPatternInvalid},
        RegexCase{"\\(a\\)\\{2\\}", "aa", kRegexPatternInvalid},
        RegexCase{"\\(\\(\\(\\(\\(\\(\\(\\(\\(\\(a\\)\\)\\)\\)\\)\\)\\)\\)\\)\\)", "a",
                  kRegexPatternInvalid},
        RegexCase{"a\\", "a", kRegexPatternInvalid},
        // A star that starts the pattern would repeat nothing: a wildcard typed by habit.
        RegexCase{"*", "*", kRegexPatternInvalid}, RegexCase{"*a", "*a", kRegexPatternInvalid},
        RegexCase{"^*", "*", kRegexPatternInvalid},
        // An empty pattern, or one of a lone anchor, matches every text.
        RegexCase{"", "", 1}, RegexCase{"", "abc", 1}, RegexCase{"^", "abc", 1}));

// Each escaped character stands for itself and is one element: a star or a count after it
// repeats it, at the start of the pattern too.
INSTANTIATE_TEST_SUITE_P(
    LiteralEscapes, RegexMatch,
    testing::Values(
        RegexCase{"\\{*", "", 1}, RegexCase{"^\\{*a$", "{{a", 1}, RegexCase{"^\\{*a$", "a", 1},
        RegexCase{"^\\{*a$", "{b", 0}, RegexCase{"^\\{\\{2\\}$", "{{", 1},
        RegexCase{"^\\{\\{2\\}$", "{", 0}, RegexCase{"^\\}*a$", "}}a", 1},
        RegexCase{"^\\.*a$", "..a", 1}, RegexCase{"^\\.*a$", "xa", 0},
        RegexCase{"^\\**a$", "**a", 1}, RegexCase{"^\\[*a$", "[[a", 1},
        RegexCase{"^\\]*a$", "]]a", 1}, RegexCase{"^\\$*a$", "$$a", 1},
        RegexCase{"^\\^*a$", "^^a", 1}, RegexCase{"^\\\\*a$", "\\\\a", 1},
        RegexCase{"^\\\\*a$", "xa", 0}));

// Each pattern is compiled for itself: an empty one is never another comparison's program, and
// one that failed leaves nothing behind for the next.
TEST(RegexProgram, AnEmptyPatternMatchesEveryTextWhateverCameBefore) {
  // The order of these calls is the test: the empty pattern is tried after one that matched, and
  // again after one that failed to compile.
  ASSERT_EQ(matchesPatternText("xyz", "y"), 1);
  EXPECT_EQ(matchesPatternText("ab", ""), 1);
  EXPECT_EQ(matchesPatternText("a", "\\(a"), kRegexPatternInvalid);
  EXPECT_EQ(matchesPatternText("a", ""), 1);
  EXPECT_EQ(matchesPatternText("", ""), 1);
}

// Why a pattern does not compile, and the byte where it shows.
TEST(RegexProgram, APatternThatDoesNotCompileSaysWhyAndWhere) {
  using F = KivoPatternFault;
  // The offset counts bytes from 0 and, for most faults, marks where the faulty construct begins:
  // in "^Le[e" the bracket stands at 3. Ten group openings of two bytes each put the tenth, one
  // more than allowed, at 18. A literal takes two program bytes, so the 512 characters before the
  // offset reported for the 1023-byte pattern already need 1024; the 1024-byte pattern is reported
  // at its last byte instead.
  const struct {
    std::string pattern;
    KivoPatternFault fault;
    int offset;
  } cases[] = {
      {"^ab*[c-e]\\(x\\)\\1x\\{2\\}$", F::None, 0},
      {"", F::None, 0},
      {"*", F::StarWithoutCharacter, 0},
      {"^*.txt", F::StarWithoutCharacter, 1},
      {"\\(*\\)\\<*", F::None, 0},
      {"\\{*", F::None, 0},
      {"[Le", F::ClassNotClosed, 0},
      {"^Le[e", F::ClassNotClosed, 3},
      {"ab\\(c\\(d\\)", F::GroupNotClosed, 2},
      {"ab\\)", F::GroupNotOpen, 2},
      {"\\(\\(\\(\\(\\(\\(\\(\\(\\(\\(", F::TooManyGroups, 18},
      {"\\(a\\2\\)", F::BackReferenceAhead, 3},
      {"\\(a\\1\\)", F::BackReferenceAhead, 3},
      {"ab\\", F::LoneBackslash, 2},
      {"a\\{2,1\\}", F::MalformedCount, 1},
      {"ab\\{256\\}", F::MalformedCount, 2},
      {"a\\{1,2", F::MalformedCount, 1},
      {"\\(a\\)\\{2\\}", F::CountWithoutCharacter, 5},
      {"a\\{1\\}\\{2\\}", F::CountWithoutCharacter, 6},
      {std::string(1023, 'a'), F::TooLong, 512},
      {std::string(1024, 'a'), F::TooLong, 1023},
  };
  for (const auto &c : cases) {
    const KivoPatternProblem problem = findPatternProblem(KivoString(c.pattern));
    EXPECT_EQ(problem.fault, c.fault) << c.pattern;
    // A pattern without a fault has no place to report, so its offset is not compared.
    if (c.fault != F::None)
      EXPECT_EQ(problem.offset, c.offset) << c.pattern;
  }
}

TEST(RegexProgram, CompilesIntoTheDocumentedByteProgram) {
  // The program is laid out by element: bytes 0 and 1 are the starred "a", 2 is the class opcode,
  // 3 to 18 are the class bits, and 19 and 20 its bounds. 'b' is 98, so its bit is bit 2 of byte 3
  // + 12 = 15, value 4.
  std::uint8_t program[64] = {};
  ASSERT_NE(compilePattern("a*[b]\\{2,\\}\\(.\\)\\1$", program, program + sizeof program, 0),
            nullptr);
  EXPECT_EQ(program[0], RE_CHAR | RE_REPEAT);
  EXPECT_EQ(program[1], 'a');
  EXPECT_EQ(program[2], RE_CLASS | RE_BOUNDED);
  EXPECT_EQ(program[3 + 'b' / 8], 1u << ('b' % 8));
  EXPECT_EQ(program[19], 2);
  // An open upper bound is stored as 255.
  EXPECT_EQ(program[20], 255);
  EXPECT_EQ(program[21], RE_GROUP_START);
  // Groups are numbered from 0 in the program, although the pattern calls this one \1.
  EXPECT_EQ(program[22], 0);
  EXPECT_EQ(program[23], RE_ANY);
  EXPECT_EQ(program[24], RE_GROUP_END);
  EXPECT_EQ(program[26], RE_BACK_REFERENCE);
  EXPECT_EQ(program[28], RE_END_ANCHOR);
  EXPECT_EQ(program[29], RE_END_OF_PROGRAM);
}

TEST(RegexProgram, APatternThatOverflowsTheProgramBufferFails) {
  std::uint8_t program[8] = {};
  // Eight literals of two bytes need 16 bytes, and one class needs its opcode and 16 bytes of
  // bits; neither fits in 8. The end pointer is one past the last usable byte.
  EXPECT_EQ(compilePattern("abcdefgh", program, program + sizeof program, 0), nullptr);
  EXPECT_EQ(compilePattern("[a]", program, program + sizeof program, 0), nullptr);
  // A class of 500 members fits; 600 class elements do not.
  EXPECT_EQ(matchesPatternText("y", std::string(60, 'x').append("|[y]").c_str()), 0);
  // Sixty classes of 17 bytes come to 1020 program bytes and still compile: the answer is 0,
  // because two characters cannot fill sixty classes, and not the invalid code.
  std::string classes;
  for (int i = 0; i < 60; ++i)
    classes += "[ab]";
  EXPECT_EQ(matchesPatternText("ab", classes.c_str()), 0);
  EXPECT_EQ(matchesPatternText("a", std::string(1024, 'a').c_str()), kRegexPatternInvalid);
}

TEST(RegexProgram, RepeatBoundsCountFurtherRepetitions) {
  // Each pair holds the lower and then the upper bound, as they follow a counted element in a
  // program. The 5000 characters below show that 255 means no upper limit, not a limit of 255.
  const std::uint8_t bounded[] = {2, 5};
  const std::uint8_t open[] = {3, 255};
  readRepeatBounds(bounded);
  EXPECT_EQ(matchesPatternText("aaaaa", "^a\\{2,5\\}$"), 1);
  readRepeatBounds(open);
  EXPECT_EQ(matchesPatternText(std::string(5000, 'a').c_str(), "^a\\{3,\\}$"), 1);
}

// Patterns that backtracking made exponential, at sizes that took seconds or never ended: found
// or refused at once. Back-references still backtrack, and a pattern that runs out of steps says
// so instead of answering "no match".
TEST(RegexCost, ExponentialPatternsAnswerAndBackReferencesHaveABudget) {
  // Nothing is timed here; a matcher that is too slow shows as a test that does not end. Even 60
  // characters can be shared out among six stars in over eight million ways (65 choose 5), and
  // plain backtracking would try them all before answering 0.
  const std::string run(200000, 'a');
  // The last two rows use the same pattern: a short text with a "b" is matched within the budget,
  // the long one without a "b" uses it up and must say so.
  const struct {
    const char *pattern;
    std::string text;
    int expected;
  } cases[] = {
      {"a*a*a*a*a*a*b", std::string(60, 'a'), 0},
      {"a*a*a*a*a*a*b", run, 0},
      {"a*a*a*a*a*a*b", run + "b", 1},
      {"^a*a*a*a*a*a*$", run, 1},
      {"a\\{0,\\}a\\{0,\\}a\\{1,200\\}b", run, 0},
      {"\\<[a-z]*[a-z]*[a-z]*\\>x", run, 0},
      {"\\(a*\\)\\1*a*a*b", std::string(40, 'a') + "b", 1},
      {"\\(a*\\)\\1*a*a*b", run, kRegexStepsExhausted},
  };
  for (const auto &c : cases)
    EXPECT_EQ(matchesPattern(KivoString(c.text), KivoString(c.pattern)), c.expected)
        << c.pattern << " on " << c.text.size() << " bytes";
}

// The match found is the one backtracking finds: the earliest start, the greedy end.
TEST(RegexCost, TheFirstMatchKeepsItsBounds) {
  // Offsets count from 0 and end is one past the match. For "a\{1,2\}b*" on "xaaabb" the match
  // starts at 1, takes two of the three a's, finds no "b" next and ends at 3, although a start at
  // 2 would give a longer match. In "[ab]*b" the star takes all five bytes and gives the last one
  // back.
  const struct {
    const char *pattern;
    const char *text;
    long start, end;
  } cases[] = {
      {"b*c", "abbbcbc", 1, 5}, {"a\\{1,2\\}b*", "xaaabb", 1, 3}, {"[ab]*b", "aabab", 0, 5},
      {"x*", "abc", 0, 0},      {"\\<b[a-z]*", "ab bcd", 3, 6},
  };
  std::uint8_t program[kRegexBufferSize];
  for (const auto &c : cases) {
    // ASSERT ends the test on a failed compile or search, since the bounds read afterwards would
    // describe no match of this case.
    ASSERT_NE(compilePattern(c.pattern, program, program + sizeof program, 0), nullptr);
    ASSERT_EQ(findMatch(c.text, program), 1) << c.pattern;
    EXPECT_EQ(lastMatchStart() - c.text, c.start) << c.pattern;
    EXPECT_EQ(lastMatchEnd() - c.text, c.end) << c.pattern;
  }
}

} // namespace
