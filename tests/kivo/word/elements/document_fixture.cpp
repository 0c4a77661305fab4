/*
 * Prepares a Word test that also needs message texts and a filled document map, and offers helpers
 * that make real files in the temporary folder. SetUp runs the base fixture first, because
 * registering the active document needs the one opened there. TearDown releases the library and
 * the boxes before it hands over to the base. The helpers act on whichever document is active, so
 * each document made or closed changes what the next call sees.
 */
#include "kivo/word/elements/document_fixture.h"
#include "support/test_paths.h"

#include "host/com/bstr.h"
#include "host/ui/message_box_script.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/elements/document_map.h"

namespace kivo_test {

using namespace host::word::automation;

void DocumentTest::SetUp() {
  WordStateTest::SetUp();
  std::string error;
  resources_ = host::win32::LoadResourceLibrary(
      std::string(KIVO_SOURCE_DIR) + "/home/domains/kivo.rsc", &error);
  // A failed load ends SetUp here with the loader's text, before a null library could be made
  // current.
  ASSERT_NE(resources_, nullptr) << error;
  host::win32::SetResourceHandle(resources_);
  host::ui::ResetMessageBoxes();
  registerActiveDocument();
}

void DocumentTest::TearDown() {
  host::win32::FreeResourceLibrary(resources_);
  host::win32::SetResourceHandle(nullptr);
  host::ui::ResetMessageBoxes();
  WordStateTest::TearDown();
}

std::string DocumentTest::makeDocument(const std::string &fileName, const char *text) {
  addNewDocument();
  appendText(text);
  const std::string path = (folder_.path() / fileName).string();
  // Saving gives the document its full name, and the same string is returned, so tests can use it
  // as the map's key.
  EXPECT_TRUE(saveActiveDocumentAs(path, 0).isOk());
  return path;
}

std::string DocumentTest::makeClosedDocument(const std::string &fileName, const char *text) {
  std::string path = makeDocument(fileName, text);
  closeActiveDocument(0);
  return path;
}

std::string DocumentTest::activeText() {
  ComPtr<Document> document = wordGet(wordApplication, &Application::get_ActiveDocument);
  return utf8FromUtf16(wordGet(wordGet(document, &Document::get_Content), &Range::get_Text));
}

std::string DocumentTest::activeName() { return getActiveDocumentFullName().str(); }

} // namespace kivo_test
