// What the studio lets in: its token, its own Host and Origin, and files below its start folder,
// checked on a real folder with a link that leads out of it; places opened below the folder by
// both roads (the kernel's and the walk), and used through their descriptors after a folder on
// their way was swapped for a link.
#include "host/studio/access_guard.h"

#include "host/win32/atomic_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sys/stat.h>

namespace host::studio {
namespace {

namespace fs = std::filesystem;

TEST(AccessGuardTest, OnlyTheStudiosOwnHostAndOriginAreLetIn) {
  struct Case {
    const char *host;
    const char *origin;
    bool hostOwn;
    bool originOwn;
  };
  const Case cases[] = {
      {"127.0.0.1:4711", "", true, true},
      {"localhost:4711", "http://localhost:4711", true, true},
      {"127.0.0.1:4711", "http://127.0.0.1:4711", true, true},
      // A name rebound to the loopback, another port, a site of the same name elsewhere.
      {"evil.example:4711", "http://evil.example", false, false},
      {"127.0.0.1:4712", "http://127.0.0.1:4712", false, false},
      {"127.0.0.1", "https://127.0.0.1:4711", false, false},
      {"127.0.0.1:4711.evil.example", "http://127.0.0.1:4711.evil.example", false, false},
      {"", "null", false, false},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(std::string(test.host) + " " + test.origin);
    EXPECT_EQ(hostIsOwn(test.host, 4711), test.hostOwn);
    EXPECT_EQ(originIsOwn(test.origin, 4711), test.originOwn);
  }
}

TEST(AccessGuardTest, TheTokenIsFreshEachTimeAndMustMatchWhole) {
  const std::string token = makeToken();
  EXPECT_EQ(token.size(), 32u);
  EXPECT_NE(makeToken(), token);
  EXPECT_TRUE(tokensMatch(token, token));
  EXPECT_FALSE(tokensMatch(token, token.substr(1)));
  EXPECT_FALSE(tokensMatch(token, ""));
  EXPECT_FALSE(tokensMatch("", ""));
  std::string changed = token;
  changed.back() = changed.back() == 'a' ? 'b' : 'a';
  EXPECT_FALSE(tokensMatch(token, changed));
}

TEST(AccessGuardTest, OnlyFilesBelowTheStartFolderAreReached) {
  kivo_test::TempDir world;
  const fs::path root = world.path() / "start";
  fs::create_directories(root / "reports");
  std::ofstream(root / "reports" / "a.docx") << "x";
  std::ofstream(world.path() / "secret.docx") << "x";
  fs::create_directory_symlink(world.path(), root / "out");
  fs::create_symlink(world.path() / "secret.docx", root / "secret.docx");
  fs::create_directory_symlink(root / "reports", root / "inside");

  // A name too long for any file lies where its folder does; only the folder's links count.
  const std::string tooLong(300, 'x');
  const std::string inReports = "reports/" + tooLong;
  const std::string throughOut = "out/" + tooLong;
  const std::string asFolder = tooLong + "/a.docx";
  struct Case {
    const char *asked;
    bool reached;
  };
  const Case cases[] = {
      {"reports/a.docx", true},
      {"inside/a.docx", true},   // a link that stays inside
      {"new/Report.docx", true}, // a file still to be saved
      {tooLong.c_str(), true},
      {inReports.c_str(), true},
      {throughOut.c_str(), false},
      {asFolder.c_str(), false},
      {"../secret.docx", false},
      {"reports/../../secret.docx", false},
      {"/etc/passwd", false},
      {"out/secret.docx", false}, // a link to a folder outside
      {"secret.docx", false},     // a link to a file outside
      {"", false},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.asked);
    const auto path = pathBelow(root, test.asked);
    EXPECT_EQ(path.has_value(), test.reached);
  }
  EXPECT_EQ(relativeBelow(root, root / "reports" / "a.docx"), "reports/a.docx");
  EXPECT_EQ(relativeBelow(root, root), "");
  EXPECT_EQ(relativeBelow(root, root / "out" / "secret.docx"), std::nullopt);
  EXPECT_EQ(relativeBelow(root, world.path()), std::nullopt);
}

// Names from the page are outside input: random ones never reach past the start folder.
TEST(AccessGuardTest, RandomNamesNeverLeaveTheStartFolder) {
  kivo_test::TempDir world;
  const fs::path root = world.path() / "start";
  fs::create_directories(root / "a");
  const fs::path realRoot = fs::canonical(root);
  fs::create_directory_symlink("..", root / "a" / "up");
  fs::create_directory_symlink(world.path(), root / "b.docx");
  const HeldDescriptor heldRoot = openFolder(root);
  std::mt19937 random(65);
  const std::string pieces[] = {
      "..", ".", "a", "/", "b.docx", "%2e", "\\", "//", "~", "\n", std::string(260, 'l'), "up"};
  for (int run = 0; run < 2000; ++run) {
    std::string name;
    for (int i = random() % 8; i >= 0; --i)
      name += pieces[random() % std::size(pieces)];
    const auto path = pathBelow(root, name);
    if (path) {
      const std::string text = path->string();
      EXPECT_EQ(text.rfind(realRoot.string(), 0), 0u) << name;
    }
    for (const BelowRoad road : {BelowRoad::Kernel, BelowRoad::Walk}) {
      if (const HeldDescriptor held = openBelow(heldRoot.get(), name, road)) {
        EXPECT_EQ(held.currentName().string().rfind(realRoot.string(), 0), 0u) << name;
      }
    }
  }
}

constexpr BelowRoad kRoads[] = {BelowRoad::Kernel, BelowRoad::Walk};

const char *nameOf(BelowRoad road) { return road == BelowRoad::Kernel ? "kernel" : "walk"; }

// The start folder with its links: inside and out, by relative and full names, in chains and
// loops.
struct LinkedWorld {
  kivo_test::TempDir base;
  fs::path root = base.path() / "start";
  fs::path outside = base.path() / "outside";

