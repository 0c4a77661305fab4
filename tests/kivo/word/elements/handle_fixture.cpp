/*
 * Prepares and clears away what the handle tests share, and turns marks or selections into element
 * handles. SetUp loads the resource library and makes it the process's string source, which
 * messageText() reads, so that function needs a running fixture. The helpers that return a value
 * check with EXPECT, because a fatal ASSERT works only in functions returning void.
 */
#include "kivo/word/elements/handle_fixture.h"
#include "support/test_paths.h"

#include "kivo/foundation/messages.h"
#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/gen_doc_functions.h"

namespace kivo_test {

void HandleTest::SetUp() {
  ElementEditTest::SetUp();
  std::string error;
  resources_ = host::win32::LoadResourceLibrary(
      std::string(KIVO_SOURCE_DIR) + "/home/domains/kivo.rsc", &error);
  ASSERT_NE(resources_, nullptr) << error;
  host::win32::SetResourceHandle(resources_);
}

// Clears the string source so that no later lookup reaches the freed library, then undoes the base
// fixture last, in reverse of SetUp.
void HandleTest::TearDown() {
  host::win32::FreeResourceLibrary(resources_);
  host::win32::SetResourceHandle(nullptr);
  ElementEditTest::TearDown();
}

KivoElement HandleTest::wholeDocument() {
  KivoStatus status;
  KivoGenDoc document = currentGenDoc(status);
  KivoElement whole = document.getHighestLevelElement(status);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  return whole;
}

KivoElement HandleTest::elementOfMark(int index) {
  ElementPtr body = elementAtMark(index);
  KivoStatus status;
  KivoElement element(status, body.get());
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  return element;
}

// Moves Word's selection and leaves it there, so a test that depends on the insertion point must
// set it afterwards.
KivoElement HandleTest::elementAt(long start, long end) {
  select(start, end);
  KivoStatus status;
  int report = -1;
  KivoElement element = elementAtSelection(status, 1, 1, &report);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  return element;
}

std::string messageText(KivoMessageId id) { return loadString(id).str(); }

} // namespace kivo_test
