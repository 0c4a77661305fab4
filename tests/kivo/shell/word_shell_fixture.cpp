/*
 * Adds a connected Word to the shell fixture, so that shell commands can run against documents
 * made on the spot. Set-up completes the temporary home with help pages and templates, points the
 * hosted engine at it and connects; tear-down drops the connection before the base class cleans
 * up. Documents are built through the same facade calls the shell uses, and the list helpers read
 * back recorded boxes and opened files.
 */
#include "kivo/shell/word_shell_fixture.h"
#include "support/test_paths.h"

#include "host/ui/message_box_script.h"
#include "host/win32/shell.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/word_connection.h"
#include "kivo/word/services/comment_insertion.h"
#include "kivo/word/services/word_edit_bracket.h"

#include <filesystem>

namespace kivo_test {

namespace fs = std::filesystem;

void WordShellTest::SetUp() {
  ShellTest::SetUp();
  fs::copy(std::string(KIVO_SOURCE_DIR) + "/home/help", home_ / "help",
           fs::copy_options::recursive);
  // The templates are products of the build, so they come from the binary tree, while the help
  // pages come from the source tree.
  for (const char *name : {"kivo.dot", "kivo.wiz", "kivo create template.wiz",
                           "kivo getting started.wiz", "kivo remote report.wiz"})
    fs::copy_file(fs::path(std::string(KIVO_BINARY_DIR) + "/home") / name, home_ / name);
  engine().options.templatesFolder = host::com::utf16FromUtf8(home_.string());
  // The record of opened files outlives a single test, so it is emptied here.
  host::win32::clearShellOpenCalls();
  ASSERT_EQ(connectToWord(), 1);
}

void WordShellTest::TearDown() {
  // Let go while the hosted Word still exists; that is a member of the fixture and is destroyed
  // after TearDown.
  wordApplication.reset();
  ShellTest::TearDown();
}

std::vector<int> WordShellTest::makeDocument(const std::vector<MarkedText> &pieces,
                                             const std::string &name) {
  addNewDocument();
  std::vector<int> marks;
  {
    // The bracket covers only the insertions and ends before the document is saved.
    KivoWordEdit edit;
    for (const MarkedText &piece : pieces) {
      // A negative type, the default, means plain text, which adds no entry to the answer.
      if (piece.type < 0) {
        insertTextAtSelection(piece.text, 0);
        continue;
      }
      KivoStatus status;
      // Taken before the marker goes in, so the answer holds the place where it was inserted and
      // not where the selection stands afterwards.
      marks.push_back(static_cast<int>(currentSelectionStart()));
      insertAnnotation(status, marks.back(), piece.type, piece.isEnd, piece.text);
      EXPECT_TRUE(status.isOk()) << status.getMessage();
    }
  }
  if (!name.empty()) {
    const KivoStatus saved = saveActiveDocumentAs((folder_.path() / name).string(), 0);
    EXPECT_TRUE(saved.isOk()) << saved.getMessage();
  }
  return marks;
}

std::vector<std::string> WordShellTest::shownTexts() {
  std::vector<std::string> texts;
  for (const auto &box : host::ui::ShownMessageBoxes())
    texts.push_back(box.text);
  return texts;
}

std::vector<std::string> WordShellTest::openedFiles() {
  std::vector<std::string> files;
  for (const auto &call : host::win32::shellOpenCalls())
    files.push_back(call.file);
  return files;
}

} // namespace kivo_test
