// The dialog base: its title, and Word's window while a dialog is on screen over a frozen Word;
// the section option dialog through the launcher.
#include "host/ui/window_system.h"
#include "kivo/edit/command_launcher.h"
#include "kivo/edit/edit_fixture.h"
#include "kivo/edit/kivo_dialog.h"
#include "kivo/word/services/word_window_lock.h"

namespace kivo_test {
namespace {

using namespace host::ui;

class DialogBase : public EditTest {};

// Records its caption when it opens and when Help sets a new title while it is open.
class TitleDialog : public KivoDialog {
public:
  TitleDialog() : KivoDialog(KivoSectionOptionDialog::kTemplateId, nullptr) {}
  bool OnInitDialog() override {
    KivoDialog::OnInitDialog();
    captions.push_back(GetWindowTextString());
    return true;
  }
  int onHelp() override {
    setTitle("Changed");
    captions.push_back(GetWindowTextString());
    return KivoDialog::onHelp();
  }
  std::vector<std::string> captions;
};

TEST_F(DialogBase, TitleShowsWhenItOpensAndAtOnceWhileOpen) {
  script("click 9\nclick 1");
  TitleDialog dialog;
  dialog.setTitle("First");
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.captions, (std::vector<std::string>{"First", "Changed"}));
}

TEST_F(DialogBase, ATitleNeverSetGivesAnEmptyCaption) {
  script("click 1");
  TitleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.captions, (std::vector<std::string>{""})) << "not the layout's caption";
}

// Word stands for its main window here: the dialog's parent, repainted when the lock lets it.
class WordWindowCare : public EditTest {
protected:
  void SetUp() override {
    EditTest::SetUp();
    word_.CreateEx(0, "Static", "Word", WS_POPUP | WS_VISIBLE, RECT{0, 0, 800, 600}, nullptr, 0);
  }
  void openOver(bool frozen) {
    enableWordWindowUpdates(frozen ? 0 : 1);
    ASSERT_TRUE(dialog_.Create(KivoSectionOptionDialog::kTemplateId, &word_));
  }
  CWnd word_;
  KivoDialog dialog_{KivoSectionOptionDialog::kTemplateId, &word_};
};

TEST_F(WordWindowCare, MovingOverAFrozenWordRepaintsItOnceAndFreezesItAgain) {
  openOver(true);
  EXPECT_TRUE(dialog_.lockWasOn());
  EXPECT_EQ(isWordWindowLocked(), 1);
  const int before = RepaintCount(word_.m_hWnd);
  dialog_.SendMessage(WM_ENTERSIZEMOVE);
  EXPECT_EQ(isWordWindowLocked(), 0) << "Word repaints while the dialog moves";
  dialog_.SendMessage(WM_EXITSIZEMOVE);
  EXPECT_EQ(isWordWindowLocked(), 1);
  EXPECT_EQ(RepaintCount(word_.m_hWnd), before + 1);
}

TEST_F(WordWindowCare, MovingOverAFreeWordLeavesItFree) {
  openOver(false);
  EXPECT_FALSE(dialog_.lockWasOn());
  dialog_.SendMessage(WM_ENTERSIZEMOVE);
  dialog_.SendMessage(WM_EXITSIZEMOVE);
  EXPECT_EQ(isWordWindowLocked(), 0);
  dialog_.SendMessage(WM_ACTIVATE, WA_ACTIVE);
  EXPECT_EQ(dialog_.onHelp(), 0);
  EXPECT_EQ(isWordWindowLocked(), 0);
}

TEST_F(WordWindowCare, ADeactivatedDialogLeavesWordFreeUntilActivatedAgain) {
  openOver(true);
  dialog_.SendMessage(WM_ACTIVATE, WA_INACTIVE);
  EXPECT_EQ(isWordWindowLocked(), 0);
  dialog_.SendMessage(WM_ACTIVATE, WA_ACTIVE);
  EXPECT_EQ(isWordWindowLocked(), 1);
  EXPECT_EQ(dialog_.onHelp(), 1);
  EXPECT_EQ(isWordWindowLocked(), 1) << "help lets Word repaint, then freezes it again";
}

TEST_F(WordWindowCare, SwappingTheLockAnswersTheFormerState) {
  enableWordWindowUpdates(0);
  EXPECT_EQ(KivoDialog::swapWordWindowLock(1), 1);
  EXPECT_EQ(KivoDialog::swapWordWindowLock(0), 0);
  EXPECT_EQ(isWordWindowLocked(), 1);
}

TEST_F(DialogBase, SectionOptionChoices) {
  struct Case {
    const char *script;
    int choice;
  };
  const Case cases[] = {
      {"click 1", 0},                // the first choice is selected when it opens
      {"click 1201\nclick 1", 1},    // the second
      {"click 1201\nclick 2", -1},   // Cancel, whichever is selected
      {"close", -1},                 // the close box
      {"click 1201\nescape", -1},
  };
  for (const Case &row : cases) {
    script(row.script);
    EXPECT_EQ(getCommandLauncher().chooseSectionOption(), row.choice) << row.script;
  }
}

} // namespace
} // namespace kivo_test
