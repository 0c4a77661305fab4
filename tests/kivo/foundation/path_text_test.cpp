/*
 * Checks the functions that rewrite separators in a path and the one that moves a path to another
 * folder. The rewrites change their argument in place and share one table through a function
 * pointer, while rebasePath returns a new text.
 */
#include "kivo/foundation/path_text.h"

#include <gtest/gtest.h>

namespace {

// Doubled separators are replaced pair by pair in a single pass from the left, and the result is
// not looked at again. Three backslashes therefore become two, and four also become two. The slash
// version works the same way and does not spare a leading pair: "//srv" becomes "/srv".
TEST(PathText, SeparatorRewrites) {
  using Rewrite = void (*)(KivoString &);
  const struct {
    Rewrite rewrite;
    const char *name;
    const char *path;
    const char *expected;
  } cases[] = {
      {removeBackslashes, "remove", "c:\\\\a\\\\b", "c:\\a\\b"},
      {removeBackslashes, "remove", "c:\\a", "c:\\a"},
      {removeBackslashes, "remove", "a\\\\\\b", "a\\\\b"},
      {removeBackslashes, "remove", "a\\\\\\\\b", "a\\\\b"},
      {doubleBackslashes, "double", "c:\\a", "c:\\\\a"},
      {doubleBackslashes, "double", "\\\\", "\\\\\\\\"},
      {collapseDoubleSlashes, "collapse", "a///b", "a//b"},
      {collapseDoubleSlashes, "collapse", "//srv//x", "/srv/x"},
      {backslashesToSlashes, "slashes", "c:\\a\\b", "c:/a/b"},
  };
  for (const auto &c : cases) {
    KivoString path = c.path;
    c.rewrite(path);
    EXPECT_EQ(path, c.expected) << c.name << " " << c.path;
  }
}

// The last name of the new folder is sought in the old path without regard to letter case, and
// what follows its first occurrence is appended to the new folder. "/x/reports/reports/a.gif" thus
// keeps its second "reports". Backslashes come out as slashes, the case of the moved part is kept,
// and a path without that name is returned unchanged.
TEST(PathText, RebasePathMovesThePartAfterTheFolderName) {
  const struct {
    const char *path;
    const char *folder;
    const char *rebased;
  } cases[] = {
      {"/old/reports/img/a.gif", "/new/reports", "/new/reports/img/a.gif"},
      {"d:\\old\\Reports\\Img\\a.gif", "c:\\new\\reports", "c:/new/reports/Img/a.gif"},
      {"/x/reports/reports/a.gif", "/new/reports", "/new/reports/reports/a.gif"},
      {"/old/other/a.gif", "/new/reports", "/old/other/a.gif"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(rebasePath(c.path, c.folder), c.rebased) << c.path << " onto " << c.folder;
}

} // namespace
