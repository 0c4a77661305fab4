// Mutations of a dialog section of the resource library through the layout reader and, when it
// accepts them, through dialog creation and the snapshot: a layout is either refused with its
// line or makes a dialog with every control it lists. Raise KIVO_FUZZ_ROUNDS to run longer.
#include "host/ui/dialog.h"
#include "host/ui/snapshot.h"
#include "host/win32/string_resources.h"

#include "fuzz/random_text.h"
#include "fuzz_rounds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

// Tab-separated lines that show the reader each form once: the id -1, a style taken away with ~, a
// bare 0x1 beside a named style, an escaped tab in the caption, and an Edit with no text at its
// end.
const std::string seedLayout =
    "caption\tSample \\t dialog\n"
    "style\tWS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "size\t280\t160\n"
    "control\t-1\tStatic\tSS_LEFT\t8\t8\t56\t16\t&Name:\n"
    "control\t1001\tEdit\tWS_TABSTOP | ES_PASSWORD | WS_EX_CLIENTEDGE\t70\t8\t140\t20\n"
    "control\t1200\tButton\tBS_AUTOCHECKBOX | ~WS_VISIBLE\t8\t56\t120\t16\tRemember\n"
    "control\t1300\tListBox\tLBS_SORT | 0x1\t8\t96\t120\t48\n"
    "control\t1301\tComboBox\tCBS_DROPDOWNLIST\t140\t96\t130\t100\n"
    "control\t1\tButton\tBS_DEFPUSHBUTTON\t140\t130\t63\t22\tOK\n";

std::string mutateLayout(std::mt19937 &random, std::string text) {
  const std::string pieces[] = {"\t",        "\n",           "|",        "~",        "\\",   "-1",
                                "0x",        "65536",        "99999",    "32767",    "Edit", "Nope",
                                "control\t", "size\t1\t1\n", "WS_GROUP", "\xc3\xa9", "\\n",  " "};
  return kivo_fuzz::mutateWithPieces(random, std::move(text), pieces, 3);
}

TEST(DialogLayoutFuzz, MutatedLayoutsAreRefusedWithALineOrMakeWholeDialogs) {
  using namespace host::ui;
  std::mt19937 random(kivo_fuzz::seed(20261213));
  // Counts the dialogs really created, so that the last check fails if every round was refused
  // early and the rest was never exercised.
  int made = 0;
  for (int round = kivo_fuzz::rounds(1500); round > 0; --round) {
    std::string error;
    // The section header goes in front after the mutation, so edits fall on the lines of the
    // dialog and not on the name that is looked up below.
    auto library =
        host::win32::ResourceLibrary::parse("[dialog 7]\n" + mutateLayout(random, seedLayout), error);
    if (!library)
      continue;
    const auto *lines = library->section("dialog 7");
    if (lines == nullptr)
      continue;
    // Parsed here on its own to learn how many controls the dialog must end up with.
    auto layout = parseDialogLayout(*lines, error);
    if (!layout) {
      ASSERT_TRUE(error.starts_with("line ")) << error;
      continue;
    }
    // The handle is a plain pointer into the library of this round, so it is cleared below before
    // the library goes out of scope.
    host::win32::SetResourceHandle(library.get());
    CDialog dialog;
    if (dialog.Create(7)) {
      ++made;
      ASSERT_EQ(GetChildren(dialog.m_hWnd).size(), layout->controls.size());
      ASSERT_TRUE(Snapshot(dialog.m_hWnd).starts_with("dialog "));
      dialog.DestroyWindow();
    } else {
      // An accepted layout may still fail here, but only over a control whose class name does not
      // exist.
      ASSERT_TRUE(dialog.GetCreateError().find("no window class") != std::string::npos)
          << dialog.GetCreateError();
    }
    host::win32::SetResourceHandle(nullptr);
    // No top-level window may outlive its round, whether the dialog was destroyed or its creation
    // failed partway.
    std::vector<HWND> left;
    EnumWindows([&](HWND window) {
      left.push_back(window);
      return true;
    });
    ASSERT_TRUE(left.empty());
  }
  EXPECT_GT(made, 0);
}

} // namespace
