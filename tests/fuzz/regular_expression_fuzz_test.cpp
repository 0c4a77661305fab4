// Random patterns and texts through the LIKE engine: any answer is 0 or 1, and nothing reads
// outside the pattern, the text or the program buffer.
#include "kivo/foundation/platform/regular_expression.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::string randomText(std::mt19937 &random, const std::string &alphabet, int maxLength) {
  std::uniform_int_distribution<int> length(0, maxLength);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string text;
  for (int i = length(random); i > 0; --i)
    text += alphabet[pick(random)];
  return text;
}

TEST(RegexFuzz, RandomPatternsAnswerZeroOrOne) {
  std::mt19937 random(20261212);
  const std::string patternAlphabet = "ab.*[]^$-\\(){},<>123\n\xc3\xa9";
  const std::string textAlphabet = "ab-_ \xc3\xa9";
  for (int i = 0; i < 20000; ++i) {
    const std::string pattern = randomText(random, patternAlphabet, 14);
    const std::string text = randomText(random, textAlphabet, 24);
    const int answer = matchesPatternText(text.c_str(), pattern.c_str());
    ASSERT_TRUE(answer == 0 || answer == 1) << pattern;
  }
}

} // namespace
