// Random document text through the words a log line shows of a place: whatever the text holds
// (marks, fields, line breaks, UTF-8, no words at all), the words come back as one line of at
// most six words taken from the text in order, with no control character in them.
#include "kivo/generation/log_place.h"

#include "fuzz_rounds.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

using kivo_fuzz::randomText;

std::vector<std::string> words(const std::string &text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string word; in >> word;)
    result.push_back(word);
  return result;
}

TEST(LogPlaceFuzz, TheWordsOfAnyTextAreFewWholeAndPrintable) {
  std::mt19937 random(kivo_fuzz::seed(5109));
  const std::string alphabet =
      std::string("ab .:\"\r\a\x05\x13\x14\x15\x0b\t", 14) + "\xC3\xA9\xE5\xA0\xB1";
  for (int round = 0; round < kivo_fuzz::rounds(20000); ++round) {
    const std::string text = randomText(random, alphabet, 60);
    const bool fromEnd = (random() & 1U) != 0;
    const bool windowFull = (random() & 2U) != 0;
    const std::string shown = placeWords(text, fromEnd, windowFull).str();
    for (const char c : shown)
      ASSERT_GE(static_cast<unsigned char>(c), ' ') << text;
    ASSERT_EQ(shown.find("  "), std::string::npos) << text;
    std::string bare = shown;
    if (bare.rfind("...", 0) == 0)
      bare.erase(0, 3);
    if (bare.size() >= 3 && bare.compare(bare.size() - 3, 3, "...") == 0)
      bare.erase(bare.size() - 3);
    const std::vector<std::string> kept = words(bare);
    ASSERT_LE(kept.size(), 6U) << text;
    // Every word shown is a word of the text as a person reads it: the marks no one sees (a
    // comment's, a field's) left out, the breaks read as blanks.
    std::string spaced;
    for (const char c : text) {
      if (std::string_view("\r\a\x0b\t").find(c) != std::string_view::npos)
        spaced += ' ';
      else if (static_cast<unsigned char>(c) >= ' ')
        spaced += c;
    }
    const std::vector<std::string> all = words(spaced);
    const auto inText = [&](const std::string &word) {
      return std::find(all.begin(), all.end(), word) != all.end();
    };
    for (const std::string &word : kept)
      ASSERT_TRUE(inText(word) || inText(word + "...") || inText("..." + word))
          << text << " | " << shown;
  }
}

} // namespace
