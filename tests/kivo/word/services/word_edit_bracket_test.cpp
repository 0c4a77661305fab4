// The edit bracket against the engine: what the outermost pair switches and puts back, nesting,
// the save interval Word accepts, the window lock and its fallback.
#include "kivo/word/services/word_edit_bracket.h"

#include "host/ui/top_level_windows.h"
#include "host/win32/window_lock.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/services/user_initials.h"
#include "kivo/word/services/word_state_fixture.h"
#include "kivo/word/services/word_window_lock.h"

namespace kivo_test {
namespace {

class WordEditBracket : public WordStateTest {};

TEST_F(WordEditBracket, OutermostPairSwitchesWordOnceAndRestoresItOnce) {
  appendText("The quick brown fox");
  window().documentMap = true;
  window().view.type = 3;
  engine().options.savePropertiesPrompt = true;
  engine().options.saveInterval = 25;
  engine().application.defaultSaveFormat = u"Rtf";
  wordSelection().setRange(4, 9);

  beginWordEdit();
  beginWordEdit();
  EXPECT_EQ(wordEditDepth(), 2);
  EXPECT_TRUE(window().view.showAll);
  EXPECT_TRUE(window().view.showFieldCodes);
  EXPECT_FALSE(window().documentMap);
  EXPECT_EQ(window().view.paneType, 1);
  EXPECT_FALSE(engine().options.savePropertiesPrompt);
  EXPECT_EQ(engine().application.defaultSaveFormat, u"");
  EXPECT_EQ(isWordWindowLocked(), 1);
  EXPECT_NE(host::win32::lockedWindow(), 0u);

  // The edit moves the selection and changes the settings; the inner close leaves all of it.
  wordSelection().setRange(12, 12);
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
  EXPECT_EQ(endWordEdit(1, 1), -1);
  EXPECT_EQ(wordEditDepth(), 0);
  EXPECT_TRUE(window().view.showAll);
  beginWordEdit();
  EXPECT_EQ(endWordEdit(0, 0), 0);
}

} // namespace
} // namespace kivo_test
