// The questions the add-in's commands ask of the active document, on documents in the engine:
// whether it holds comments or a command of a kind, whether it was saved, the comment right
// after the insertion point, and the window of a document named in another letter case.
#include "kivo/foundation/messages.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/document_queries.h"
#include "kivo/word/services/marker_document_fixture.h"
#include "kivo/word/services/marker_keywords.h"

#include <string>

namespace kivo_test {
namespace {

TEST_F(MarkerDocumentTest, CommentsAndCommandKindsOfTheActiveDocument) {
  type("Plain text");
  EXPECT_FALSE(countComments());
  EXPECT_FALSE(hasCommentWithKeyword(kMarkerLink));
  // A person's comment counts as a comment, not as a command.
  addMarker("JD", "a remark");
  EXPECT_TRUE(countComments());
  EXPECT_FALSE(hasCommentWithKeyword(kMarkerRepeat));
  addMarker("ENDLINK", "Shop:Customer:7");
  EXPECT_TRUE(hasCommentWithKeyword(kMarkerLink));
  EXPECT_FALSE(hasCommentWithKeyword(kMarkerRepeat));
  addMarker("REPEAT", "R:x");
  EXPECT_TRUE(hasCommentWithKeyword(kMarkerRepeat));
}

TEST_F(MarkerDocumentTest, ADocumentHasAPathOnceSaved) {
  type("Text");
  EXPECT_FALSE(hasDocumentPath());
  saveAndReopen("Saved.docx");
  EXPECT_TRUE(hasDocumentPath());
}

TEST_F(MarkerDocumentTest, TheCommentAfterTheInsertionPoint) {
  type("ab");
  mark(kMarkerOpen, 0, "C:Shop:Customer:1");
  type("cd");
  const long mark = 2;
  struct Row {
    long cursor;
    const char *text;
  };
  const Row rows[] = {{mark, "C:Shop:Customer:1"}, {0, ""}, {mark + 1, ""}};
  for (const Row &row : rows) {
    setSelectionRange(row.cursor, row.cursor);
    EXPECT_EQ(getCharAfterCursor().str(), row.text) << row.cursor;
    EXPECT_EQ(currentSelectionStart(), row.cursor);
    EXPECT_EQ(currentSelectionEnd(), row.cursor);
  }
}

TEST_F(MarkerDocumentTest, RequiringAnOpenDocumentActivatesItsWindowIgnoringCase) {
  type("First");
  saveAndReopen("Plan.docx");
  addNewDocument();
  KivoStatus status;
  requireOpenDocument(status, KivoString("PLAN.DOCX"));
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(getActiveDocumentName().str(), "Plan.docx");
  requireOpenDocument(status, KivoString("Other.docx"));
  EXPECT_EQ(status.getCode(), 13);
  EXPECT_EQ(status.getMessage(), loadString(kMsgNoWindowWithCaption));
  EXPECT_EQ(getActiveDocumentName().str(), "Plan.docx");
}

} // namespace
} // namespace kivo_test
