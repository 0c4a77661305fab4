#include "host/ui/pickers.h"

#include <gtest/gtest.h>

using namespace host::ui;

namespace {

class PickersTest : public ::testing::Test {
protected:
  void SetUp() override { ResetPickers(); }
  void TearDown() override { ResetPickers(); }
};

TEST_F(PickersTest, ScriptedAnswersAreTakenInOrderAndRecorded) {
  ScriptPickerChoice("/data/reports");
  ScriptPickerCancel();
  ScriptPickerChoice("/data/a.dot");

  EXPECT_EQ(BrowseForFolder(
                {4, "Choose a folder", "", "/data", BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS}),
            "/data/reports");
  EXPECT_EQ(BrowseForFolder({4, "Again", "", "/data", BIF_RETURNONLYFSDIRS}), std::nullopt);
  EXPECT_EQ(GetOpenFileName({4, "a.dot", "Templates|*.dot||", OFN_HIDEREADONLY}), "/data/a.dot");
  EXPECT_EQ(GetOpenFileName({4, "b.dot", "", 0}), std::nullopt) << "no answer left: cancelled";

  std::vector<ShownPicker> shown = ShownPickers();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].kind, PickerKind::Folder);
  EXPECT_EQ(shown[0].owner, 4u);
  EXPECT_EQ(shown[0].caption, "Choose a folder");
  EXPECT_EQ(shown[0].initial, "/data");
  EXPECT_EQ(shown[0].flags, 9u);
  EXPECT_EQ(shown[0].answer, "/data/reports");
  EXPECT_EQ(shown[2].kind, PickerKind::OpenFile);
  EXPECT_EQ(shown[2].filter, "Templates|*.dot||");
  EXPECT_EQ(shown[2].flags, OFN_HIDEREADONLY);
  EXPECT_EQ(shown[3].answer, std::nullopt);
}

} // namespace
