// Tests of generation against the word engine hosted in the program as the running Word, with
// the shipped resource library current and a temporary folder for the documents they save. Each
// test starts with one new empty document active, the one the user works in.
#pragma once

#include "host/win32/string_resources.h"
#include "host/word/automation/running_word.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kivo_test {

class GenerationTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  host::word::automation::WordEngine &engine() const { return word_.engine(); }
  std::size_t documentCount() const;
  // The open document whose window has the caption; null when none has.
  host::word::automation::OpenDocument *documentNamed(const std::string &caption) const;
  std::string activeCaption() const;
  // The paragraphs of a document as the view shows them (field results, no hidden text),
  // without the final empty paragraph after the last mark.
  static std::vector<std::string> paragraphs(const host::word::automation::OpenDocument &document);
  std::vector<std::string> activeParagraphs() const;
  // A new document holding the text, saved under the name in the temporary folder; it stays
  // open and active. Answers its full name.
  std::string makeDocument(const std::string &fileName, const char *text);
  // Saves the active document under the name in the temporary folder and proves its structure.
  std::filesystem::path saveActiveAs(const std::string &fileName);

  TempDir folder_;

private:
  host::word::automation::RunningWord word_;
  host::win32::HINSTANCE resources_ = nullptr;
};

} // namespace kivo_test
