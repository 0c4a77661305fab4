// A template with its commands on display, saved by the engine as the running Word, stays a
// document LibreOffice reads: it prints it, and what it writes back opens with the comments in
// place. Reopened by the engine, the saved display is recognised and hides again.
#include "kivo/word/services/command_display.h"

#include "host/word/docx/check/structure_check.h"
#include "host/word/interfaces/word_calls.h"
#include "host/word_interop/libreoffice.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/word_facade_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace host::word::automation;

std::string utf8(const std::u16string &text) { return std::string(text.begin(), text.end()); }

std::string shownText() {
  return utf8(
      wordGet(wordGet(kivo_test::activeWordDocument(), &Document::get_Content), &Range::get_Text));
}

// Each comment as initials and text: "OPEN:C:FILE.ALL".
std::vector<std::string> commentsSeen() {
  ComPtr<Comments> comments = wordGet(kivo_test::activeWordDocument(), &Document::get_Comments);
  std::vector<std::string> seen;
  for (LONG i = 1; i <= wordGet(comments, &Comments::get_Count); ++i) {
    ComPtr<Comment> comment = wordGet(comments, &Comments::Item, i);
    seen.push_back(utf8(wordGet(comment, &Comment::get_Initial)) + ":" +
                   utf8(wordGet(wordGet(comment, &Comment::get_Range), &Range::get_Text)));
  }
  return seen;
}

using CommandDisplayInterop = kivo_test::WordFacadeTest;

TEST_F(CommandDisplayInterop, LibreOfficeReadsATemplateWithItsCommandsShown) {
  kivo_test::TempDir dir;
  appendText("Dear customer, your order ships today.");
  addMarkerAt(37, "ENDREP", "R:items");
  addMarkerAt(20, "REPEAT", "R:items");
  addMarkerAt(0, "OPEN", "C:FILE.ALL");
  const std::vector<std::string> commands = {"OPEN:C:FILE.ALL", "REPEAT:R:items", "ENDREP:R:items"};
  ASSERT_EQ(commentsSeen(), commands);
  showCommands(1);
  ASSERT_EQ(shownText(),
            "\x05[OPEN1] Dear customer, your \x05[REPEAT2] order ships today\x05[ENDREP3] .\r");
  const std::filesystem::path saved = dir.path() / "shown.docx";
  ASSERT_TRUE(saveActiveDocumentAs(saved.string().c_str(), wdFormatDocument).isOk());
  EXPECT_EQ(host::word::docx::checkStructure(saved), std::vector<std::string>{});
  closeActiveDocument(wdDoNotSaveChanges);

  const std::string printed =
      interop::pdfText(interop::convertWithLibreOffice(saved, "pdf", dir.path() / "pdf"));
  for (const char *words : {"Dear customer", "order ships today"}) {
    EXPECT_NE(printed.find(words), std::string::npos) << words << " missing from:\n" << printed;
  }

  const std::filesystem::path theirs =
      interop::convertWithLibreOffice(saved, "docx", dir.path() / "theirs");
  openDocument(theirs.string().c_str(), 0);
  EXPECT_EQ(commentsSeen(), commands);
  for (const char *words : {"Dear customer, your ", "order ships today"}) {
    EXPECT_NE(shownText().find(words), std::string::npos)
        << words << " missing from " << shownText();
  }
  closeActiveDocument(wdDoNotSaveChanges);

  openDocument(saved.string().c_str(), 0);
  EXPECT_EQ(areCommandsShown(), 1);
  showCommands(0);
  EXPECT_EQ(areCommandsShown(), 0);
  // Hiding takes the blank that showing typed with each label.
  EXPECT_EQ(shownText(), "\x05"
                         "Dear customer, your \x05order ships today\x05.\r");
  EXPECT_EQ(commentsSeen(), commands);
}

} // namespace
