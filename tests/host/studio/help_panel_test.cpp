// Which files the studio's help panel takes (pages of the help folder, also in a folder below
// it, never one that a link or ".." leads out to) and how the page is told to show them.
#include "host/studio/help_panel.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace host::studio {
namespace {

namespace fs = std::filesystem;

TEST(HelpPanelTest, TakesOnlyPagesOfTheHelpFolderAndCountsEachAsking) {
  kivo_test::TempDir dir;
  const fs::path help = dir.path() / "home" / "help";
  dir.write("home/help/generate.html", "g");
  dir.write("home/help/guide/first steps.html", "f");
  dir.write("home/kivo.ini", "i");
  dir.write("elsewhere/page.html", "e");
  fs::create_symlink(dir.path() / "elsewhere", help / "out");

  HelpPanel panel(help);
  EXPECT_TRUE(panel.view().is_null()) << "no page before one is asked for";
  struct Case {
    fs::path file;
    const char *page; // null: left to the desktop
  };
  const Case cases[] = {
      {help / "generate.html", "/help/generate.html"},
      {help / "guide" / "first steps.html", "/help/guide/first%20steps.html"},
      {help / ".." / "kivo.ini", nullptr},
      {help / "out" / "page.html", nullptr},
      {dir.path() / "elsewhere" / "page.html", nullptr},
      {help, nullptr},
      {help / "generate.html", "/help/generate.html"},
  };
  std::uint64_t serial = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file.string());
    EXPECT_EQ(panel.show(c.file.string()), c.page != nullptr);
    if (c.page == nullptr)
      continue;
    const nlohmann::json shown = panel.view();
    EXPECT_EQ(shown["page"], c.page);
    EXPECT_EQ(shown["serial"], ++serial) << "the same page asked again opens the panel again";
  }
}

} // namespace
} // namespace host::studio