  LinkedWorld() {
    fs::create_directories(root / "reports" / "deep");
    fs::create_directories(outside);
    std::ofstream(root / "reports" / "a.docx") << "inside";
    std::ofstream(outside / "a.docx") << "outside";
    fs::create_directory_symlink(outside, root / "out");
    fs::create_symlink(outside / "a.docx", root / "secret.docx");
    fs::create_directory_symlink(root / "reports", root / "inside");
    fs::create_directory_symlink("reports", root / "relative");
    fs::create_directory_symlink("../../reports", root / "reports" / "deep" / "up");
    fs::create_directory_symlink("relative", root / "chain");
    fs::create_directory_symlink("../outside", root / "climb");
    fs::create_directory_symlink("../start/reports", root / "climbBack");
    fs::create_symlink("loop", root / "loop");
    fs::create_symlink("reports/a.docx", root / "file.docx");
  }
};

struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const Identity &) const = default;
};

Identity identityOf(const HeldDescriptor &held) {
  struct stat info {};
  EXPECT_EQ(::fstat(held.get(), &info), 0);
  return {info.st_dev, info.st_ino};
}

TEST(AccessGuardTest, BothRoadsOpenWhatLiesBelowTheFolderAndNothingElse) {
  LinkedWorld world;
  const HeldDescriptor root = openFolder(world.root);
  ASSERT_TRUE(root);
  const fs::path realRoot = fs::canonical(world.root);
  struct Case {
    const char *asked;
    const char *reached; // relative to the start folder; null when refused
  };
  const Case cases[] = {
      {".", "."},
      {"reports/a.docx", "reports/a.docx"},
      {"inside/a.docx", "reports/a.docx"},   // a full name that stays inside
      {"relative/a.docx", "reports/a.docx"}, // a relative one
      {"chain/a.docx", "reports/a.docx"},    // a link to a link
      {"reports/deep/up/a.docx", "reports/a.docx"},
      {"file.docx", "reports/a.docx"},
      {"reports/", "reports"},
      {"out/a.docx", nullptr}, // a full name outside
      {"out", nullptr},
      {"secret.docx", nullptr},
      {"climb/a.docx", nullptr}, // ".." out of the folder
      // Back in, but by way of the folder above: refused, as ".." in a name is.
      {"climbBack/a.docx", nullptr},
      {"loop", nullptr},
      {"reports/a.docx/more", nullptr},
      {"missing.docx", nullptr},
      {"../outside/a.docx", nullptr},
      {"reports/../../outside", nullptr},
      {"/etc/passwd", nullptr},
      {"", nullptr},
  };
  for (const Case &test : cases) {
    std::optional<Identity> first;
    for (const BelowRoad road : kRoads) {
      SCOPED_TRACE(std::string(test.asked) + " by the " + nameOf(road));
      const HeldDescriptor held = openBelow(root.get(), test.asked, road);
      ASSERT_EQ(static_cast<bool>(held), test.reached != nullptr);
      if (!held)
        continue;
      EXPECT_EQ(held.currentName(),
                std::string_view(test.reached) == "." ? realRoot : realRoot / test.reached);
      // Both roads reach the same file.
      if (first) {
        EXPECT_EQ(identityOf(held), *first);
      }
      first = identityOf(held);
    }
  }
}

