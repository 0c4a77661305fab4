// Tests of the document body and the document map against the word engine hosted in this
// program, with real .docx files in a temporary folder. Each test starts with the map holding
// the one new empty document the facade fixture opens.
#pragma once

#include "host/win32/string_resources.h"
#include "kivo/word/services/word_state_fixture.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <string>

namespace kivo_test {

class DocumentTest : public WordStateTest {
protected:
  // The shipped resource library is current, so statuses carry their texts.
  void SetUp() override;
  void TearDown() override;

  // A new document holding the text, saved as the file in the temporary folder; it stays open
  // and active. Answers its full path.
  std::string makeDocument(const std::string &fileName, const char *text);
  // The same, closed again in Word.
  std::string makeClosedDocument(const std::string &fileName, const char *text);
  // The active document's main text, every character as Word counts it.
  static std::string activeText();
  static std::string activeName();

  TempDir folder_;

private:
  host::win32::HINSTANCE resources_ = nullptr;
};

} // namespace kivo_test
