// What the studio lets in: its token, its own Host and Origin, and files below its start folder,
// checked on a real folder with a link that leads out of it.
#include "host/studio/access_guard.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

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

  struct Case {
    const char *asked;
    bool reached;
  };
  const Case cases[] = {
      {"reports/a.docx", true},
      {"inside/a.docx", true},   // a link that stays inside
      {"new/Report.docx", true}, // a file still to be saved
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
  std::mt19937 random(65);
  const std::string pieces[] = {"..", ".", "a", "/", "b.docx", "%2e", "\\", "//", "~", "\n"};
  for (int run = 0; run < 2000; ++run) {
    std::string name;
    for (int i = random() % 8; i >= 0; --i)
      name += pieces[random() % std::size(pieces)];
    const auto path = pathBelow(root, name);
    if (path) {
      const std::string text = path->string();
      EXPECT_EQ(text.rfind(realRoot.string(), 0), 0u) << name;
    }
  }
}

} // namespace
} // namespace host::studio
