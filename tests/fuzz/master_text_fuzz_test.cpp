// MASTER texts come from documents: a rewritten MASTER text is built from whatever the present
// one holds. Random texts around the table-information tag must neither crash nor lose the tail.
#include "kivo/word/elements/master_text.h"

#include "fuzz_rounds.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using kivo_fuzz::rounds;

TEST(MasterTextFuzz, TheTailIsKeptWhateverTheTextsHold) {
  std::mt19937 random(kivo_fuzz::seed(20261212));
  const std::string alphabet = "MRQ:TABLEINFO\\x\"\xff";
  for (int i = 0, count = rounds(20000); i < count; ++i) {
    const std::string repeat = kivo_fuzz::randomText(random, alphabet, 12);
    const std::string present = kivo_fuzz::randomText(random, alphabet, 30);
    const std::string master = rewrittenMasterText(repeat, present).str();
    ASSERT_FALSE(master.empty());
    EXPECT_EQ(master[0], 'M');
    const std::size_t tail = present.find("TABLEINFO");
    if (tail == std::string::npos) {
      EXPECT_EQ(master, masterTextOf(repeat).str());
    } else {
      EXPECT_TRUE(master.ends_with(":" + present.substr(tail))) << repeat << " | " << present;
    }
  }
}

} // namespace
