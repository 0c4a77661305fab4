// The name helpers against the engine: the active document's names and window, a window found
// by its caption, a document never saved, and the canonical form of names.
#include "kivo/word/elements/document_names.h"

#include "kivo/foundation/platform/path_names.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/elements/document_fixture.h"

namespace kivo_test {
namespace {

using DocumentNames = DocumentTest;

TEST_F(DocumentNames, ActiveDocumentAndWindow) {
  // The active document is still the fixture's empty one. The later check gives false because
  // makeDocument has made another, saved document the active one.
  EXPECT_TRUE(isNeverSaved());
  const std::string path = makeDocument("plan.docx", "Plan");
  EXPECT_FALSE(isNeverSaved());
  EXPECT_EQ(activeDocumentFullName().str(), path);
  EXPECT_EQ(currentDocumentFullName().str(), path);
  EXPECT_EQ(activeWindowCaption().str(), "plan.docx");

  makeDocument("other.docx", "Other");
  KivoStatus status;
  // The caption is plan.docx, so this also shows that windows are matched without regard to case,
  // unlike names in the document map.
  activateDocumentWindow(status, "PLAN.docx");
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(activeName(), path);
  activateDocumentWindow(status, "missing.docx");
  EXPECT_EQ(status, KivoStatus(13, kMsgNoWindowWithCaption));

  // Three documents are open: the fixture's, the plan and the other one. All must go before the
  // two name functions differ: one answers an empty name, the other throws.
  closeActiveDocument(0);
  closeActiveDocument(0);
  closeActiveDocument(0);
  EXPECT_EQ(activeDocumentFullName().str(), "");
  EXPECT_ANY_THROW((void)currentDocumentFullName());
}

TEST_F(DocumentNames, CanonicalNames) {
  const std::string folder = folder_.path().string();
  // Writing a file below it creates the folder sub, so the path with sub/.. passes through a
  // folder that exists.
  folder_.write("sub/placeholder", "");
  struct Case {
    std::string name;
    std::string expected;
  } cases[] = {
      {"", ""},
      {folder + "/sub/../plan.docx", folder + "/plan.docx"},
      {folder + "\\plan.docx", folder + "/plan.docx"},
      {"Document1", currentDirectory().str() + "/Document1"},
  };
  // The rows show the rules: an empty name stays empty, a step up is resolved, backslashes become
  // slashes, and a bare name such as Document1 is placed in the current directory.
  for (const Case &row : cases) {
    EXPECT_EQ(canonicalDocumentName(KivoString(row.name)).str(), row.expected) << row.name;
  }
}

} // namespace
} // namespace kivo_test
