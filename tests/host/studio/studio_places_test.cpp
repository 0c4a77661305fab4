// The two places the page's choosers reach: below the studio's start folder (named relative to
// it) and in the person's own Kivo folder (named by full path), with no way out of either by
// "..", by a full path elsewhere or by a link.
#include "host/studio/studio_places.h"

#include "host/com/bstr.h"
#include "host/win32/utf8_text.h"
#include "host/word/automation/word_engine.h"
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

// The studio's road for File > Open and Save As: the place the page names is held, then the word
// processor reads or writes through it. Between the two (the seam) the folder on the way is
// swapped for a link out of the start folder, as a local user who can write there might.
TEST(StudioPlacesTest, TheWordProcessorReadsAndWritesThePlaceThatWasChecked) {
  using host::com::utf16FromUtf8;
  World world;
  auto engine = std::make_shared<host::word::automation::WordEngine>();
  const auto write = [&](const fs::path &file, std::u16string_view text) {
    auto document = engine->addDocument(std::nullopt);
    document->model().insertText(0, text);
    engine->saveAs(*document, utf16FromUtf8(file.string()), 0);
    engine->closeDocument(*document, 0);
  };
  const fs::path elsewhere = world.base.path() / "elsewhere";
  fs::create_directories(elsewhere);
  write(world.start / "reports" / "plan.docx", u"checked");
  write(elsewhere / "plan.docx", u"elsewhere");
  const fs::path realStart = fs::canonical(world.start);
  const auto swap = [&] {
    fs::rename(world.start / "reports", world.start / "checked");
    fs::create_directory_symlink(elsewhere, world.start / "reports");
  };
  const auto unswap = [&] {
    fs::remove(world.start / "reports");
    fs::rename(world.start / "checked", world.start / "reports");
  };
  const StudioPlaces places(world.start, world.own);
  std::string why;

  const auto file = places.fileToRead("reports/plan.docx", why);
  ASSERT_TRUE(file) << why;
  swap();
  const auto opened =
      engine->openDocument(utf16FromUtf8(file->path.string()), false, file->through);
  const auto &model = opened->model();
  EXPECT_EQ(model.rawText({0, model.length()}), u"checked\r");
  EXPECT_EQ(model.fullName, (realStart / "reports" / "plan.docx").string());
  unswap();

  const auto target = places.placeToSave("reports/copy.docx", why);
  ASSERT_TRUE(target) << why;
  swap();
  engine->saveAs(*opened, utf16FromUtf8(target->path.string()), 0, target->through);
  EXPECT_TRUE(fs::exists(world.start / "checked" / "copy.docx"));
  EXPECT_FALSE(fs::exists(elsewhere / "copy.docx"));
  EXPECT_EQ(opened->model().fullName, (realStart / "reports" / "copy.docx").string());
  // Asked again now, the place is outside: refused.
  EXPECT_FALSE(places.placeToSave("reports/copy.docx", why));
  EXPECT_EQ(why, StudioPlaces::kRefusal);
}

TEST(StudioPlacesTest, APlaceThatCannotBeUsedIsRefusedSayingWhy) {
  World world;
  fs::create_directories(world.start / "caf\xE9");
  std::ofstream(world.start / "caf\xE9" / "plan.docx") << "x";
  fs::create_directory_symlink("caf\xE9", world.start / "latin");
  const std::string latin = (fs::canonical(world.start) / "caf\xE9").string();
  const StudioPlaces places(world.start, world.own);
  struct Case {
    const char *asked;
    bool save;
    std::string why;
  };
  const Case cases[] = {
      {"latin/plan.docx", false, StudioPlaces::notUtf8(latin + "/plan.docx")},
      {"latin/new.docx", true, StudioPlaces::notUtf8(latin + "/new.docx")},
      {"reports/none.docx", false, "There is no file reports/none.docx."},
      {"reports", false, "There is no file reports."},
      {"none/new.docx", true, "There is no folder to save none/new.docx in."},
      {"../secret.docx", false, StudioPlaces::kRefusal},
      {"../secret.docx", true, StudioPlaces::kRefusal},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.asked);
    std::string why;
    EXPECT_FALSE(test.save ? places.placeToSave(test.asked, why)
                           : places.fileToRead(test.asked, why));
    EXPECT_EQ(why, test.why);
    EXPECT_TRUE(host::win32::isUtf8(why));
  }
  EXPECT_EQ(StudioPlaces::notUtf8(latin),
            "The name " + fs::canonical(world.start).string() +
                "/caf\uFFFD is not UTF-8: names reach the word processor as UTF-16, which cannot "
                "hold it. Rename it in UTF-8 to use it.");
}

} // namespace
} // namespace host::studio
