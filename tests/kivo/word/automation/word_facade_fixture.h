// Tests of the automation facade against the word engine hosted in this program as the running
// Word: connected before each test, with one new empty document active.
#pragma once

#include "host/word/automation/running_word.h"
#include "host/word/interfaces/word_calls.h"
#include "kivo/word/automation/word_connection.h"

#include <gtest/gtest.h>

namespace kivo_test {

// The hosted Word's active document, through its object model.
host::com::ComPtr<host::word::automation::Document> activeWordDocument();

class WordFacadeTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Types the text at the insertion point, which ends after it.
  static void type(const char *text);
  // Adds a comment with the initials at the insertion point.
  static void addMarker(const char *initials, const char *text);
  // The same without the selection: text before the final paragraph mark, a comment whose mark
  // goes to the position.
  static void appendText(const char *text);
  static void addMarkerAt(long position, const char *initials, const char *text);
  static long storyEnd();

  host::word::automation::RunningWord word_;
};

} // namespace kivo_test
