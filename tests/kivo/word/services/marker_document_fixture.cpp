/*
 * Builds Word documents whose comments are START and END markers, and lets a test save them and
 * read them back from the file. Text and markers go in at the selection one after another, so the
 * order of the calls is the order in the document. The nested template is built inside a Word
 * edit, then saved, closed and opened again with the cursor at the start.
 */
#include "kivo/word/services/marker_document_fixture.h"
#include "support/test_paths.h"

#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/comment_cache.h"
#include "kivo/word/services/comment_insertion.h"
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/word_edit_bracket.h"

namespace kivo_test {

namespace {

// The base class wants a status reference before the members of a NamedDomain exist; a function's
// static is ready by then, and the domains share it.
KivoStatus &constructionStatus() {
  static KivoStatus status;
  return status;
}

} // namespace

NamedDomain::NamedDomain(const char *name) : KivoStandardDomain(constructionStatus(), name) {}

void MarkerDocumentTest::TearDown() {
  releaseCachedComments();
  WordStateTest::TearDown();
}

void MarkerDocumentTest::mark(int type, int isEnd, const char *text) {
  KivoStatus status;
  insertAnnotation(status, static_cast<int>(currentSelectionStart()), type, isEnd, text);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
}

void MarkerDocumentTest::saveAndReopen(const std::string &name) {
  const std::filesystem::path file = folder_.path() / name;
  const KivoStatus saved = saveActiveDocumentAs(file.string(), 0);
  ASSERT_TRUE(saved.isOk()) << saved.getMessage();
  closeActiveDocument(0);
  open(file);
}

void MarkerDocumentTest::open(const std::filesystem::path &file) {
  openDocument(file.string(), 0);
  setSelectionRange(0, 0);
}

void MarkerDocumentTest::buildNestedTemplate() {
  {
    // The inner block ends this edit before saveAndReopen runs.
    KivoWordEdit edit;
    type("Intro ");
    // A mark takes one position: OPEN stands at 6 after "Intro ", and with "Head " behind it the
    // first LIMIT stands at 12, as kNestedMarks says.
    mark(kMarkerOpen, 0, "C:TestFiles:Directory:/tmp");
    type("Head ");
    mark(kMarkerLimit, 0, "S:x");
    type("outer ");
    mark(kMarkerLimit, 0, "S:x");
    type("inner ");
    mark(kMarkerLimit, 1, "S:x");
    type(" tail ");
    mark(kMarkerLimit, 1, "S:x");
    type(" ");
    mark(kMarkerDisplay, 0, "F:a");
    type("value");
    mark(kMarkerDisplay, 1, "F:a");
    type(" ");
    mark(kMarkerMaster, 0, "M:r");
    mark(kMarkerRepeat, 0, "R:r");
    type("row");
    mark(kMarkerRepeat, 1, "R:r");
    mark(kMarkerMaster, 1, "M:r");
    type(" end");
  }
  saveAndReopen("nested.docx");
}

std::filesystem::path nestedTemplateFromLibreOffice() {
  return std::filesystem::path(KIVO_SOURCE_DIR) / "tests/kivo/word/services/fixtures" /
         "nested_markers_libreoffice.docx";
}

} // namespace kivo_test
