#include "kivo/word/services/word_state_fixture.h"

#include "host/win32/window_lock.h"
#include "kivo/word/capi/word_api_state.h"
#include "kivo/word/services/word_edit_bracket.h"
#include "kivo/word/services/word_window_lock.h"

namespace kivo_test {

void WordStateTest::SetUp() {
  WordFacadeTest::SetUp();
  dispatcher_.respond(answerFromWord);
}

void WordStateTest::TearDown() {
  EXPECT_EQ(wordEditDepth(), 0) << "a test left a bracket open";
  enableWordWindowUpdates(1);
  host::win32::LockWindowUpdate(0);
  // Word's last C API result is module state: a refusal provoked by one test must not fail the
  // next one run in the same process.
  setWordLastResult(0);
  WordFacadeTest::TearDown();
}

host::word::automation::WindowState &WordStateTest::window() {
  return engine().activeDocument().window;
}

host::word::Selection &WordStateTest::wordSelection() {
  return engine().activeDocument().selection();
}

} // namespace kivo_test
