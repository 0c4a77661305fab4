// The two places the page's choosers reach: below the studio's start folder (named relative to
// it) and in the person's own Kivo folder (named by full path), with no way out of either by
// "..", by a full path elsewhere or by a link.
#include "host/studio/studio_places.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace host::studio {
namespace {

namespace fs = std::filesystem;

struct World {
  kivo_test::TempDir base;
  fs::path start = base.path() / "start";
  fs::path own = base.path() / "user";
  std::string ownName;

  World() {
    fs::create_directories(start / "reports");
    fs::create_directories(own / "temp");
    std::ofstream(own / "temp" / "folder.docx") << "x";
    std::ofstream(base.path() / "secret.docx") << "x";
    fs::create_directory_symlink(base.path(), own / "out");
    ownName = fs::canonical(own).generic_string();
  }
};

TEST(StudioPlacesTest, NamesReachTheStartFolderAndTheOwnFolderOnly) {
  World world;
  const StudioPlaces places(world.start, world.own);
  struct Case {
    std::string asked;
    bool reached;
  };
  const Case cases[] = {
      {"reports", true},
      {world.ownName, true},
      {world.ownName + "/temp/folder.docx", true},
      {world.ownName + "/temp/new.docx", true}, // a file still to be saved
      {world.ownName + "/../secret.docx", false},
      {world.ownName + "/out/secret.docx", false}, // a link to a folder outside
      {world.ownName + "x/temp", false},           // a sibling that shares the name's start
      {fs::canonical(world.start).generic_string() + "/reports", false},
      {"/etc/passwd", false},
      {"../user/temp", false},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.asked);
    EXPECT_EQ(places.resolve(test.asked).has_value(), test.reached);
  }
  // Without an own folder a full name reaches nothing.
  EXPECT_FALSE(StudioPlaces(world.start, {}).resolve(world.ownName + "/temp").has_value());
  EXPECT_EQ(StudioPlaces(world.start, {}).ownFolderName(), "");

  EXPECT_EQ(places.nameOf(world.start / "reports"), "reports");
  EXPECT_EQ(places.nameOf(world.own / "temp" / "folder.docx"), world.ownName + "/temp/folder.docx");
  EXPECT_EQ(places.nameOf(world.base.path()), std::nullopt);
}

TEST(StudioPlacesTest, TheOwnFolderIsListedUnderItsFullName) {
  World world;
  const StudioPlaces places(world.start, world.own);
  const auto top = places.listing(world.ownName, "*.docx", true);
  ASSERT_TRUE(top);
  EXPECT_EQ((*top)["folder"], world.ownName);
  EXPECT_TRUE((*top)["parent"].is_null());
  EXPECT_EQ((*top)["root"], world.ownName);
  // The link that leads out is not listed.
  EXPECT_EQ((*top)["folders"], nlohmann::json({"temp"}));

  const auto temp = places.listing(world.ownName + "/temp", "*.docx", true);
  ASSERT_TRUE(temp);
  EXPECT_EQ((*temp)["folder"], world.ownName + "/temp");
  EXPECT_EQ((*temp)["parent"], world.ownName);
  EXPECT_EQ((*temp)["files"], nlohmann::json({"folder.docx"}));

  const auto start = places.listing("", "*.docx", true);
  ASSERT_TRUE(start);
  EXPECT_EQ((*start)["root"], "");
  EXPECT_EQ((*start)["folders"], nlohmann::json({"reports"}));
  EXPECT_FALSE(places.listing(world.ownName + "/..", "*.*", true));
  EXPECT_FALSE(places.listing(world.ownName + "/out", "*.*", true));
}

// Names from the page are outside input: random ones never reach past either place.
TEST(StudioPlacesTest, RandomNamesNeverLeaveThePlaces) {
  World world;
  const StudioPlaces places(world.start, world.own);
  const std::string realStart = fs::canonical(world.start).string();
  std::mt19937 random(66);
  const std::string pieces[] = {"..", ".", "temp", "/", "out", world.ownName, "x", "//", "\\"};
  for (int run = 0; run < 2000; ++run) {
    std::string name;
    for (int i = random() % 8; i >= 0; --i)
      name += pieces[random() % std::size(pieces)];
    if (const auto path = places.resolve(name)) {
      const std::string text = path->string();
      const bool inStart = text.rfind(realStart, 0) == 0;
      const bool inOwn = text == world.ownName || text.rfind(world.ownName + "/", 0) == 0;
      EXPECT_TRUE(inStart || inOwn) << name << " -> " << text;
    }
  }
}

} // namespace
} // namespace host::studio
