/*
 * Checks the scripted folder and file pickers: which answer each call receives, what is recorded
 * about it, and how a chosen path is checked or completed. Answers come either from the
 * ScriptPicker calls or from a ScriptedUser's "pick" lines, and are taken in order. The recorded
 * pickers are shared by the whole process, so the fixture clears them before and after each test.
 */
#include "host/ui/pickers.h"
#include "host/ui/user.h"

#include "support/temp_dir.h"

#include <fstream>

#include <gtest/gtest.h>

using namespace host::ui;

namespace {

class PickersTest : public ::testing::Test {
protected:
  void SetUp() override { ResetPickers(); }
  void TearDown() override { ResetPickers(); }
};

TEST_F(PickersTest, ScriptedAnswersAreTakenInOrderAndRecorded) {
  // Three answers serve four pickers. The cancel holds a place in the queue like a choice does, so
  // "/data/a.dot" goes to the third call and the fourth finds nothing.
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
  // 9 is BIF_RETURNONLYFSDIRS (1) combined with BIF_RETURNFSANCESTORS (8), recorded unchanged.
  EXPECT_EQ(shown[0].flags, 9u);
  EXPECT_EQ(shown[0].answer, "/data/reports");
  EXPECT_EQ(shown[2].kind, PickerKind::OpenFile);
  EXPECT_EQ(shown[2].filter, "Templates|*.dot||");
  EXPECT_EQ(shown[2].flags, OFN_HIDEREADONLY);
  EXPECT_EQ(shown[3].answer, std::nullopt);
}

TEST_F(PickersTest, FileDialogsRecordTheirArgumentsRefuseMissingFilesAndAddTheExtension) {
  kivo_test::TempDir folder;
  const std::string existing = (folder.path() / "Plan.docx").string();
  // The file has to be on disk, since OFN_FILEMUSTEXIST makes the open picker look for it.
  std::ofstream(existing) << "x";
  std::string error;
  // Four lines for four pickers: a missing file, the existing one, a name without an extension,
  // and one with a dot inside the name as well as its extension.
  auto user = ScriptedUser::fromText("pick \"" + folder.path().string() +
                                         "/Gone.docx\"\n"
                                         "pick \"" +
                                         existing +
                                         "\"\n"
                                         "pick \"" +
                                         folder.path().string() +
                                         "/PlanRpt\"\n"
                                         "pick \"" +
                                         folder.path().string() + "/Plan.v2.docx\"\n",
                                     error);
  ASSERT_NE(user, nullptr) << error;
  SetUser(user);

  OpenFileRequest open{7,
                       "Plan.docx",
                       "Documents|*.docx||",
                       OFN_FILEMUSTEXIST,
                       "Open template",
                       folder.path().string(),
                       "docx"};
  // The refused line is used up, so the same request made again gets the second line and succeeds.
  EXPECT_EQ(GetOpenFileName(open), std::nullopt) << "a test script fails at the missing file";
  EXPECT_EQ(GetOpenFileName(open), existing);
  OpenFileRequest save{7,
                       "PlanRpt.docx",
                       "Documents|*.docx||",
                       OFN_OVERWRITEPROMPT,
                       "Save report",
                       folder.path().string(),
                       "docx"};
  // Nothing named PlanRpt exists in the folder, yet the name is accepted: a save may create a new
  // file. Only ".docx" is added.
  EXPECT_EQ(GetSaveFileName(save), folder.path().string() + "/PlanRpt.docx");
  // The false makes this a save dialog. The path is read after DoModal, when the pick has been
  // made.
  CFileDialog dialog(false, "docx", "x", 0, "", 7);
  ASSERT_EQ(dialog.DoModal(), 1);
  EXPECT_EQ(dialog.GetPathName(), folder.path().string() + "/Plan.v2.docx")
      << "a name with an extension keeps it";

  // Only the missing file in the open picker fails. The message names the script line and the
  // reason, then describes the picker that was showing.
  ASSERT_EQ(user->failures().size(), 1u);
  EXPECT_TRUE(user->failures()[0].starts_with(
      "line 1: pick \"" + folder.path().string() + "/Gone.docx\": the file \"" +
      folder.path().string() +
      "/Gone.docx\" does not exist\nopen file picker \"Open template\": "
      "starts at \"Plan.docx\" in \"" +
      folder.path().string() +
      "\", filter "
      "\"Documents|*.docx||\"\n"))
      << user->failures()[0];
  std::vector<ShownPicker> shown = ShownPickers();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[2].kind, PickerKind::SaveFile);
  EXPECT_EQ(shown[2].caption, "Save report");
  EXPECT_EQ(shown[2].folder, folder.path().string());
  EXPECT_EQ(shown[2].initial, "PlanRpt.docx");
  EXPECT_EQ(shown[2].defaultExtension, "docx");
  EXPECT_EQ(shown[2].flags, OFN_OVERWRITEPROMPT);
}

// A save dialog's default extension goes onto every name that does not end in it or in a Word
// document's: a dot inside a name does not make an extension.
TEST_F(PickersTest, ASavedNameTakesTheDefaultExtensionUnlessItEndsInAWordDocumentsOwn) {
  // In "Budget v1.2" the part after the dot is "2", no document extension, so ".docx" is added. A
  // trailing dot is reused and not doubled, a dot in a folder name does not count, and "Plan.DOCX"
  // shows that case is ignored. Only the last extension matters, so "Plan.docx.bak" gets another.
  const struct {
    const char *typed;
    const char *saved;
  } cases[] = {
      {"/d/Budget v1.2", "/d/Budget v1.2.docx"},
      {"/d/plan.", "/d/plan.docx"},
      {"/d/notes.txt", "/d/notes.txt.docx"},
      {"/d.old/plan", "/d.old/plan.docx"},
      {"/d/Plan.DOCX", "/d/Plan.DOCX"},
      {"/d/Plan.dotm", "/d/Plan.dotm"},
      {"/d/Plan.doc", "/d/Plan.doc"},
      {"/d/Plan.docx.bak", "/d/Plan.docx.bak.docx"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    // Queued and used within the same pass, so each row meets its own answer.
    ScriptPickerChoice(c.typed);
    EXPECT_EQ(GetSaveFileName({7, "x.docx", "Documents|*.docx||", 0, "Save", "/d", "docx"}),
              c.saved);
  }
  // The same rule called directly with another default: "txt" is added when absent and recognized
  // in capitals.
  EXPECT_EQ(withDefaultExtension("/d/export", "txt"), "/d/export.txt");
  EXPECT_EQ(withDefaultExtension("/d/export.TXT", "txt"), "/d/export.TXT");
}

} // namespace
