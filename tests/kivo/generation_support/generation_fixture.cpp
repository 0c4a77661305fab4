/*
 * Connects each generation test to the hosted word engine, loads the resource library and opens
 * one new document, then releases what outlives the test. The helpers read the engine's open
 * documents or act on the active one: makeDocument adds a document, fills it and hands it to
 * saveActiveAs, which also checks the structure of the written file.
 */
#include "kivo/generation_support/generation_fixture.h"
#include "support/test_paths.h"

#include "host/com/bstr.h"
#include "host/ui/message_box_script.h"
#include "host/word/docx/check/structure_check.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/word_connection.h"
#include "kivo/word/capi/word_api_state.h"
#include "support/word_engine_harness.h"

namespace kivo_test {

using host::word::automation::OpenDocument;

void GenerationTest::SetUp() {
  // Word's C API is found by name among the program's exports, as the add-in finds it.
  ASSERT_NE(exportedCommandDispatch(), nullptr);
  ASSERT_EQ(connectToWord(), 1);
  std::string error;
  resources_ = host::win32::LoadResourceLibrary(
      std::string(KIVO_SOURCE_DIR) + "/home/domains/kivo.rsc", &error);
  ASSERT_NE(resources_, nullptr) << error;
  host::win32::SetResourceHandle(resources_);
  host::ui::ResetMessageBoxes();
  // Every save stamps Word's clock; a fixed one keeps a document saved twice byte-identical
  // however far apart the saves fall.
  engine().session.clock = [] { return 46000.5; };
  addNewDocument();
}

// Runs even when an assertion in SetUp stopped it early; resources_ is then still null if the
// library was not reached.
void GenerationTest::TearDown() {
  host::win32::FreeResourceLibrary(resources_);
  host::win32::SetResourceHandle(nullptr);
  host::ui::ResetMessageBoxes();
  // The last result and the application pointer are not members of the fixture, so they would
  // carry over into the next test.
  setWordLastResult(0);
  wordApplication.reset();
}

std::size_t GenerationTest::documentCount() const { return engine().documents().size(); }

// The engine keeps ownership of the document. If two share a caption, the first in its list is
// given.
OpenDocument *GenerationTest::documentNamed(const std::string &caption) const {
  for (const auto &document : engine().documents()) {
    if (document->model().name == caption) {
      return document.get();
    }
  }
  return nullptr;
}

std::string GenerationTest::activeCaption() const { return engine().activeDocument().model().name; }

std::vector<std::string> GenerationTest::paragraphs(const OpenDocument &document) {
  const auto &model = document.model();
  const std::string text =
      host::com::utf8FromUtf16(model.viewText({0, model.length()}, host::word::ViewOptions{}));
  std::vector<std::string> result;
  std::size_t start = 0;
  // Only text closed by a carriage return counts. "A\rB\r\r" gives "A", "B" and an empty string,
  // which is dropped below.
  for (std::size_t mark = text.find('\r'); mark != std::string::npos;
       mark = text.find('\r', start)) {
    result.push_back(text.substr(start, mark - start));
    start = mark + 1;
  }
  // The final paragraph mark ends an empty last paragraph when the text ends with a line.
  if (!result.empty() && result.back().empty()) {
    // Just one goes, so other empty paragraphs before it stay in the result.
    result.pop_back();
  }
  return result;
}

std::vector<std::string> GenerationTest::activeParagraphs() const {
  return paragraphs(engine().activeDocument());
}

std::string GenerationTest::makeDocument(const std::string &fileName, const char *text) {
  addNewDocument();
  engine().activeDocument().model().insertText(0, host::com::utf16FromUtf8(text));
  return saveActiveAs(fileName).string();
}

std::filesystem::path GenerationTest::saveActiveAs(const std::string &fileName) {
  const std::filesystem::path path = folder_.path() / fileName;
  EXPECT_TRUE(saveActiveDocumentAs(path.string(), 0).isOk());
  const std::vector<std::string> problems = host::word::docx::checkStructure(path);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  return path;
}

} // namespace kivo_test
