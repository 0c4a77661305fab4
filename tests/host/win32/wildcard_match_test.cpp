/*
 * Runs a table of patterns and names through matchesWildcard, which must match the whole name and
 * ignore case.
 */
#include "host/win32/wildcard_match.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(WildcardMatch, MatchesAsTheWindowsFolderSearchDoes) {
  struct Case {
    const char *pattern;
    const char *name;
    bool matches;
  };
  // A final ".*" may match nothing, so "report.*" takes "report" but not "reports". Brackets are
  // plain characters. "*ab" on "aab" needs a second try: the first "a" fits, but the next
  // character does not.
  const std::vector<Case> cases = {
      {"*.doc", "report.doc", true},
      {"*.doc", "REPORT.DOC", true},
      {"*.doc", "report.docx", false},
      {"*.doc", ".doc", true},
      {"*.doc", "doc", false},
      {"?.doc", "a.doc", true},
      {"?.doc", "ab.doc", false},
      {"?.doc", ".doc", false},
      {"a*b*c", "abc", true},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxbyy", false},
      {"*", "", true},
      {"", "", true},
      {"", "x", false},
      {"*.*", "noextension", true},
      {"*.*", "a.b.c", true},
      {"report.*", "report", true},
      {"report.*", "report.txt", true},
      {"report.*", "reports", false},
      {"**a", "bba", true},
      {"a.b", "A.B", true},
      {"[ab]", "a", false},
      {"[ab]", "[AB]", true},
      {"*ab", "aab", true},
  };
  for (const Case &c : cases)
    EXPECT_EQ(host::win32::matchesWildcard(c.pattern, c.name), c.matches)
        << c.pattern << " " << c.name;
}

} // namespace
