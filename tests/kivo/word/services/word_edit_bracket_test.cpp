// The edit bracket against the engine: what the outermost pair switches and puts back, nesting,
// the save interval Word accepts, the window lock and its fallback.
#include "kivo/word/services/word_edit_bracket.h"

#include "host/ui/top_level_windows.h"
#include "host/win32/window_lock.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/services/user_initials.h"
#include "kivo/word/services/word_state_fixture.h"
#include "kivo/word/services/word_window_lock.h"

namespace kivo_test {
namespace {

class WordEditBracket : public WordStateTest {};

TEST_F(WordEditBracket, OutermostPairSwitchesWordOnceAndRestoresItOnce) {
  appendText("The quick brown fox");
  // These settings start away from the values the open gives them, so that both the switch and the
  // restore can be seen.
  window().documentMap = true;
  window().view.type = 3;
  engine().options.savePropertiesPrompt = true;
  engine().options.saveInterval = 25;
  engine().application.defaultSaveFormat = u"Rtf";
  wordSelection().setRange(4, 9);

  beginWordEdit();
  // The second open may only raise the depth. Were it to record Word's state again, it would take
  // the switched settings for the user's, and the outermost close would put those back.
  beginWordEdit();
  EXPECT_EQ(wordEditDepth(), 2);
  EXPECT_TRUE(window().view.showAll);
  EXPECT_TRUE(window().view.showFieldCodes);
  EXPECT_FALSE(window().documentMap);
  EXPECT_EQ(window().view.paneType, 1);
  EXPECT_FALSE(engine().options.savePropertiesPrompt);
  EXPECT_EQ(engine().application.defaultSaveFormat, u"");
  // The first call asks for the bracket's own record of a lock, the second for the window the
  // system holds. They can differ: when the system refuses the lock, the record still says locked.
  EXPECT_EQ(isWordWindowLocked(), 1);
  EXPECT_NE(host::win32::lockedWindow(), 0u);

  // The edit moves the selection and changes the settings; the inner close leaves all of it.
  wordSelection().setRange(12, 12);
  // The close returns the depth that is left, here 1. Its flag to restore the selection has no
  // effect while an outer bracket is open.
  EXPECT_EQ(endWordEdit(1, 0), 1);
  EXPECT_TRUE(window().view.showAll);
  EXPECT_EQ(isWordWindowLocked(), 1);
  EXPECT_EQ(wordSelection().start(), 12);

  EXPECT_EQ(endWordEdit(1, 0), 0);
  EXPECT_FALSE(window().view.showAll);
  EXPECT_FALSE(window().view.showFieldCodes);
  EXPECT_TRUE(window().documentMap);
  EXPECT_TRUE(engine().options.savePropertiesPrompt);
  EXPECT_EQ(engine().options.saveInterval, 25);
  EXPECT_EQ(engine().application.defaultSaveFormat, u"Rtf");
  EXPECT_EQ(isWordWindowLocked(), 0);
  EXPECT_EQ(host::win32::lockedWindow(), 0u);
  EXPECT_EQ(wordSelection().start(), 4);
  EXPECT_EQ(wordSelection().end(), 9);
}

TEST_F(WordEditBracket, CloseWithoutOpenIsHarmless) {
  window().view.showAll = true;
  // The result is -1 but the depth stays 0. A depth that really went below zero would throw off
  // the count of the next bracket, which has to close at 0 again.
  EXPECT_EQ(endWordEdit(1, 1), -1);
  EXPECT_EQ(wordEditDepth(), 0);
  EXPECT_TRUE(window().view.showAll);
  beginWordEdit();
  EXPECT_EQ(endWordEdit(0, 0), 0);
}

TEST_F(WordEditBracket, SettingsTheUserAlreadyHadAreNotWrittenAtTheClose) {
  window().view.showAll = true;
  window().view.showFieldCodes = true;
  beginWordEdit();
  // Whatever the edit does to them, the close has nothing of its own to undo.
  window().view.showAll = false;
  window().view.showFieldCodes = false;
  endWordEdit(0, 0);
  // A close that simply wrote back the values found at the open would make both true again. It
  // undoes only what the open itself switched on.
  EXPECT_FALSE(window().view.showAll);
  EXPECT_FALSE(window().view.showFieldCodes);
}

TEST_F(WordEditBracket, OnlyASaveIntervalWordAcceptsIsWrittenBack) {
  struct Case {
    int found;
    int afterClose;
  };
  // The accepted range is 0 to 120 with both ends included. For 121, 500 and -1 the close writes
  // nothing, so the edit's own 7 remains.
  const Case cases[] = {{0, 0}, {10, 10}, {120, 120}, {121, 7}, {500, 7}, {-1, 7}};
  for (const Case &c : cases) {
    engine().options.saveInterval = c.found;
    beginWordEdit();
    engine().options.saveInterval = 7;
    endWordEdit(0, 0);
    EXPECT_EQ(engine().options.saveInterval, c.afterClose) << c.found;
  }
}

TEST_F(WordEditBracket, TheSelectionAfterTheClose) {
  appendText("0123456789 abcdef");
  // The story's end lies behind the closing paragraph mark, so one less is the last place an
  // insertion point can stand.
  const long lastPosition = storyEnd() - 1;
  struct Case {
    const char *what;
    long savedStart, savedEnd;
    int restoreSelection, restoreCursor;
    long start, end;
  };
  // With both flags set the selection wins: 2 to 6 comes back, not the bare cursor at 2. The
  // cursor flag alone collapses to the saved start, and with neither flag the edit's 11 to 14
  // stays.
  const Case cases[] = {
      {"saved selection", 2, 6, 1, 1, 2, 6},
      {"cursor at the saved start", 2, 6, 0, 1, 2, 2},
      {"cursor at the end of the story", lastPosition, lastPosition, 0, 1, lastPosition,
       lastPosition},
      {"where the edit left it", 2, 6, 0, 0, 11, 14},
  };
  for (const Case &c : cases) {
    wordSelection().setRange(c.savedStart, c.savedEnd);
    beginWordEdit();
    wordSelection().setRange(11, 14);
    endWordEdit(c.restoreSelection, c.restoreCursor);
    EXPECT_EQ(wordSelection().start(), c.start) << c.what;
    EXPECT_EQ(wordSelection().end(), c.end) << c.what;
  }
}

TEST_F(WordEditBracket, DocumentMapComesBackWithTheInsertionPointWhereItWas) {
  appendText("Chapter one");
  window().documentMap = true;
  beginWordEdit();
  EXPECT_FALSE(window().documentMap);
  wordSelection().setRange(3, 8);
  // The same flags left a selection untouched in the test above. Here the document map has to be
  // switched on again, and of 3 to 8 only the start survives, as an insertion point at 3.
  endWordEdit(0, 0);
  EXPECT_TRUE(window().documentMap);
  EXPECT_EQ(wordSelection().start(), 3);
  EXPECT_EQ(wordSelection().end(), 3);
}

TEST_F(WordEditBracket, TheUsersInitialsComeBackWhenTheOutermostBracketCloses) {
  engine().session.userInitials = u"JD";
  // Records JD as the initials to return to, so it has to run before the edit sets others.
  saveUserInitials();
  beginWordEdit();
  beginWordEdit();
  KivoStatus status;
  setUserInitials(status, "REPEAT");
  endWordEdit(0, 0);
  EXPECT_EQ(engine().session.userInitials, u"REPEAT");
  endWordEdit(0, 0);
  EXPECT_EQ(engine().session.userInitials, u"JD");
}

TEST_F(WordEditBracket, WindowLockActsOnlyOnAChange) {
  // The argument says whether updates are on: 0 takes the lock and 1 releases it.
  enableWordWindowUpdates(0);
  const host::win32::HWND locked = host::win32::lockedWindow();
  EXPECT_EQ(locked, engine().commandApi.mainWindow);
  // A second lock while locked does nothing: the lock is not taken again (which would fail).
  enableWordWindowUpdates(0);
  EXPECT_EQ(isWordWindowLocked(), 1);
  // Still true, so the second call did not try the lock again, be refused and fall back to
  // stopping screen updates.
  EXPECT_TRUE(engine().application.screenUpdating);
  enableWordWindowUpdates(1);
  EXPECT_EQ(host::win32::lockedWindow(), 0u);
  // A release while free does not free a lock another window holds.
  ASSERT_TRUE(host::win32::LockWindowUpdate(0x4242));
  enableWordWindowUpdates(1);
  EXPECT_EQ(host::win32::lockedWindow(), 0x4242u);
}

TEST_F(WordEditBracket, WindowFoundByTheDocumentTitleWhenWordShowsADocument) {
  const std::string documentTitle = getActiveDocumentName().str() + " - Microsoft Word";
  ASSERT_TRUE(host::ui::SetWindowText(engine().commandApi.mainWindow, documentTitle));
  enableWordWindowUpdates(0);
  EXPECT_EQ(host::win32::lockedWindow(), engine().commandApi.mainWindow);
  enableWordWindowUpdates(1);
}

TEST_F(WordEditBracket, RefusedWindowLockStopsScreenUpdatingInsteadAndTheReleaseRestartsIt) {
  // The system lets one window at a time be locked, so a lock held for 0x4242 makes it refuse
  // Word's. The test leaves this lock in place, and the fixture's TearDown releases it.
  ASSERT_TRUE(host::win32::LockWindowUpdate(0x4242));
  beginWordEdit();
  EXPECT_EQ(isWordWindowLocked(), 1);
  EXPECT_FALSE(engine().application.screenUpdating);
  endWordEdit(0, 0);
  EXPECT_EQ(isWordWindowLocked(), 0);
  EXPECT_TRUE(engine().application.screenUpdating);
  EXPECT_EQ(host::win32::lockedWindow(), 0x4242u) << "the other window keeps its lock";
}

} // namespace
} // namespace kivo_test
