/*
 * Fills a temporary folder with files and checks which entries a path with or without wildcards
 * lists, and in which order. The fixture's list() shortens the results to names relative to that
 * folder, so the expected lists do not depend on where it lies.
 */
#include "kivo/domain/ext/folder_listing.h"

#include "kivo/foundation/shipped_resources.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FolderListing : public ShippedResources {
protected:
  void SetUp() override {
    ShippedResources::SetUp();
    for (const char *name : {"a.doc", "B.DOC", "c.docx", ".hidden.doc", "with space.doc",
                             "$(touch pwned).doc", "notes.txt", "sub/inner.doc"})
      folder.write(name, "x");
    root = folder.path().string();
  }

  // Strips the root and its slash, so "sub/inner.doc" keeps its subfolder. An entry outside the
  // root stays whole and makes the comparison fail visibly.
  std::vector<std::string> list(const std::string &path, KivoStatus &status) {
    std::vector<KivoString> entries;
    listFolderEntries(status, KivoString(path), entries);
    std::vector<std::string> names;
    for (const KivoString &entry : entries)
      names.push_back(entry.str().starts_with(root + "/") ? entry.str().substr(root.size() + 1)
                                                          : entry.str());
    return names;
  }

  kivo_test::TempDir folder;
  std::string root;
};

TEST_F(FolderListing, ListsWhatABareListingOfThePathShows) {
  struct Case {
    std::string path;
    std::vector<std::string> names;
  };
  // The expected order is by byte value: "$" comes before "B", and "B" before the lower-case
  // names. Patterns ignore case, c.docx does not match "*.doc", and the hidden file appears in no
  // list. A folder named by the path is listed by its contents, a file as itself.
  const std::vector<Case> cases = {
      {"/*.doc", {"$(touch pwned).doc", "B.DOC", "a.doc", "with space.doc"}},
      {"\\*.doc", {"$(touch pwned).doc", "B.DOC", "a.doc", "with space.doc"}},
      {"/?.doc", {"B.DOC", "a.doc"}},
      {"",
       {"$(touch pwned).doc", "B.DOC", "a.doc", "c.docx", "notes.txt", "sub", "with space.doc"}},
      {"/sub", {"sub/inner.doc"}},
      {"/sub/", {"sub/inner.doc"}},
      {"/notes.txt", {"notes.txt"}},
      {"/*.none", {}},
  };
  for (const Case &c : cases) {
    KivoStatus status(62, "earlier");
    EXPECT_EQ(list(root + c.path, status), c.names) << c.path;
    EXPECT_TRUE(status.isOk()) << c.path;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "pwned"));
}

TEST_F(FolderListing, APathThatNamesNothingFails) {
  // In contrast to a pattern without matches, these paths fail: the folder is missing, or a plain
  // file stands where a folder is needed. The message gives the path with its pattern.
  for (const std::string tail : {"/missing", "/missing/*.doc", "/notes.txt/*.doc"}) {
    KivoStatus status;
    EXPECT_TRUE(list(root + tail, status).empty()) << tail;
    EXPECT_EQ(status.getCode(), 63) << tail;
    EXPECT_EQ(status.getMessage(), "The file " + root + tail + " cannot be opened.");
  }
}

} // namespace
