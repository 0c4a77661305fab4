// Mutated menu, toolbar and accelerator sections of the resource library, and mutated PNG
// headers: each is refused with its line or reason, or loads into something whole (a menu that
// can be walked and destroyed). Raise KIVO_FUZZ_ROUNDS to run longer.
#include "host/ui/accelerators.h"
#include "host/ui/images.h"
#include "host/ui/menu.h"
#include "host/ui/toolbar.h"
#include "host/win32/string_resources.h"

#include "fuzz/fuzz_rounds.h"
#include "fuzz/random_text.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace host::ui;

// Damages resource text and PNG headers and checks that each loader either succeeds or explains
// itself. A mutated text is first parsed into a library, which is then made the current resource
// handle, and the menu, toolbar and accelerator table are loaded from it one after another. A
// loader that fails must name its section and a line, but only if the section survived the
// mutation. The PNG test needs no library: it overwrites bytes, sometimes cuts the header short,
// and checks the size or the reason.
const std::string seedSections = "[menu 1]\n"
                                 "popup\t&Edit\n"
                                 "item\t4001\t&Insert\n"
                                 "item\t4002\t&Delete\tGRAYED | CHECKED\n"
                                 "separator\n"
                                 "popup\t&Move\n"
                                 "item\t4003\tUp\n"
                                 "end\n"
                                 "end\n"
                                 "[toolbar 1]\n"
                                 "size\t16\t15\n"
                                 "button\t4001\n"
                                 "separator\n"
                                 "[accelerators 1]\n"
                                 "Ctrl+Shift+S\t4010\n"
                                 "F5\t4012\n";

// Counts an item once and adds what its submenu holds, so the unchanged seed menu gives 6: the
// Edit popup, its four entries and the one item inside Move.
int countItems(HMENU menu) {
  int items = 0;
  for (int i = 0; i < GetMenuItemCount(menu); ++i)
    items += 1 + (GetSubMenu(menu, i) ? countItems(GetSubMenu(menu, i)) : 0);
  return items;
}

TEST(UiResourcesFuzz, MutatedSectionsAreRefusedWithALineOrLoadWhole) {
  const std::string pieces[] = {"\t",     "\n",     "popup\tX\n", "end\n", "item\t",  "|",
                                "GRAYED", "0x",     "65536",      "0",     "Ctrl+",   "+",
                                "F13",    "button", "size\t",     "\\",    "\xc3\xa9", "separator"};
  std::mt19937 random(kivo_fuzz::seed(20261213));
  for (int round = kivo_fuzz::rounds(3000); round > 0; --round) {
    std::string error;
    auto library = host::win32::ResourceLibrary::parse(
        kivo_fuzz::mutateWithPieces(random, seedSections, pieces, 3), error);
    // A text refused as a whole has no sections to load, so the round ends here.
    if (!library)
      continue;
    host::win32::SetResourceHandle(library.get());
    if (HMENU menu = LoadMenu(library.get(), 1)) {
      // Counting visits each submenu, so the whole tree is walked before it is destroyed.
      EXPECT_GE(countItems(menu), 0);
      EXPECT_TRUE(DestroyMenu(menu));
    } else if (library->section("menu 1")) {
      // The menu error is looked at only when the section exists; a mutation may have removed or
      // renamed its heading, and then no line could be named.
      EXPECT_TRUE(LastMenuError().starts_with("[menu 1] line ")) << LastMenuError();
    }
    if (!loadToolbarLayout(library.get(), 1, error) && library->section("toolbar 1")) {
      EXPECT_TRUE(error.starts_with("[toolbar 1] line ")) << error;
    }
    if (HACCEL table = LoadAccelerators(library.get(), 1)) {
      DestroyAcceleratorTable(table);
    } else if (library->section("accelerators 1")) {
      EXPECT_TRUE(LastAcceleratorError().starts_with("[accelerators 1] line "))
          << LastAcceleratorError();
    }
    // The library is freed at the end of the round, so the global handle must be cleared first or
    // it would point at freed memory.
    host::win32::SetResourceHandle(nullptr);
  }
  ResetMenus();
}

TEST(UiResourcesFuzz, MutatedPngHeadersGiveASizeInRangeOrAReason) {
  // The header contains zero bytes, so its length of 29 is passed explicitly; without it the
  // string would stop at the first zero.
  const std::string seed("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x30\0\0\0\x10\x08\x02\0\0\0", 29);
  std::mt19937 random(kivo_fuzz::seed(7));
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = kivo_fuzz::rounds(20000); round > 0; --round) {
    std::string bytes = seed;
    // One to three bytes are overwritten: round 8 gives 3. The same position can be hit twice, and
    // the new byte can equal the old.
    for (int flips = 1 + round % 3; flips > 0; --flips)
      bytes[static_cast<std::size_t>(random() % bytes.size())] = static_cast<char>(byte(random));
    // Every seventh round is also cut to a random length from 0 to 28, so at least one byte is
    // missing.
    if (round % 7 == 0)
      bytes.resize(static_cast<std::size_t>(random() % bytes.size()));
    std::string error;
    std::optional<ImageSize> size = readPngSize(bytes, error);
    if (size) {
      EXPECT_GE(size->width, 1);
      EXPECT_LE(size->width, 32767);
      EXPECT_GE(size->height, 1);
      EXPECT_LE(size->height, 32767);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

} // namespace
