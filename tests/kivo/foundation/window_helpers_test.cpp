/*
 * Checks that windows are closed by a title prefix in any letter case, or by a whole title.
 */
#include "kivo/foundation/window_helpers.h"

#include "host/ui/top_level_windows.h"

#include <gtest/gtest.h>

using namespace host::ui;

namespace {

TEST(WindowHelpersTest, ClosesWindowsByTitlePrefixIgnoringCase) {
  HWND progress = CreateTopLevelWindow("Kivo Progress");
  HWND log = CreateTopLevelWindow("KIVO log");
  HWND other = CreateTopLevelWindow("Other Kivo");
  // This title has 259 bytes. The later 256-byte prefix differs from it only beyond byte 255, so
  // the window has to stay open.
  HWND late = CreateTopLevelWindow(std::string(255, 'x') + "Kivo");
  closeWindowsByTitlePrefix("kivo");
  EXPECT_FALSE(IsWindow(progress));
  EXPECT_FALSE(IsWindow(log));
  EXPECT_TRUE(IsWindow(other));
  closeWindowsByTitlePrefix(KivoString(std::string(255, 'x') + "K"));
  EXPECT_TRUE(IsWindow(late)) << "only the first 255 bytes of a title count";

  closeWindowByTitle("Other");
  EXPECT_TRUE(IsWindow(other));
  closeWindowByTitle("Other Kivo");
  EXPECT_FALSE(IsWindow(other));
  DestroyWindow(late);
}

} // namespace