// The seam between the check and the use: once a place is held, the test swaps a folder on its
// way for a link out of the start folder, as a local user who can write there might. Reading and
// saving go through the descriptor, so they still reach the folder that was checked; a name
// used again afterwards would have reached the place outside.
TEST(AccessGuardTest, APlaceHeldBeforeItsFolderIsSwappedForALinkIsStillTheOneUsed) {
  for (const BelowRoad road : kRoads) {
    SCOPED_TRACE(nameOf(road));
    LinkedWorld world;
    const auto swap = [&] {
      fs::rename(world.root / "reports", world.root / "checked");
      fs::create_directory_symlink(world.outside, world.root / "reports");
    };

    const auto file = fileBelow(world.root, "reports/a.docx", road);
    ASSERT_TRUE(file);
    swap();
    EXPECT_EQ(host::win32::readWholeFile(file->through), "inside");
    EXPECT_EQ(file->path, fs::canonical(world.root) / "reports" / "a.docx") << "as checked";
    EXPECT_FALSE(fileBelow(world.root, "reports/a.docx", road)) << "asked again, it is outside";

    fs::remove(world.root / "reports");
    fs::rename(world.root / "checked", world.root / "reports");
    const auto save = saveBelow(world.root, "reports/new.docx", road);
    ASSERT_TRUE(save);
    swap();
    ASSERT_TRUE(host::win32::replaceFile(save->through, "saved"));
    EXPECT_FALSE(fs::exists(world.outside / "new.docx"));
    EXPECT_EQ(kivo_test::readFile(world.root / "checked" / "new.docx"), "saved");
    EXPECT_FALSE(saveBelow(world.root, "reports/new.docx", road));
  }
}

TEST(AccessGuardTest, APlaceToSaveIsAFileNameInAFolderBelow) {
  LinkedWorld world;
  const fs::path realRoot = fs::canonical(world.root);
  struct Case {
    const char *asked;
    const char *saved; // relative to the start folder; null when refused
  };
  const Case cases[] = {
      {"new.docx", "new.docx"},
      {"reports/a.docx", "reports/a.docx"},
      {"inside/new.docx", "reports/new.docx"},
      {"file.docx", "reports/a.docx"}, // a link to a file below saves that file
      {"out/new.docx", nullptr},
      {"secret.docx", nullptr}, // a link to a file outside
      {"missing/new.docx", nullptr},
      {"reports/", nullptr},
      {".", nullptr},
      {"reports/..", nullptr},
  };
  for (const Case &test : cases)
    for (const BelowRoad road : kRoads) {
      SCOPED_TRACE(std::string(test.asked) + " by the " + nameOf(road));
      const auto place = saveBelow(world.root, test.asked, road);
      ASSERT_EQ(place.has_value(), test.saved != nullptr);
      if (place) {
        EXPECT_EQ(place->path, realRoot / test.saved);
      }
    }
}

} // namespace
} // namespace host::studio
