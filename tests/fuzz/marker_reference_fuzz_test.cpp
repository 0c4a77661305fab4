// Comment marks and comment texts come from documents: random marks read as a marker type and
// role without fault, keyword marks always read as their keyword, and random texts get a
// command letter only by the letter rule. Fixed seeds keep runs repeatable; raise
// KIVO_FUZZ_ROUNDS to run longer by hand.
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/marker_text.h"
#include "kivo/word/services/word_marker.h"

#include "fuzz_rounds.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

using kivo_fuzz::rounds;

const std::string kMarkAlphabet = "[]ENDISPLAYREPTMSOKQXCF0123456789:\xc3\xa9 x";

TEST(MarkerReferenceFuzz, RandomMarksReadAsATypeAndARole) {
  std::mt19937 random(kivo_fuzz::seed(1901));
  for (int round = rounds(20000); round > 0; --round) {
    const std::string mark = kivo_fuzz::randomText(random, kMarkAlphabet, 16);
    KivoStatus status;
    const KivoWordMarker marker(status, 0, KivoString(mark));
    ASSERT_TRUE(marker.getType() == kMarkerUnknown ||
                (marker.getType() >= kMarkerOpen && marker.getType() <= kMarkerLink))
        << mark;
    ASSERT_EQ(marker.getEndFlag(), mark.starts_with("[END") ? 1 : 0) << mark;
    if (hasKeywordInitials(KivoString(mark))) {
      ASSERT_NE(marker.getType(), kMarkerUnknown) << mark;
    }
  }
}

TEST(MarkerReferenceFuzz, KeywordMarksReadAsTheirKeyword) {
  std::mt19937 random(kivo_fuzz::seed(1902));
  std::uniform_int_distribution<int> types(kMarkerOpen, kMarkerLink);
  std::uniform_int_distribution<int> index(1, 100000);
  for (int round = rounds(5000); round > 0; --round) {
    const int type = types(random);
    const int isEnd = type == kMarkerOpen ? 0 : round % 2;
    const KivoString &keyword = isEnd ? markerEndKeyword(type) : markerStartKeyword(type);
    const KivoString mark("[" + keyword.str() + std::to_string(index(random)) + "]");
    const KivoMarkerReference read = parseMarkerReference(mark);
    ASSERT_EQ(read.type, type) << mark;
    ASSERT_EQ(read.endFlag, isEnd) << mark;
    ASSERT_TRUE(hasKeywordInitials(mark)) << mark;
  }
}

TEST(MarkerReferenceFuzz, RandomTextsGetALetterOnlyByTheLetterRule) {
  std::mt19937 random(kivo_fuzz::seed(1903));
  for (int round = rounds(20000); round > 0; --round) {
    const std::string text = kivo_fuzz::randomText(random, "CFMNQRSXLZ:: \x01\xff", 6);
    const char letter = markerTextLetter(KivoString(text));
    if (letter == 'L') {
      ASSERT_TRUE(isDomainName(KivoString(text))) << text;
    } else if (letter != 0) {
      ASSERT_GE(text.size(), 2u) << text;
      ASSERT_EQ(text[1], ':') << text;
      ASSERT_EQ(letter, text[0]) << text;
    }
  }
}

} // namespace
