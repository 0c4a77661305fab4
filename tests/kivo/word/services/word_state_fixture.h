// Tests of the edit bracket and the selection helpers against the word engine hosted in this
// program: a connected facade, the C API answered by Word, and no bracket or window lock left
// over from an earlier test.
#pragma once

#include "kivo/word/automation/word_facade_fixture.h"
#include "kivo/word/recording_dispatcher.h"

namespace kivo_test {

class WordStateTest : public WordFacadeTest {
protected:
  void SetUp() override;
  void TearDown() override;

  host::word::automation::WordEngine &engine() { return word_.engine(); }
  host::word::automation::WindowState &window();
  host::word::Selection &wordSelection();

  RecordingDispatcher dispatcher_;
};

} // namespace kivo_test
