/*
 * Gives each test a connection to Word and a new document, and drops the application object at the
 * end. Text and comments go in either at the selection, through the facade, or at a given
 * position, through Word's own objects. The helpers work on whichever document is active, so they
 * need SetUp to have run.
 */
#include "kivo/word/automation/word_facade_fixture.h"

#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"

namespace kivo_test {

using namespace host::word::automation;

ComPtr<Document> activeWordDocument() {
  return wordGet(wordApplication, &Application::get_ActiveDocument);
}

namespace {

ComPtr<Range> rangeOf(long start, long end) {
  Variant from(static_cast<LONG>(start));
  Variant to(static_cast<LONG>(end));
  return wordGet(activeWordDocument(), &Document::Range, from.get(), to.get());
}

} // namespace

void WordFacadeTest::SetUp() {
  ASSERT_EQ(connectToWord(), 1);
  addNewDocument();
}

void WordFacadeTest::TearDown() { wordApplication.reset(); }

void WordFacadeTest::type(const char *text) { insertTextAtSelection(text, 0); }

void WordFacadeTest::addMarker(const char *initials, const char *text) {
  // The initials must be written first, so that they are in place when the comment is made.
  writeUserInitials(initials);
  insertCommentAtSelection(text);
}

void WordFacadeTest::appendText(const char *text) {
  // Stops short of the closing paragraph mark, so the text joins the last paragraph.
  long end = storyEnd() - 1;
  wordCall(rangeOf(end, end), &Range::InsertAfter, Bstr::fromUtf8(text).get());
}

void WordFacadeTest::addMarkerAt(long position, const char *initials, const char *text) {
  writeUserInitials(initials);
  Variant commentText(Bstr::fromUtf8(text));
  wordGet(wordGet(activeWordDocument(), &Document::get_Comments), &Comments::Add,
          rangeOf(position, position).get(), commentText.get());
}

long WordFacadeTest::storyEnd() {
  return wordGet(wordGet(activeWordDocument(), &Document::get_Content), &Range::get_End);
}

} // namespace kivo_test
