// What the editors ask of the active document and the selection, on a template the engine
// builds: "Alpha " [LIMIT 6] "inner " [DISPLAY 13] "Val" [ENDDISP 17] " more" [ENDLIM 23] " end"
// and the final paragraph mark.
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/editor_services.h"
#include "kivo/word/elements/element_fixture.h"
#include "kivo/word/elements/saved_selection.h"
#include "kivo/word/services/view_savers.h"
#include "kivo/word/services/word_edit_bracket.h"

namespace kivo_test {
namespace {

class EditorServices : public ElementTest {
protected:
  void SetUp() override {
    ElementTest::SetUp();
    buildTemplate({{nullptr, "Alpha "},
                   {"LIMIT", "S:lim"},
                   {nullptr, "inner "},
                   {"DISPLAY", "F:name"},
                   {nullptr, "Val"},
                   {"ENDDISP", "F:name"},
                   {nullptr, " more"},
                   {"ENDLIM", "S:lim"},
                   {nullptr, " end"}});
  }
};

TEST_F(EditorServices, ModifiedAndSavedFollowTheDocument) {
  EXPECT_TRUE(isDocumentModified()) << "typed and never saved";
  EXPECT_FALSE(hasBeenSaved());
  saveAndReopen("Saved.docx");
  EXPECT_FALSE(isDocumentModified());
  EXPECT_TRUE(hasBeenSaved());
  select(0, 0);
  insertTextAtSelection("x", 0);
  EXPECT_TRUE(isDocumentModified());
  EXPECT_TRUE(hasBeenSaved()) << "a later change keeps the first save";
}

TEST_F(EditorServices, SelectionOfOneCommandRegion) {
  struct Case {
    long start, end;
    bool onCommand;
  };
  const Case cases[] = {
      {6, 24, true},   // the whole LIMIT
      {13, 18, true},  // the whole DISPLAY
      {6, 20, false},  // part of the LIMIT
      {0, 5, false},   // plain text
      {2, 2, false},   // an insertion point in plain text
  };
  for (const Case &row : cases) {
    select(row.start, row.end);
    EXPECT_EQ(selectCommandAtSelection(), row.onCommand) << row.start << ".." << row.end;
    EXPECT_EQ(currentSelectionStart(), row.start) << "the selection comes back";
    EXPECT_EQ(currentSelectionEnd(), row.end);
  }
}

TEST_F(EditorServices, SelectionKeptAndCursorPutAfterTheEditsRange) {
  KivoStatus status;
  select(2, 4);
  saveTextSelection(status);
  select(20, 20);
  restoreSelection(status);
  EXPECT_EQ(currentSelectionStart(), 2);
  EXPECT_EQ(currentSelectionEnd(), 4);

  select(7, 11);
  {
    KivoWordEdit edit;
    select(0, 0);
    restoreCursorAfterSelection(status);
    EXPECT_EQ(currentSelectionStart(), 11);
    EXPECT_EQ(currentSelectionEnd(), 11);
    edit.setClosingFlags(0, 0);
  }
  EXPECT_TRUE(status.isOk());
}

} // namespace
} // namespace kivo_test
