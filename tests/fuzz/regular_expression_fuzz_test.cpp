// Random patterns and texts through the LIKE engine: any answer is 0 or 1, and nothing reads
// outside the pattern, the text or the program buffer.
#include "kivo/foundation/platform/regular_expression.h"

#include "random_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using kivo_fuzz::randomText;

TEST(RegexFuzz, RandomPatternsAnswerZeroOrOne) {
  std::mt19937 random(20261212);
  const std::string patternAlphabet = "ab.*[]^$-\\(){},<>123\n\xc3\xa9";
  const std::string textAlphabet = "ab-_ \xc3\xa9";
  for (int i = 0; i < 100000; ++i) {
    const std::string pattern = randomText(random, patternAlphabet, 14);
    const std::string text = randomText(random, textAlphabet, 24);
    const int answer = matchesPatternText(text.c_str(), pattern.c_str());
    ASSERT_TRUE(answer == 0 || answer == 1) << pattern;
  }
}

} // namespace
