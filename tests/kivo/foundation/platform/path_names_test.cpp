/*
 * Checks the path helpers, most of them with tables of input and expected text that need no files,
 * since those functions work on the text alone. Both slashes and backslashes count as separators,
 * and drive letters and http: addresses count as absolute. The later tests use real files: full
 * paths are resolved on disk and against the current folder, and a linked file is copied with each
 * kind of failure provoked in turn. A path that cannot be resolved gives the constant
 * kInvalidInputPathname in place of a path.
 */
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/path_names.h"

#include "../shipped_resources.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using kivo_test::TempDir;

namespace {

TEST(PathNames, AbsolutePaths) {
  // A letter and a colon are enough, so "C:x" is absolute whatever follows. "http:" is recognised
  // in either case, but the colon must come right after it: "https:" and "httpx:" do not qualify.
  const struct {
    const char *path;
    bool absolute;
  } cases[] = {
      {"/x", true},      {"\\x", true},        {"C:", true},     {"C:x", true},
      {"x:", true},      {"http://h/a", true}, {"hTtP:x", true}, {"https://h", false},
      {"httpx:", false}, {"", false},          {"x/y", false},   {"./x", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(isAbsolutePath(c.path), c.absolute) << c.path;
}

TEST(PathNames, SeparatorsAndQuotes) {
  // Separators are replaced one for one, so a doubled one stays doubled.
  EXPECT_EQ(normalizePath("a\\b/c\\\\d"), "a/b/c//d");
  KivoString inPlace = "\\srv\\share";
  normalizePathInPlace(inPlace);
  EXPECT_EQ(inPlace, "/srv/share");

  // At most one separator is removed, so "/a//" becomes "/a/". One that stands alone is kept, as
  // the root would otherwise become an empty path.
  const struct {
    const char *path;
    const char *stripped;
  } trailing[] = {{"/a/", "/a"}, {"/a\\", "/a"},  {"/", "/"},
                  {"\\", "\\"},  {"/a//", "/a/"}, {"", ""}};
  for (const auto &c : trailing)
    EXPECT_EQ(stripTrailingSeparator(c.path), c.stripped) << c.path;

  // Quotes are added because of a blank. The last two rows already contain a quote and come back
  // unchanged in spite of their blanks.
  const struct {
    const char *path;
    const char *quoted;
  } quotes[] = {
      {"/a b/c", "\"/a b/c\""}, {"/ab", "/ab"}, {"\"/a b\"", "\"/a b\""}, {"a \"b", "a \"b"}};
  for (const auto &c : quotes) {
    KivoString path = c.path;
    quotePath(path);
    EXPECT_EQ(path, c.quoted) << c.path;
  }
}

TEST(PathNames, RelativePaths) {
  // The shared leading folders are dropped, and each folder left in the base adds one "..". From
  // "/a/b/c" to "/a/x" only "/a" is shared, so b and c give "../../x". Equal paths give an empty
  // text, with or without a separator at the end of the base.
  const struct {
    const char *base;
    const char *target;
    const char *relative;
  } cases[] = {
      {"/a/b", "/a/b/c/d.doc", "c/d.doc"},
      {"/a/b", "\\a\\b\\c\\d.doc", "c/d.doc"},
      {"/a/b", "/a/x/y", "../x/y"},
      {"/a/b/c", "/a/x", "../../x"},
      {"/a/b", "/a/b", ""},
      {"/a/b/", "/a/b", ""},
      // Names compare as the file system does: a different case is a different folder.
      {"/a/b", "/A/b/c", "/A/b/c"},
      {"/a/b", "/a/B/c", "../B/c"},
      // Nothing named in common (only the root, or another drive): the target as given.
      {"/a", "/b\\y", "/b\\y"},
      {"C:\\a", "D:\\a\\y", "D:\\a\\y"},
      {"C:\\a\\b", "C:/a/x/y", "../x/y"},
      // A relative target, or a relative base, gives the target normalised.
      {"/a", "a\\y", "a/y"},
      {"a/b", "/a/b/c", "/a/b/c"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(relativePath(c.base, c.target), c.relative) << c.base << " " << c.target;
}

TEST(PathNames, AbsolutePathsFromABase) {
  // Each leading ".." removes one folder from the base and a leading "." removes none: "/a/b" with
  // "../c" loses b and gives "/a/c". The double slash of a server path survives even when all its
  // names are walked off. Backslashes come back as slashes.
  const struct {
    const char *base;
    const char *path;
    const char *absolute;
  } cases[] = {
      {"/a/b", "../c", "/a/c"},
      {"/a/b", "./c/d", "/a/b/c/d"},
      {"/a/b", "c\\d", "/a/b/c/d"},
      {"/a/b/", "c", "/a/b/c"},
      {"\\\\srv\\share", "x", "//srv/share/x"},
      {"//srv/share", "../x", "//srv/x"},
      {"/a", "../x", "/x"},
      // ".." at the root stays at the root, as on POSIX; a drive is kept.
      {"/a", "../../x", "/x"},
      {"/a/b", "../../../x", "/x"},
      {"/", "../x", "/x"},
      {"/", "x", "/x"},
      {"C:\\a\\b", "..\\c", "C:/a/c"},
      {"C:\\a", "..\\..\\x", "C:/x"},
      {"//srv/share", "../../../x", "//x"},
      // Only leading dots walk; later ones stay as they are.
      {"/a/b", "c/../d/./e", "/a/b/c/../d/./e"},
      // An absolute path comes back normalised whatever the base; a relative base changes nothing.
      {"/a", "\\x\\y", "/x/y"},
      {"relative", "..\\x", "../x"},
      {"/a", "http://h/p", "http://h/p"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(absolutePath(c.base, c.path), c.absolute) << c.base << " " << c.path;
}

TEST(PathNames, FolderAndFileNameParts) {
  // The split is at the last separator of either kind. One at index 0 does not split, so "/x" is
  // all file name with an empty folder. The folder part keeps its own separators: "a\b/c" gives
  // "a\b".
  const struct {
    const char *path;
    const char *directory;
    const char *fileName;
  } cases[] = {
      {"x.doc", "", "x.doc"},  {"/x", "", "/x"},  {"\\x", "", "\\x"}, {"/a/x.doc", "/a", "x.doc"},
      {"a\\b/c", "a\\b", "c"}, {"/a/", "/a", ""}, {"", "", ""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(directoryOf(c.path), c.directory) << c.path;
    EXPECT_EQ(fileNameOf(c.path), c.fileName) << c.path;
  }
}

TEST(PathNames, FullPathsOfRealFiles) {
  TempDir folder;
  // Links in the temporary folder's path are resolved first. Otherwise the texts expected below
  // could differ from the resolved names that the system returns.
  const std::string root = std::filesystem::canonical(folder.path()).string();
  folder.write("sub/file.txt", "x");
  EXPECT_EQ(fullPathOf(KivoString(root + "/sub/../sub/./file.txt")),
            KivoString(root + "/sub/file.txt"));
  // The backslashes are read as separators, and the one at the end does not survive.
  EXPECT_EQ(fullPathOf(KivoString(root + "\\sub\\")), KivoString(root + "/sub"));
  EXPECT_EQ(fullPathOf(KivoString(root + "/missing")), kInvalidInputPathname);
  // A bare drive comes back as given instead of being reported as invalid.
  EXPECT_EQ(fullPathOf("D:"), "D:");
  EXPECT_EQ(canonicalFilePath(KivoString(root + "/sub/./file.txt")),
            KivoString(root + "/sub/file.txt"));
  // The name has no folder part to resolve, so the invalid marker stands where the folder would be
  // and the file name is still appended.
  EXPECT_EQ(canonicalFilePath("bare.txt"),
            KivoString(std::string(kInvalidInputPathname) + "/bare.txt"));

  // Saved so that the move below can be undone; the current folder is shared by the whole process.
  const std::string before = currentDirectory().str();
  ASSERT_EQ(::chdir(root.c_str()), 0);
  EXPECT_EQ(currentDirectory(), KivoString(root));
  // A relative path is resolved from the current folder, which is now root.
  EXPECT_EQ(fullPathOf("sub/file.txt"), KivoString(root + "/sub/file.txt"));
  ASSERT_EQ(::chdir(before.c_str()), 0);
}

using LinkedFileCopy = ShippedResources;

// The third argument of copyLinkedFile decides about an existing destination: 0 refuses it, 1
// overwrites it. Failures give code 62, a line on standard error and a message text. The steps
// build on each other, because files made by one copy are still there for the next.
TEST_F(LinkedFileCopy, CopiesAndReportsEachFailure) {
  TempDir folder;
  const KivoString source(folder.write("source.txt", "new").string());
  // The old content differs from the source's, so reading it back tells a refused copy from one
  // that went through.
  const KivoString existing(folder.write("existing.txt", "old").string());
  const KivoString missing((folder.path() / "missing.txt").string());
  const KivoString fresh((folder.path() / "fresh.txt").string());
  const KivoString noFolder((folder.path() / "no/such/target.txt").string());

  KivoStatus status;
  copyLinkedFile(source, fresh, 0, status);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(kivo_test::readFile(fresh.str()), "new");

  testing::internal::CaptureStderr();
  // fresh exists by now because of the first copy, yet the missing source is what gets reported:
  // the source is checked before the destination.
  copyLinkedFile(missing, fresh, 0, status);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Failed to copy file (source file doesn't exist): " + missing.str() + " to " +
                fresh.str() + "\n");
  EXPECT_EQ(status.getCode(), 62);
  EXPECT_EQ(status.getMessage(), loadString(kMsgCopyFailed, missing, fresh));

  // Cleared so that the 62 expected next cannot be left over from the failure above.
  status = KivoStatus();
  testing::internal::CaptureStderr();
  copyLinkedFile(source, existing, 0, status);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Failed to copy file (destination file already exists): " + source.str() + " to " +
                existing.str() + "\n");
  EXPECT_EQ(status.getCode(), 62);
  EXPECT_EQ(status.getMessage(), loadString(kMsgCopyDestinationExists, source, existing));
  EXPECT_EQ(kivo_test::readFile(existing.str()), "old");

  status = KivoStatus();
  copyLinkedFile(source, existing, 1, status);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(kivo_test::readFile(existing.str()), "new");

  // The copy itself is examined: a destination folder that does not exist fails.
  testing::internal::CaptureStderr();
  // The status is still ok from the overwriting copy, so the failure seen below comes from this
  // call.
  copyLinkedFile(source, noFolder, 0, status);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Failed to copy file: " + source.str() + " to " + noFolder.str() + "\n");
  EXPECT_EQ(status.getCode(), 62);
  // Only the beginning is compared. After the line end the message goes on with text that this
  // test leaves open.
  EXPECT_EQ(
      status.getMessage().str().rfind(loadString(kMsgCopyFailed, source, noFolder).str() + "\n", 0),
      0u);
}

} // namespace
