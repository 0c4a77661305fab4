// Deeply nested conditions of random shape (negations, parentheses, AND and OR with the deep part
// on either side) around the nesting limit and far past it, some with a damaged byte: decoding
// never overflows the stack, a whole condition within the limit reads back to the same text, and
// one past it is refused with status 35. Fixed seeds keep runs repeatable; raise
// KIVO_FUZZ_ROUNDS to run longer by hand.
#include "kivo/command/expression.h"
#include "kivo/command/stored_form.h"

#include "fuzz_rounds.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using kivo_fuzz::rounds;

const char *const kLeaves[] = {"==T:T", "!=N1.000:N2.000", "<Sa:Sb", "=~Sabc:Sb"};

// A condition whose envelopes nest exactly `depth` deep, built without recursion.
std::string nestedCondition(std::mt19937 &random, int depth) {
  const auto leaf = [&] { return std::string(kLeaves[random() % std::size(kLeaves)]); };
  std::string front;
  std::string back;
  for (int level = 1; level < depth; ++level) {
    switch (random() % 4) {
    case 0:
      front += 'N';
      break;
    case 1:
      front += 'P';
      break;
    case 2: // the deeper part on the right
      front += (random() % 2 ? "A" : "O") + leaf() + ":";
      break;
    default: // the deeper part on the left
      front += random() % 2 ? "A" : "O";
      back = ":" + leaf() + back;
    }
  }
  return front + leaf() + back;
}

TEST(NestedStoredFormFuzz, DeepConditionsDecodeWithinTheLimitAndAreRefusedPastIt) {
  std::mt19937 random(kivo_fuzz::seed(2612));
  std::uniform_int_distribution<int> nearLimit(kMaxStoredFormNesting - 3,
                                               kMaxStoredFormNesting + 3);
  std::uniform_int_distribution<int> anyDepth(1, 3 * kMaxStoredFormNesting);
  for (int round = 0, count = rounds(300); round < count; ++round) {
    const int depth = random() % 2 ? nearLimit(random) : anyDepth(random);
    std::string stored = nestedCondition(random, depth);
    const bool damaged = random() % 4 == 0;
    if (damaged)
      stored[random() % stored.size()] = "NPAO:=!<>~STFX"[random() % 14];
    KivoStatus status;
    KivoString text(stored);
    const GeneralPredicate condition(status, text);
    const GeneralPredicate copy(condition);
    if (damaged)
      continue;
    if (depth > kMaxStoredFormNesting) {
      ASSERT_EQ(status.getCode(), kMalformedFormCode) << "depth " << depth;
      ASSERT_EQ(status.getMessage().str(), "GeneralPredicate") << "depth " << depth;
      continue;
    }
    ASSERT_TRUE(status.isOk()) << "depth " << depth << ": " << status.getMessage();
    ASSERT_TRUE(text.isEmpty()) << "depth " << depth;
    ASSERT_EQ(copy.encode(status).str(), stored) << "depth " << depth;
  }
}

} // namespace
