// Bounded fuzzing of the folder-listing wildcard matcher, whose patterns come from extension
// files: it must agree with plain backtracking on every pattern and name.
#include "host/win32/wildcard_match.h"

#include "fuzz_rounds.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string_view>

namespace {

using kivo_fuzz::rounds;

// Decides a match by trying each possibility, slowly but plainly, as the yardstick for the real
// matcher. A star either stands for nothing or swallows one character and stays, a question mark
// takes exactly one character, and letters are compared without regard to case. The reference
// function adds the rule for a trailing ".*", and the test compares its answer with
// matchesWildcard on short random pairs.
bool backtrack(std::string_view pattern, std::string_view name) {
  if (pattern.empty())
    return name.empty();
  if (pattern[0] == '*')
    return backtrack(pattern.substr(1), name) ||
           (!name.empty() && backtrack(pattern, name.substr(1)));
  if (name.empty())
    return false;
  bool same = pattern[0] == '?' || std::tolower(static_cast<unsigned char>(pattern[0])) ==
                                       std::tolower(static_cast<unsigned char>(name[0]));
  return same && backtrack(pattern.substr(1), name.substr(1));
}

bool reference(std::string_view pattern, std::string_view name) {
  // A final ".*" may also match a name without a dot: "ab.*" accepts "ab", because the pattern is
  // tried again as "ab".
  return backtrack(pattern, name) ||
         (pattern.ends_with(".*") && backtrack(pattern.substr(0, pattern.size() - 2), name));
}

TEST(WildcardMatchFuzz, AgreesWithPlainBacktracking) {
  std::mt19937 random(kivo_fuzz::seed(20261212));
  for (int round = 0, count = rounds(100000); round < count; ++round) {
    // The texts are kept short because backtracking over several stars grows steeply with length.
    // The small alphabets make matches likely.
    std::string pattern = kivo_fuzz::randomText(random, "ab*?.A", 8);
    std::string name = kivo_fuzz::randomText(random, "abB.", 10);
    ASSERT_EQ(host::win32::matchesWildcard(pattern, name), reference(pattern, name))
        << pattern << " " << name;
  }
}

} // namespace
