/*
 * Checks the folder and file pickers against scripted choices instead of real dialogs. The text
 * argument works both ways: it supplies the starting value and receives the choice. Each test
 * scripts the answers first, calls the picker, then reads back what was shown.
 */
#include "kivo/foundation/pickers.h"

#include "host/ui/pickers.h"
#include "kivo/foundation/messages.h"
#include "shipped_resources.h"

#include <gtest/gtest.h>

using namespace host::ui;

namespace {

// Scripted choices and recorded pickers are global, so they are cleared on both sides of a test.
class PickersTest : public ShippedResources {
protected:
  void SetUp() override {
    ShippedResources::SetUp();
    ResetPickers();
  }
  void TearDown() override {
    ResetPickers();
    ShippedResources::TearDown();
  }
};

// The second call starts from "/data/reports" because the first one left its choice in the same
// variable. Passing true lets files be chosen too: it changes the caption and adds 16384 to the
// flags, 9 + 16384 = 16393.
TEST_F(PickersTest, FolderBrowserShowsTheStartingFolderAndLeavesTheChoice) {
  ScriptPickerChoice("/data/reports");
  ScriptPickerChoice("/data/file.txt");
  KivoString folder("/data");
  browseForFolder(folder, 9, false);
  EXPECT_EQ(folder, "/data/reports");
  browseForFolder(folder, 9, true);
  EXPECT_EQ(folder, "/data/file.txt");

  std::vector<ShownPicker> shown = ShownPickers();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, PickerKind::Folder);
  EXPECT_EQ(shown[0].owner, 9u);
  EXPECT_EQ(shown[0].initial, "/data");
  EXPECT_EQ(shown[0].flags, 9u);
  EXPECT_EQ(shown[0].caption, loadString(kMsgBrowseFolder).str());
  EXPECT_EQ(shown[0].prompt, "");
  EXPECT_EQ(shown[1].initial, "/data/reports");
  EXPECT_EQ(shown[1].flags, 16393u);
  EXPECT_EQ(shown[1].caption, loadString(kMsgBrowseFolderOrFile).str());
  EXPECT_NE(shown[0].caption, shown[1].caption);
}

TEST_F(PickersTest, FileDialogPassesTheFilterAndHidesReadOnlyFiles) {
  ScriptPickerChoice("/templates/plan.docx");
  KivoString file("plan.docx");
  browseForFile(file, "Word documents|*.docx|All files|*.*||", 3);
  EXPECT_EQ(file, "/templates/plan.docx");
  std::vector<ShownPicker> shown = ShownPickers();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, PickerKind::OpenFile);
  EXPECT_EQ(shown[0].initial, "plan.docx");
  EXPECT_EQ(shown[0].filter, "Word documents|*.docx|All files|*.*||");
  EXPECT_EQ(shown[0].flags, OFN_HIDEREADONLY);
}

// Cancelling clears the argument, so the starting value is lost. A caller that wants to keep it
// must save it before the call.
TEST_F(PickersTest, CancellingEitherPickerLeavesAnEmptyText) {
  ScriptPickerCancel();
  ScriptPickerCancel();
  KivoString folder("/data"), file("a.docx");
  browseForFolder(folder, 0, false);
  browseForFile(file, "", 0);
  EXPECT_EQ(folder, "");
  EXPECT_EQ(file, "");
  // Unscripted pickers are cancelled too: nothing waits for a person.
  folder = "/data";
  browseForFolder(folder, 0, false);
  EXPECT_EQ(folder, "");
}

} // namespace
