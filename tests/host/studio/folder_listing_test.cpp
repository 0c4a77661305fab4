// What the page's choosers see of a folder: its folders and the files the dialog's filter lets
// through, on a real folder with links that stay inside and lead outside, and nothing above the
// start folder however the name is written.
#include "host/studio/folder_listing.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace host::studio {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(FolderListingTest, AFilterMatchesAsADialogsPatternsDo) {
  struct Case {
    const char *name;
    const char *patterns;
    bool matches;
  };
  const Case cases[] = {
      {"Plan.docx", "*.docx", true},
      {"PLAN.DOCX", "*.docx", true}, // letters in either case
      {"plan.doc", "*.docx", false},
      {"plan.docx.txt", "*.docx", false},
      {"plan.doc", "*.docx;*.doc", true},
      {"plan.doc", "*.docx; *.doc ", true},
      {"README", "*.*", true}, // all files, also without a dot
      {"README", "*.", false},
      {"notes.txt", "", true}, // no filter: everything
      {"notes.txt", ";", true},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"a.tar.gz", "*.gz", true},
      {"aaa", "*a*a*a*", true},
      {"aa", "*a*a*a*", false},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(std::string(test.name) + " / " + test.patterns);
    EXPECT_EQ(matchesFilter(test.name, test.patterns), test.matches);
  }
}

class FolderListingFolder : public testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(root() / "reports" / "old");
    fs::create_directories(root() / ".hidden");
    fs::create_directories(world_.path() / "outside");
    for (const char *name : {"Zeta.docx", "alpha.docx", "notes.txt", ".secret.docx",
                             "reports/a.docx", "reports/b.txt"})
      std::ofstream(root() / name) << "x";
    std::ofstream(world_.path() / "outside" / "secret.docx") << "x";
    fs::create_directory_symlink(world_.path() / "outside", root() / "out");
    fs::create_symlink(world_.path() / "outside" / "secret.docx", root() / "leak.docx");
    fs::create_directory_symlink(root() / "reports", root() / "inside");
    fs::create_symlink(root() / "gone", root() / "broken.docx");
  }
  fs::path root() const { return world_.path() / "start"; }

  kivo_test::TempDir world_;
};

TEST_F(FolderListingFolder, ListsFoldersAndFilteredFilesButNoLinkOutside) {
  const auto top = folderListing(root(), "", "*.docx", true);
  ASSERT_TRUE(top);
  EXPECT_EQ(*top, (json{{"folder", ""},
                        {"parent", nullptr},
                        {"folders", {"inside", "reports"}},
                        {"files", {"alpha.docx", "Zeta.docx"}},
                        {"unopenable", json::array()}}));

  const auto reports = folderListing(root(), "reports/", "*.*", true);
  ASSERT_TRUE(reports);
  EXPECT_EQ(*reports, (json{{"folder", "reports"},
                            {"parent", ""},
                            {"folders", {"old"}},
                            {"files", {"a.docx", "b.txt"}},
                            {"unopenable", json::array()}}));

  // Through a link that stays inside, named as the person went.
  const auto inside = folderListing(root(), "inside/old", "*.*", true);
  ASSERT_TRUE(inside);
  EXPECT_EQ((*inside)["folder"], "inside/old");
  EXPECT_EQ((*inside)["parent"], "inside");

  // A folder chooser lists no files.
  EXPECT_EQ((*folderListing(root(), ".", "*.*", false))["files"], json::array());
}

// A name that is not UTF-8 (Latin-1 from a zip made elsewhere) is shown, marked and said why,
// never among the names the page may open; the listing is valid UTF-8 throughout.
TEST_F(FolderListingFolder, NamesThatAreNotUtf8AreShownButNotOpenable) {
  for (const char *name : {"caf\xE9.docx", "caf\xE9.txt", "ok\xC3.docx", "fine\xC3\xA9.docx"})
    std::ofstream(root() / "reports" / name) << "x";
  fs::create_directory(root() / "reports" / "r\xE9sum\xE9s");
  const auto listing = folderListing(root(), "reports", "*.docx", true);
  ASSERT_TRUE(listing);
  EXPECT_EQ((*listing)["folders"], json({"old"}));
  EXPECT_EQ((*listing)["files"], json({"a.docx", "fine\xC3\xA9.docx"}));
  EXPECT_EQ((*listing)["unopenable"],
            json({{{"name", "r\uFFFDsum\uFFFDs"}, {"folder", true}, {"why", kNameNotUtf8}},
                  {{"name", "caf\uFFFD.docx"}, {"folder", false}, {"why", kNameNotUtf8}},
                  {{"name", "ok\uFFFD.docx"}, {"folder", false}, {"why", kNameNotUtf8}}}));
  EXPECT_NO_THROW((void)listing->dump());
}

TEST_F(FolderListingFolder, NothingAboveOrBesideTheStartFolderIsListed) {
  for (const char *asked : {"..", "../", "reports/../..", "out", "out/", "/", "/etc", "alpha.docx",
                            "missing", "leak.docx", "broken.docx"}) {
    SCOPED_TRACE(asked);
    EXPECT_FALSE(folderListing(root(), asked, "*.*", true));
  }
}

// Names and patterns from the page are outside input: random ones never list a place outside.
TEST_F(FolderListingFolder, RandomNamesAndPatternsNeverListOutside) {
  std::mt19937 random(66);
  const std::string pieces[] = {"..", ".", "reports", "/",   "out", "inside", "\\", "//",
                                "*",  "?", ";",       "old", "%2e", "\n",     "a"};
  for (int run = 0; run < 1500; ++run) {
    std::string name;
    std::string patterns;
    for (int i = random() % 6; i >= 0; --i)
      name += pieces[random() % std::size(pieces)];
    for (int i = random() % 4; i >= 0; --i)
      patterns += pieces[random() % std::size(pieces)];
    const auto listing = folderListing(root(), name, patterns, true);
    if (!listing)
      continue;
    const std::string folder = (*listing)["folder"];
    EXPECT_EQ(folder.find(".."), std::string::npos) << name;
    for (const auto &entry : (*listing)["folders"])
      EXPECT_NE(entry, "out") << name;
    for (const auto &entry : (*listing)["files"])
      EXPECT_TRUE(entry != "leak.docx" && entry != "secret.docx") << name;
  }
}

} // namespace
} // namespace host::studio
