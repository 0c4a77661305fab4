// Random patterns and texts through the LIKE engine: any answer is 0 or 1, or a pattern that does
// not compile with the reason and a place inside it; nothing reads outside the pattern, the text
// or the program buffer, and the linear search finds the same first match
// (start and end) as backtracking, which the engine used for every pattern before. Fixed seeds
// keep runs repeatable; raise KIVO_FUZZ_ROUNDS to run longer by hand.
#include "kivo/foundation/platform/regular_expression.h"

#include "kivo/foundation/kivo_string.h"

#include "fuzz_rounds.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using kivo_fuzz::randomText;
using kivo_fuzz::rounds;

TEST(RegexFuzz, RandomPatternsAnswerZeroOrOneOrSayWhyNot) {
  std::mt19937 random(kivo_fuzz::seed(20261212));
  const std::string patternAlphabet = "ab.*[]^$-\\(){},<>123\n\xc3\xa9";
  const std::string textAlphabet = "ab-_ \xc3\xa9";
  for (int i = rounds(100000); i > 0; --i) {
    const std::string pattern = randomText(random, patternAlphabet, 14);
    const std::string text = randomText(random, textAlphabet, 24);
    const int answer = matchesPatternText(text.c_str(), pattern.c_str());
    ASSERT_TRUE(answer == 0 || answer == 1 || answer == kRegexPatternInvalid) << pattern;
    const KivoPatternProblem problem = findPatternProblem(KivoString(pattern));
    ASSERT_EQ(problem.fault != KivoPatternFault::None, answer == kRegexPatternInvalid) << pattern;
    ASSERT_GE(problem.offset, 0) << pattern;
    ASSERT_LE(problem.offset, static_cast<int>(pattern.size())) << pattern;
  }
}

// Patterns built from elements, so that most compile: repetitions of every kind, classes,
// anchors and word anchors, over a small alphabet where repetitions compete for the same text.
std::string randomPattern(std::mt19937 &random) {
  const char *const elements[] = {"a", "b", ".", "[ab]", "[^a]", "\\<", "\\>", "\\(", "\\)", "_"};
  const char *const repeats[] = {"", "", "*", "\\{1,2\\}", "\\{0,\\}", "\\{2\\}", "\\{0,3\\}"};
  std::string pattern = random() % 4 == 0 ? "^" : "";
  for (int n = 1 + static_cast<int>(random() % 7); n > 0; --n) {
    const std::string element = elements[random() % std::size(elements)];
    pattern += element;
    if (element != "\\<" && element != "\\>" && element != "\\(" && element != "\\)")
      pattern += repeats[random() % std::size(repeats)];
  }
  if (random() % 4 == 0)
    pattern += "$";
  return pattern;
}

TEST(RegexFuzz, LinearSearchFindsTheMatchBacktrackingFinds) {
  std::mt19937 random(kivo_fuzz::seed(4711));
  std::uint8_t program[kRegexBufferSize];
  int compared = 0;
  for (int i = rounds(200000); i > 0; --i) {
    const std::string pattern = randomPattern(random);
    const std::string text = randomText(random, "ab_ ", 16);
    program[0] = 0;
    if (compilePattern(pattern.c_str(), program, program + sizeof program, 0) == nullptr)
      continue;
    const int linear = findMatch(text.c_str(), program);
    const long linearStart = lastMatchStart() - text.c_str();
    const long linearEnd = lastMatchEnd() - text.c_str();
    const int backtracked = findMatchByBacktracking(text.c_str(), program);
    ASSERT_EQ(linear, backtracked) << "pattern '" << pattern << "' text '" << text << "'";
    if (linear == 1) {
      ASSERT_EQ(linearStart, lastMatchStart() - text.c_str()) << pattern << " / " << text;
      ASSERT_EQ(linearEnd, lastMatchEnd() - text.c_str()) << pattern << " / " << text;
    }
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

} // namespace
