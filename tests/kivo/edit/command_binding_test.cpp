// The command binding's rules: its mode follows the program's editing mode, a new command once
// written is the one the editor changes, a removed one is added again, texts longer than a
// command holds are refused before anything is written, and failures change nothing. The
// document work is a list of command texts here; each editor's own binding does it on Word.
#include "kivo/edit/command_binding.h"

#include "kivo/foundation/messages.h"
#include "kivo/generation/editor_command_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ListBinding : public KivoCommandBinding {
public:
  KivoStatus read(KivoString &text) override {
    ++reads;
    if (atSelection.empty())
      return KivoStatus(12, "no command at the selection");
    text = atSelection;
    return okStatus();
  }
  KivoStatus checkPlacement() override { return okStatus(); }
  KivoStatus write(const KivoString &text) override {
    if (!failure.isOk())
      return failure;
    written.push_back(text.str());
    return okStatus();
  }
  KivoStatus remove() override {
    if (!failure.isOk())
      return failure;
    written.push_back("removed");
    return okStatus();
  }

  std::string atSelection;
  KivoStatus failure;
  std::vector<std::string> written;
  int reads = 0;
};

class CommandBinding : public testing::Test {
protected:
  void TearDown() override { setEditorCommandMode(kEditorIdle); }

  static std::string textOf(const KivoCommandBinding &binding) {
    KivoString text;
    binding.getText(text);
    return text.str();
  }
};

TEST_F(CommandBinding, StartsChangingOnlyWhenTheEditingModeSaysSo) {
  const struct {
    int editingMode;
    const char *atSelection;
    int mode;
    const char *text;
  } rows[] = {
      {kEditorAddsCommand, "F:x", KivoCommandBinding::addsCommand, "F:x"},
      {kEditorIdle, "F:x", KivoCommandBinding::addsCommand, "F:x"},
      {kEditorModifiesCommand, "F:x", KivoCommandBinding::changesCommand, "F:x"},
      // A failed read is not reported and leaves the text empty.
      {kEditorModifiesCommand, "", KivoCommandBinding::changesCommand, ""},
      {kEditorAddsCommand, "", KivoCommandBinding::addsCommand, ""},
  };
  for (const auto &row : rows) {
    setEditorCommandMode(row.editingMode);
    ListBinding binding;
    binding.atSelection = row.atSelection;
    KivoStatus status(99, "before");
    EXPECT_EQ(binding.getMode(status), row.mode) << row.editingMode << row.atSelection;
    EXPECT_TRUE(status.isOk());
    EXPECT_EQ(textOf(binding), row.text);
    // Read once: the mode stays what it was when the editor opened.
    setEditorCommandMode(kEditorIdle);
    EXPECT_EQ(binding.load(status), row.mode);
    EXPECT_EQ(binding.reads, 1);
  }
}

TEST_F(CommandBinding, ASecondConfirmationChangesTheCommandAdded) {
  setEditorCommandMode(kEditorAddsCommand);
  ListBinding binding;
  binding.atSelection = "F:old";
  KivoStatus status;
  // Inserting loads first, so the new text is the one kept.
  binding.insertText("F:new", status);
  ASSERT_TRUE(status.isOk());
  EXPECT_EQ(binding.reads, 1);
  EXPECT_EQ(textOf(binding), "F:new");
  EXPECT_EQ(binding.getMode(status), KivoCommandBinding::changesCommand);
  binding.replaceText("F:newer", status);
  EXPECT_EQ(binding.written, (std::vector<std::string>{"F:new", "F:newer"}));
  EXPECT_EQ(textOf(binding), "F:newer");
  EXPECT_EQ(binding.getMode(status), KivoCommandBinding::changesCommand);

  binding.removeCommand(status);
  ASSERT_TRUE(status.isOk());
  EXPECT_EQ(textOf(binding), "");
  EXPECT_EQ(binding.getMode(status), KivoCommandBinding::addsCommand);
}

TEST_F(CommandBinding, FailuresOfTheDocumentChangeNothing) {
  setEditorCommandMode(kEditorModifiesCommand);
  ListBinding binding;
  binding.atSelection = "S:limit";
  binding.failure = KivoStatus(16, "the document refused");
  KivoStatus status;
  ASSERT_EQ(binding.getMode(status), KivoCommandBinding::changesCommand);
  for (const auto &change : {+[](KivoCommandBinding &b, KivoStatus &s) { b.insertText("S:a", s); },
                             +[](KivoCommandBinding &b, KivoStatus &s) { b.replaceText("S:a", s); },
                             +[](KivoCommandBinding &b, KivoStatus &s) { b.removeCommand(s); }}) {
    change(binding, status);
    EXPECT_EQ(status, binding.failure);
    EXPECT_EQ(textOf(binding), "S:limit");
    EXPECT_EQ(binding.getMode(status), KivoCommandBinding::changesCommand);
  }
  EXPECT_TRUE(binding.written.empty());
}

TEST_F(CommandBinding, TextsLongerThanACommandHoldsAreRefused) {
  const std::string prefix = "F:";
  const struct {
    std::string text;
    bool written;
  } rows[] = {
      {prefix + std::string(32764, 'a'), true},
      {prefix + std::string(32765, 'a'), false},
      // Characters count as Word counts them, not as bytes: "é" is one, "😀" two.
      {prefix +
           [] {
             std::string text;
             for (int n = 0; n < 32764; ++n)
               text += "\xC3\xA9";
             return text;
           }(),
       true},
      {prefix +
           [] {
             std::string text;
             for (int n = 0; n < 16382; ++n)
               text += "\xF0\x9F\x98\x80";
             return text + "a";
           }(),
       false},
  };
  for (const auto &row : rows) {
    for (bool inserting : {true, false}) {
      setEditorCommandMode(inserting ? kEditorAddsCommand : kEditorModifiesCommand);
      ListBinding binding;
      binding.atSelection = "F:old";
      KivoStatus status;
      const int mode = binding.getMode(status);
      if (inserting)
        binding.insertText(row.text, status);
      else
        binding.replaceText(row.text, status);
      EXPECT_EQ(status.isOk(), row.written) << row.text.size();
      EXPECT_EQ(binding.written.size(), row.written ? 1U : 0U);
      if (row.written)
        continue;
      EXPECT_EQ(status.getCode(), 35);
      EXPECT_EQ(status.getMessage(), loadString(kMsgCommandTooLong));
      EXPECT_EQ(textOf(binding), "F:old");
      EXPECT_EQ(binding.getMode(status), mode);
    }
  }
}

} // namespace
