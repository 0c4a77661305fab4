/*
 * Checks which characters a file name or a path may hold, and how a text is split at a separator.
 * Each table row gives an input and the results expected for it.
 */
#include "kivo/foundation/name_checks.h"

#include <gtest/gtest.h>

namespace {

// The colon and both kinds of slash are refused in a file name but allowed in a path; the other
// marks tried here are refused in both. Empty text passes both checks, and so do bytes above 127.
TEST(NameChecksTest, FileAndPathNames) {
  struct Case {
    const char *text;
    bool validFile, validPath;
  };
  const std::vector<Case> cases = {
      {"report.docx", true, true},
      {"", true, true},
      {"a:b", false, true},
      {"c:\\a\\b", false, true},
      {"/home/u/reports", false, true},
      {"a*b", false, false},
      {"what?", false, false},
      {"say \"hi\"", false, false},
      {"<tag>", false, false},
      {"a|b", false, false},
      {"na\xC3\xAFve name", true, true},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(isValidFileName(c.text), c.validFile) << c.text;
    EXPECT_EQ(isValidPathName(c.text), c.validPath) << c.text;
  }
  EXPECT_TRUE(containsAnyOf("abc", "xyzc"));
  EXPECT_FALSE(containsAnyOf("abc", ""));
  EXPECT_FALSE(containsAnyOf("", "abc"));
}

// splitAt returns the part before the separator and leaves the part after it in its argument.
// Without a separator it returns an empty head and keeps the text, so "=value" and "value" give
// the same two results.
TEST(NameChecksTest, SplitAtTheFirstOccurrence) {
  struct Case {
    const char *text;
    char at;
    const char *head, *rest;
  };
  const std::vector<Case> cases = {
      {"key=value", '=', "key", "value"},
      {"a=b=c", '=', "a", "b=c"},
      {"=value", '=', "", "value"},
      {"key=", '=', "key", ""},
      {"no separator", '=', "", "no separator"},
      {"", '=', "", ""},
  };
  for (const Case &c : cases) {
    KivoString text(c.text);
    EXPECT_EQ(splitAt(text, c.at), c.head) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

} // namespace
