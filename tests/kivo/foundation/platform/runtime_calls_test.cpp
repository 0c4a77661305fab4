/*
 * Pins down the edge cases of a few runtime helpers: a descriptor set of fixed capacity, byte
 * comparison and copying, number truncation and text search.
 */
#include "kivo/foundation/platform/runtime_calls.h"

#include <gtest/gtest.h>

namespace {

TEST(RuntimeCalls, TheDescriptorSetHoldsSixtyFourAndDropsTheRest) {
  KivoDescriptorSet set;
  // This offers 65 descriptors, 100 to 164, so 163 is the 64th and 164 the one dropped.
  for (int descriptor = 100; descriptor < 165; ++descriptor)
    set.add(descriptor);
  EXPECT_EQ(set.count, 64);
  EXPECT_TRUE(set.contains(163));
  EXPECT_FALSE(set.contains(164));
  set.clear();
  EXPECT_FALSE(set.contains(100));
}

TEST(RuntimeCalls, BytesCompareUnsignedAndNumbersTruncateTowardsZero) {
  EXPECT_EQ(compareBytes("ab", "ab", 2), 0);
  // Read as signed bytes, \xff would be -1 and the answer would turn round.
  EXPECT_EQ(compareBytes("a\x01", "a\xff", 2), -1);
  EXPECT_EQ(compareBytes("b", "a", 1), 1);
  char overlapping[] = "abcdef";
  // Source and target overlap; a plain forward copy would leave "aaaaaf".
  EXPECT_EQ(copyBytes(overlapping + 1, overlapping, 4), overlapping + 1);
  EXPECT_STREQ(overlapping, "aabcdf");
  EXPECT_EQ(toLong(2.9), 2);
  EXPECT_EQ(toLong(-2.9), -2);
  EXPECT_STREQ(findText("a needle here", "needle"), "needle here");
  EXPECT_EQ(findText("a", "b"), nullptr);
}

} // namespace
