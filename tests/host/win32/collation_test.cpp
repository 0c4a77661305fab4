#include "host/win32/collation.h"

#include <gtest/gtest.h>

namespace {

using host::win32::lstrcmpA;
using host::win32::lstrcmpiA;

int sign(int value) { return (value > 0) - (value < 0); }

struct CollationCase {
  const char *left;
  const char *right;
  int expected;       // sign of lstrcmpA
  int expectedIgnore; // sign of lstrcmpiA
};

class Collation : public testing::TestWithParam<CollationCase> {};

TEST_P(Collation, OrdersTextsForPeople) {
  const CollationCase &c = GetParam();
  EXPECT_EQ(sign(lstrcmpA(c.left, c.right)), c.expected) << c.left << " / " << c.right;
  EXPECT_EQ(sign(lstrcmpA(c.right, c.left)), -c.expected) << c.right << " / " << c.left;
  EXPECT_EQ(sign(lstrcmpiA(c.left, c.right)), c.expectedIgnore) << c.left << " / " << c.right;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Collation,
    testing::Values(CollationCase{"abc", "abc", 0, 0}, CollationCase{"", "", 0, 0},
                    CollationCase{"", "a", -1, -1},
                    // Case-insensitive first: b is after A whatever the case.
                    CollationCase{"apple", "Banana", -1, -1}, CollationCase{"B", "a", 1, 1},
                    // Lower case before upper case on ties only.
                    CollationCase{"abc", "ABC", -1, 0}, CollationCase{"aBc", "abC", 1, 0},
                    CollationCase{"Ab", "ab", 1, 0},
                    // Digits before letters, punctuation before digits, prefixes first.
                    CollationCase{"9", "a", -1, -1}, CollationCase{"-", "0", -1, -1},
                    CollationCase{"a", "ab", -1, -1}, CollationCase{"10", "9", -1, -1},
                    CollationCase{"a b", "ab", -1, -1},
                    // Non-ASCII bytes after every ASCII letter, by value.
                    CollationCase{"\xc3\xa9", "z", 1, 1},
                    CollationCase{"\xc3\xa9", "\xc3\xa8", 1, 1}));

} // namespace
