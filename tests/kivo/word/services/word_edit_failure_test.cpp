// The edit bracket when Word refuses a step: an open that fails part-way puts back what it had
// changed, a close runs every restore step and raises the first failure, and the scope guard
// closes the bracket when an error leaves its scope.
#include "kivo/word/services/word_edit_bracket.h"

#include "host/com/com_error.h"
#include "host/win32/window_lock.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/word_connection.h"
#include "kivo/word/services/refusing_application.h"
#include "kivo/word/services/user_initials.h"
#include "kivo/word/services/word_state_fixture.h"
#include "kivo/word/services/word_window_lock.h"

#include <stdexcept>

namespace kivo_test {
namespace {

using host::com::ComError;
using host::com::HRESULT;

constexpr HRESULT kRefusedFormat = static_cast<HRESULT>(0x800A1001);
constexpr HRESULT kRefusedInitials = static_cast<HRESULT>(0x800A1002);

class WordEditFailure : public WordStateTest {
protected:
  void SetUp() override {
    WordStateTest::SetUp();
    refusing_ = host::com::makeComObject<RefusingApplication>(wordApplication);
    wordApplication = refusing_;
    appendText("Alpha beta gamma");
    window().documentMap = true;
    engine().options.savePropertiesPrompt = true;
    engine().options.saveInterval = 15;
    engine().application.defaultSaveFormat = u"Rtf";
    engine().session.userInitials = u"JD";
    saveUserInitials();
    wordSelection().setRange(6, 10);
  }

  // Word as the user had it before any bracket.
  void expectUserState() {
    EXPECT_FALSE(window().view.showAll);
    EXPECT_FALSE(window().view.showFieldCodes);
    EXPECT_TRUE(window().documentMap);
    EXPECT_TRUE(engine().options.savePropertiesPrompt);
    EXPECT_EQ(engine().options.saveInterval, 15);
    EXPECT_EQ(isWordWindowLocked(), 0);
    EXPECT_EQ(host::win32::lockedWindow(), 0u);
    EXPECT_TRUE(engine().application.screenUpdating);
  }

  host::com::ComPtr<RefusingApplication> refusing_;
};

HRESULT codeOf(const std::function<void()> &step) {
  try {
    step();
  } catch (const ComError &error) {
    return error.Error();
  }
  return 0;
}

TEST_F(WordEditFailure, AnOpenThatFailsAfterLockingPutsBackWhatItChanged) {
  // Reading the save format comes after the lock, the views, the save interval and the prompt.
  refusing_->refuse("get_DefaultSaveFormat", kRefusedFormat);
  EXPECT_EQ(codeOf(beginWordEdit), kRefusedFormat);
  EXPECT_EQ(wordEditDepth(), 0);
  expectUserState();
  EXPECT_EQ(engine().application.defaultSaveFormat, u"Rtf");

  // The next bracket starts from Word as it is, not from the failed one.
  refusing_->allow("get_DefaultSaveFormat");
  beginWordEdit();
  EXPECT_TRUE(window().view.showAll);
  EXPECT_EQ(endWordEdit(1, 0), 0);
  expectUserState();
}

TEST_F(WordEditFailure, AnOpenRefusedBeforeAnyChangeLeavesWordAlone) {
  refusing_->refuse("get_ActiveWindow", kRefusedFormat);
  EXPECT_EQ(codeOf(beginWordEdit), kRefusedFormat);
  refusing_->allow("get_ActiveWindow");
  EXPECT_EQ(wordEditDepth(), 0);
  expectUserState();
}

TEST_F(WordEditFailure, ACloseRunsEveryRestoreStepAndRaisesTheFirstFailure) {
  beginWordEdit();
  writeUserInitials("OPEN");
  wordSelection().setRange(0, 0);
  refusing_->refuse("put_DefaultSaveFormat", kRefusedFormat);
  refusing_->refuse("put_UserInitials", kRefusedInitials);

  EXPECT_EQ(codeOf([] { endWordEdit(1, 0); }), kRefusedFormat);
  EXPECT_EQ(wordEditDepth(), 0);
  // Steps before and after the refused ones ran: views, options, map, lock, selection.
  expectUserState();
  EXPECT_EQ(wordSelection().start(), 6);
  EXPECT_EQ(wordSelection().end(), 10);
  EXPECT_EQ(engine().session.userInitials, u"OPEN") << "refused, so left as the edit set it";

  refusing_->allow("put_UserInitials");
  refusing_->allow("put_DefaultSaveFormat");
  beginWordEdit();
  writeUserInitials("LIMIT");
  refusing_->refuse("put_DefaultSaveFormat", kRefusedFormat);
  EXPECT_EQ(codeOf([] { endWordEdit(0, 0); }), kRefusedFormat);
  EXPECT_EQ(engine().session.userInitials, u"JD");
}

TEST_F(WordEditFailure, ADocumentClosedDuringTheEditStillGivesWordBackUnlocked) {
  engine().options.savePropertiesPrompt = true;
  beginWordEdit();
  closeActiveDocument(0);
  EXPECT_NE(codeOf([] { endWordEdit(1, 0); }), 0) << "no window to restore the view of";
  EXPECT_EQ(wordEditDepth(), 0);
  EXPECT_EQ(host::win32::lockedWindow(), 0u);
  EXPECT_EQ(isWordWindowLocked(), 0);
  EXPECT_TRUE(engine().options.savePropertiesPrompt);
  EXPECT_EQ(engine().options.saveInterval, 15);
  EXPECT_EQ(engine().application.defaultSaveFormat, u"Rtf");
  addNewDocument();
}

TEST_F(WordEditFailure, TheScopeGuardClosesTheBracketWhenAnErrorLeavesIt) {
  EXPECT_THROW(
      {
        KivoWordEdit edit(1, 0);
        EXPECT_TRUE(window().view.showAll);
        wordSelection().setRange(0, 3);
        // A failing close must not replace the error that is leaving the scope.
        refusing_->refuse("put_DefaultSaveFormat", kRefusedFormat);
        throw std::runtime_error("edit failed");
      },
      std::runtime_error);
  refusing_->allow("put_DefaultSaveFormat");
  EXPECT_EQ(wordEditDepth(), 0);
  expectUserState();
  EXPECT_EQ(wordSelection().start(), 6);
}

TEST_F(WordEditFailure, TheScopeGuardRaisesAFailingCloseOnTheNormalPath) {
  EXPECT_EQ(codeOf([this] {
              KivoWordEdit edit;
              refusing_->refuse("put_DefaultSaveFormat", kRefusedFormat);
            }),
            kRefusedFormat);
  refusing_->allow("put_DefaultSaveFormat");
  EXPECT_EQ(wordEditDepth(), 0);
  expectUserState();
}

TEST_F(WordEditFailure, TheScopeGuardClosesWithTheFlagsChosenLate) {
  {
    KivoWordEdit outer;
    {
      KivoWordEdit inner(1, 0);
      EXPECT_EQ(wordEditDepth(), 2);
    }
    EXPECT_EQ(wordEditDepth(), 1);
    wordSelection().setRange(12, 14);
    outer.setClosingFlags(0, 1);
    EXPECT_EQ(outer.close(), 0);
  }
  EXPECT_EQ(wordEditDepth(), 0);
  EXPECT_EQ(wordSelection().start(), 6);
  EXPECT_EQ(wordSelection().end(), 6);
}

} // namespace
} // namespace kivo_test
