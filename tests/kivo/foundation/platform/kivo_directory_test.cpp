/*
 * Checks that KivoDirectory lists a folder in name order through repeated nextName calls, with an
 * empty name marking the end, and that contains answers without disturbing that position. Each
 * object holds one listing position, so a second full listing needs a second object. The folders
 * are real temporary ones, and one test changes the process's current folder to show that listing
 * does not depend on it. The last test covers the stat helpers, which fill, query and free a
 * record kept in a holder.
 */
#include "kivo/foundation/platform/file_status.h"
#include "kivo/foundation/platform/kivo_directory.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using kivo_test::TempDir;

namespace {

// Reads on from the directory's current position until the empty name, so the object is used up
// afterwards.
std::vector<std::string> allNames(KivoDirectory &directory, const KivoString &suffix) {
  std::vector<std::string> names;
  for (KivoString name = directory.nextName(suffix); !name.isEmpty();
       name = directory.nextName(suffix))
    names.push_back(name.str());
  return names;
}

TEST(KivoDirectory, ListsEveryEntrySortedByName) {
  TempDir folder;
  for (const char *name : {"b.txt", "A.EXT", ".ext", "c.ext", "notext"})
    folder.write(name, "");
  std::filesystem::create_directory(folder.path() / "sub.ext");

  KivoDirectory directory(KivoString(folder.path().string()));
  ASSERT_TRUE(directory.isOpen());
  // The order follows character codes: the dot comes first, then capitals, then small letters, so
  // "A.EXT" stands before "b.txt".
  EXPECT_EQ(allNames(directory, ""), (std::vector<std::string>{".", "..", ".ext", "A.EXT", "b.txt",
                                                               "c.ext", "notext", "sub.ext"}));
  // A name no longer than the suffix does not qualify; the ending ignores case.
  KivoDirectory filtered(KivoString(folder.path().string()));
  // "notext" is left out because it ends in "text" without the dot. "sub.ext" is kept: the filter
  // looks at the name and not at the kind of entry.
  EXPECT_EQ(allNames(filtered, ".ext"), (std::vector<std::string>{"A.EXT", "c.ext", "sub.ext"}));
}

TEST(KivoDirectory, ContainsKeepsTheListingPosition) {
  TempDir folder;
  // The capital D sorts "Domain.Ext" ahead of "a", which is why it is the third name read.
  for (const char *name : {"a", "b", "c", "Domain.Ext"})
    folder.write(name, "");
  KivoDirectory directory(KivoString(folder.path().string()));
  EXPECT_EQ(directory.nextName(), ".");
  EXPECT_EQ(directory.nextName(), "..");
  EXPECT_EQ(directory.nextName(), "Domain.Ext");
  // Matching ignores case here, although the sorting does not.
  EXPECT_TRUE(directory.contains("DOMAIN.EXT"));
  EXPECT_EQ(directory.nextName(), "a");
  EXPECT_FALSE(directory.contains("missing"));
  EXPECT_EQ(directory.nextName(), "b");
  EXPECT_TRUE(directory.contains("c"));
  EXPECT_EQ(directory.nextName(), "c");
  EXPECT_EQ(directory.nextName(), "");
  // At the end of the listing contains still finds an entry, and the listing does not start over.
  EXPECT_TRUE(directory.contains("a"));
  EXPECT_EQ(directory.nextName(), "");
}

TEST(KivoDirectory, MissingEmptyAndFilePaths) {
  TempDir folder;
  KivoDirectory missing(KivoString((folder.path() / "missing").string()));
  EXPECT_FALSE(missing.isOpen());
  EXPECT_EQ(missing.nextName(), "");
  // Even "." is absent from a folder that could not be opened, while an existing empty folder
  // lists both dot entries.
  EXPECT_FALSE(missing.contains("."));

  KivoDirectory empty(KivoString(folder.path().string()));
  EXPECT_EQ(allNames(empty, ""), (std::vector<std::string>{".", ".."}));

  // A file opens but lists nothing.
  KivoDirectory file(KivoString(folder.write("plain.txt", "x").string()));
  EXPECT_TRUE(file.isOpen());
  EXPECT_EQ(file.nextName(), "");
}

TEST(KivoDirectory, ReadingNeverChangesTheCurrentFolder) {
  TempDir listed, elsewhere;
  listed.write("one", "");
  listed.write("two", "");
  // The current folder belongs to the whole process, so it is saved here and put back at the end
  // for the tests that follow.
  const std::string before = std::filesystem::current_path().string();
  KivoDirectory directory(KivoString(listed.path().string()));
  ASSERT_EQ(::chdir(elsewhere.path().c_str()), 0);
  EXPECT_EQ(directory.nextName(), ".");
  EXPECT_EQ(std::filesystem::current_path(), elsewhere.path());
  // Asked after the move to the other folder, so a lookup relative to the current folder would
  // miss "two".
  EXPECT_TRUE(directory.contains("TWO"));
  EXPECT_EQ(std::filesystem::current_path(), elsewhere.path());
  ASSERT_EQ(::chdir(before.c_str()), 0);
}

TEST(KivoDirectory, BackslashesReadAsSeparators) {
  TempDir folder;
  folder.write("sub/inner.ext", "");
  std::string path = (folder.path() / "sub").string();
  // Every separator is turned, the leading one included, so the folder opens only if backslashes
  // are understood throughout.
  std::replace(path.begin(), path.end(), '/', '\\');
  KivoDirectory directory{KivoString(path)};
  EXPECT_EQ(directory.nextName(".ext"), "inner.ext");
}

TEST(FileStatus, ModesOfFoldersFilesAndMissingPaths) {
  TempDir folder;
  const KivoString file(folder.write("f", "x").string());
  KivoStatHolder holder;
  // A holder that has not been filled yet must answer false.
  EXPECT_FALSE(isDirectoryMode(holder));
  EXPECT_EQ(statPath(KivoString(folder.path().string()), holder), 0);
  EXPECT_TRUE(isDirectoryMode(holder));
  EXPECT_FALSE(isRegularFileMode(holder));
  EXPECT_EQ(statPath(file, holder), 0);
  EXPECT_TRUE(isRegularFileMode(holder));
  EXPECT_NE(statPath(KivoString((folder.path() / "missing").string()), holder), 0);
  freeStatRecord(holder);
  // Freeing leaves the holder usable, with mode 0 as for an empty one.
  EXPECT_EQ(statMode(holder), 0u);
}

} // namespace
