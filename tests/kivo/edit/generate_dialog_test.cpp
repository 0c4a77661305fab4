// The generation dialog through the launcher, on a template over a real folder: the options it
// hands to the generator, the progress window's texts and positions, Cancel pressed in the
// progress window, and the dialog's own states.
#include "host/ui/message_box_script.h"
#include "host/ui/user.h"
#include "kivo/edit/command_launcher.h"
#include "kivo/edit/edit_fixture.h"
#include "kivo/edit/generate_dialog.h"
#include "kivo/edit/watched_progress.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/automation/active_document_facade.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kivo_test {
namespace {

using namespace host::ui;
namespace fs = std::filesystem;

// Two files under data feed the template's REPEAT, and WatchedProgress writes what the generator
// shows into reports_, so a test can tell whether a generation ran: an empty reports_ means none
// did.
class GenerateDialog : public EditTest {
protected:
  void SetUp() override {
    EditTest::SetUp();
    folder_.write("data/a.txt", "alpha");
    folder_.write("data/b.txt", "9");
    // A standing answer, so the scripts below need no line for this question.
    ScriptAnswerForMessage(kMsgLogQuestion, 7);
    watchProgress(0);
    const std::string open = "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath("data"));
    makeTemplate("Plan.docx", {{nullptr, "Files: "},
                               {"OPEN", open},
                               {"MASTER", kFilesMaster},
                               {"REPEAT", kFiles},
                               {nullptr, "- "},
                               {"DISPLAY", kFileText},
                               {nullptr, "x"},
                               {"ENDDISP", kFileText},
                               {nullptr, ";"},
                               {"ENDREP", kFiles},
                               {"ENDMAST", kFilesMaster},
                               {nullptr, " end."}});
  }
  // Calling it again replaces the factory, which is how a test overrides the 0 set in SetUp. The
  // lambda holds this, so it may run only while the fixture lives.
  void watchProgress(int cancelAt) {
    installProgressFactory(
        [this, cancelAt] { return std::make_unique<WatchedProgress>(reports_, cancelAt); });
  }
  // Read in binary, so two results can be compared byte for byte. A file that cannot be opened
  // gives an empty string.
  std::string saved(const std::string &name) const {
    std::ifstream in(folder_.path() / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  WatchedProgress::Reports reports_;
};

TEST_F(GenerateDialog, OKGeneratesInPlaceUnderTheProgressWindow) {
  script("click 1");
  getCommandLauncher().generateDocument();
  EXPECT_EQ(user_->captions, std::vector<std::string>{KivoGenerateController::kTitle});
  EXPECT_TRUE(fs::exists(folder_.path() / "PlanPrev.docx")) << "the template's copy";
  // What stood between REPEAT and ENDREP comes back between LINK and ENDLINK, with the text of
  // a.txt, alpha, in place of the x.
  EXPECT_NE(rendered(engine().activeDocument().model()).find("[LINK]- [DISPLAY]alpha[ENDDISP];[ENDLINK]"),
            std::string::npos)
      << rendered(engine().activeDocument().model());
  ASSERT_FALSE(reports_.empty());
  for (const auto &[text, position] : reports_) {
    EXPECT_FALSE(text.empty());
    EXPECT_GE(position, 0);
    EXPECT_LE(position, 100);
  }
}

TEST_F(GenerateDialog, TheOptionsReachTheGenerator) {
  script("click 1");
  getCommandLauncher().generateDocument();
  folder_.write("data/c.txt", "gamma");
  // The first run's document is still there, so the second run asks before it goes on.
  ScriptAnswerForMessage(kMsgDocumentAlreadyExists, IDYES);
  // The change log option: the second run lists the region it added.
  script("tick 1640\nclick 1");
  getCommandLauncher().generateDocument();
  std::vector<std::string> added;
  // The log's document is not known by name here, so the open documents are all searched; rfind at
  // position 0 tests for a line's beginning.
  for (const auto &document : engine().documents())
    for (const std::string &line : logLines(*document))
      if (line.rfind("Added", 0) == 0)
        added.push_back(line);
  // The first run already made the regions of a.txt and b.txt, which leaves c.txt as the one
  // addition.
  EXPECT_EQ(added.size(), 1U);
}

TEST_F(GenerateDialog, CancelInTheProgressWindowStopsTheRun) {
  const std::string before = saved("Plan.docx");
  watchProgress(2);
  // The cancel, before the report was made, is told in a box.
  script("click 1\nanswer OK");
  getCommandLauncher().generateDocument();
  EXPECT_FALSE(fs::exists(folder_.path() / "PlanPrev.docx"));
  // Compared with == inside EXPECT_TRUE, so a failure does not print two whole binary files.
  EXPECT_TRUE(saved("Plan.docx") == before);
}

TEST_F(GenerateDialog, TheProcessOptionOrCancelRunsNoGenerator) {
  // Ticking the process option counts only together with OK: of the four choices the second alone
  // ends with processRequested at 1.
  for (const char *choice : {"tick 1638\nclick 2", "tick 1638\nclick 1", "click 2", "close"}) {
    script(choice);
    // A new controller for each choice, since the request is kept in it; the test runs it directly
    // so as to read the request afterwards.
    KivoGenerateController controller;
    controller.run();
    EXPECT_EQ(controller.processRequested(), std::string(choice) == "tick 1638\nclick 1" ? 1 : 0)
        << choice;
    EXPECT_TRUE(reports_.empty()) << choice;
    EXPECT_FALSE(fs::exists(folder_.path() / "PlanPrev.docx")) << choice;
  }
}

TEST_F(GenerateDialog, TheFirstOptionDisablesTheOthersAndTheDialogOpensShortened) {
  KivoGenerateController controller;
  KivoGenerateDialog dialog(controller, nullptr);
  // Created without a modal loop, so the test can inspect the controls and call the handler
  // itself.
  ASSERT_TRUE(dialog.Create(KivoGenerateDialog::kTemplateId));
  RECT window;
  dialog.GetWindowRect(&window);
  RECT fourth;
  dialog.optionControl(3)->GetWindowRect(&fourth);
  // 236 - 224 - 1 leaves 11 pixels between the fourth option's bottom and the window's.
  EXPECT_EQ(window.bottom, fourth.bottom + 236 - 224 - 1) << "cut below the fourth option";
  for (int index = 0; index < 4; ++index)
    EXPECT_TRUE(dialog.optionControl(index)->IsWindowEnabled());
  dialog.CheckDlgButton(1638, BST_CHECKED);
  // CheckDlgButton sets the state without sending a click, so the handler is called by hand after
  // each change.
  dialog.onFirstOptionClicked();
  for (int index = 1; index < 4; ++index)
    EXPECT_FALSE(dialog.optionControl(index)->IsWindowEnabled()) << index;
  dialog.CheckDlgButton(1638, BST_UNCHECKED);
  dialog.onFirstOptionClicked();
  for (int index = 1; index < 4; ++index)
    EXPECT_TRUE(dialog.optionControl(index)->IsWindowEnabled()) << index;
  dialog.DestroyWindow();
}

TEST_F(GenerateDialog, WithoutADocumentOKDoesNothingAfterTheStatusIsShown) {
  while (engine().active())
    closeActiveDocument(0);
  // The order matters: the status box comes up while the dialog opens and must be answered before
  // OK can be clicked.
  script("answer OK\nclick 1");
  getCommandLauncher().generateDocument();
  EXPECT_EQ(ShownMessageBoxes().size(), 1U) << "the status, shown once when the dialog opens";
  EXPECT_TRUE(reports_.empty());
}

} // namespace
} // namespace kivo_test
