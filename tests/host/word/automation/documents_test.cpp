// Documents made from a template, windows that follow the active document, and WordBasic's
// go-to targets.
#include "automation_test_support.h"
#include "support/word_engine_harness.h"
#include "support/test_paths.h"

#include "host/com/dispatch_driver.h"
#include "host/com/dispatch_exception.h"

#include <gtest/gtest.h>

namespace {

using namespace kivo_test;

// Checks that documents, windows, the application's Selection and WordBasic's go-to agree on which
// document is active and where its text lies. Each test starts its own engine, so default names
// begin again at Document1. The first three tests use typed interfaces, while the last two fetch
// the WordBasic object from the application and call it by name through a DispatchDriver. Text
// positions start at 0, and a paragraph mark takes up one.
const std::string kTemplate =
    std::string(KIVO_SOURCE_DIR) + "/tests/host/word/fixtures/libreoffice_template.docx";

// A document made from a template is a new one: it takes the next default name and has no path,
// while its content comes from the file and the file is remembered as its attached template.
TEST(Documents, AddFromATemplateCopiesItsContentAndAttachesIt) {
  WordEngineHarness word;
  auto documents = wordGet(word.application(), &Application::get_Documents);
  Variant templateName = Variant::fromUtf8(kTemplate);
  Variant none = missing();
  auto document = wordGet(documents, &Documents::Add, &templateName, &none, &none, &none);

  EXPECT_EQ(wordGet(document, &Document::get_Name), u"Document1");
  EXPECT_EQ(wordGet(document, &Document::get_Path), u"");
  // The fixture's comments stand in for its content; a document that merely recorded the
  // template's name would have none.
  EXPECT_GT(wordGet(wordGet(document, &Document::get_Comments), &Comments::get_Count), 0);
  Variant attached = wordGet(document, &Document::get_AttachedTemplate);
  // Asserted before pdispVal is read, since that member of the Variant's union holds a pointer
  // only when vt says so.
  ASSERT_EQ(attached.vt, VT_DISPATCH);
  ComPtr<Template> templateObject = ComPtr<IDispatch>(attached.pdispVal).as<Template>();
  EXPECT_EQ(wordGet(templateObject, &Template::get_Name), u"libreoffice_template.docx");

  // A plain new document is attached to the normal template and holds one character.
  auto blank = addDocument(word.application());
  EXPECT_EQ(wordGet(blank, &Document::get_Name), u"Document2");
  // The one character is the final paragraph mark, which an empty document still has.
  EXPECT_EQ(wordGet(wordGet(blank, &Document::get_Characters), &Characters::get_Count), 1);
  Variant normal = wordGet(blank, &Document::get_AttachedTemplate);
  EXPECT_EQ(wordGet(ComPtr<IDispatch>(normal.pdispVal).as<Template>(), &Template::get_Name),
            u"Normal.dot");

  // A template that cannot be found is an error; Add must not fall back to a blank document.
  Variant missingFile = text(u"/no/such/template.dotx");
  EXPECT_THROW(wordGet(documents, &Documents::Add, &missingFile, &none, &none, &none), ComError);
}

// The document added last is active, so the walk starts at Document2, wraps round to Document1 and
// from there leads back to Document2.
TEST(Documents, WindowsFollowTheActiveDocumentAndCycle) {
  WordEngineHarness word;
  addDocument(word.application());
  addDocument(word.application());
  auto windows = wordGet(word.application(), &Application::get_Windows);
  ASSERT_EQ(wordGet(windows, &Windows::get_Count), 2);

  auto active = wordGet(word.application(), &Application::get_ActiveWindow);
  EXPECT_EQ(wordGet(active, &Window::get_Caption), u"Document2");
  auto next = wordGet(active, &Window::get_Next);
  EXPECT_EQ(wordGet(next, &Window::get_Caption), u"Document1");
  // Reading Next does not activate the window it returns; that takes the Activate call below.
  EXPECT_EQ(wordGet(next, &Window::get_Active), VARIANT_FALSE);
  wordCall(next, &Window::Activate);
  EXPECT_EQ(
      wordGet(wordGet(word.application(), &Application::get_ActiveDocument), &Document::get_Name),
      u"Document1");
  EXPECT_EQ(wordGet(wordGet(next, &Window::get_Next), &Window::get_Caption), u"Document2");
}

// The application's Selection is always the active document's, however often it is asked for
// and whichever document was active before.
TEST(Documents, TheApplicationsSelectionIsTheActiveDocuments) {
  WordEngineHarness word;
  auto first = addDocument(word.application());
  auto second = addDocument(word.application());
  // Asks the application for the Selection on every call, because whose Selection comes back is
  // the point of the test. Returns the object used, so it can be tried again once its document is
  // closed.
  auto type = [&](std::u16string_view text) {
    auto selection = wordGet(word.application(), &Application::get_Selection);
    wordCall(selection, &Selection::TypeText, Bstr(text).get());
    return selection;
  };
  auto content = [](const ComPtr<Document> &document) {
    return wordGet(wordGet(document, &Document::get_Content), &Range::get_Text);
  };
  // Goes into the second document, which was added last and is therefore active.
  type(u"two");
  wordCall(wordGet(first, &Document::get_ActiveWindow), &Window::Activate);
  auto ofFirst = type(u"one");
  // Nothing is activated in between, so this continues at the insertion point left by the previous
  // call: "one" and then "!" give "one!".
  type(u"!");
  EXPECT_EQ(content(first), u"one!\r");
  EXPECT_EQ(content(second), u"two\r");

  Variant noSave = number(0);
  Variant none = missing();
  wordCall(first, &Document::Close, &noSave, &none, &none);
  // Closing the first document has made the second active again, with its insertion point still
  // after "two".
  type(u"?");
  EXPECT_EQ(content(second), u"two?\r");
  // A Selection object stays tied to its own document: it fails after the close and does not move
  // over to the second one.
  EXPECT_THROW(wordGet(ofFirst, &Selection::get_Start), ComError);
}

TEST(Documents, WordBasicGoesToBookmarksCellsTablesAndTheEnds) {
  WordEngineHarness word;
  auto document = addDocument(word.application());
  auto selection = wordGet(word.application(), &Application::get_Selection);
  wordCall(selection, &Selection::TypeText, Bstr(u"Intro\ra\tb\rc\td\rEnd").get());
  Variant tab = text(u"\t");
  Variant none = missing();
  // "Intro" and its mark fill positions 0 to 5, so the first row's text starts at 6. Two lines of
  // four characters each, marks included, end at 14, where "End" begins. The range thus becomes a
  // table of two rows and two columns.
  wordGet(rangeOf(document, 6, 14), &Range::ConvertToTable, &tab, &none, &none);
  Variant intro(static_cast<IDispatch *>(rangeOf(document, 0, 5).get()));
  wordGet(wordGet(document, &Document::get_Bookmarks), &Bookmarks::Add, Bstr(u"Intro").get(),
          &intro);

  DispatchDriver basic(wordGet(word.application(), &Application::get_WordBasic).detach());
  const DISPID editGoto = basic.idOfName(u"WW7_EditGoto");
  // Returns both ends of the selection as a pair, so one comparison also catches a jump that lands
  // rightly but selects too much or too little.
  auto goTo = [&](std::u16string_view target) {
    basic.InvokeHelper(editGoto, DISPATCH_METHOD, VT_EMPTY, {Variant(target)});
    return std::pair(wordGet(selection, &Selection::get_Start),
                     wordGet(selection, &Selection::get_End));
  };
  EXPECT_EQ(goTo(u"Intro"), std::pair(0, 5));
  EXPECT_EQ(goTo(u"\\StartOfDoc"), std::pair(0, 0));
  const auto tableStart = goTo(u"t+");
  EXPECT_EQ(tableStart.first, 6);
  EXPECT_EQ(goTo(u"t+"), tableStart) << "no table after it: the selection stays";
  EXPECT_EQ(goTo(u"t-"), tableStart) << "none before it either";
  // Resolved from where the selection stands: the two failed jumps left it in the first cell, at
  // 6.
  EXPECT_EQ(goTo(u"\\Cell"), std::pair(6, 7)); // the cell "a" without its end mark
  // Read from the document and not counted from the typed text, as the conversion to a table may
  // change the number of positions. The end lies after the final paragraph mark and the insertion
  // point before it, hence end - 1.
  const LONG end = wordGet(wordGet(document, &Document::get_Content), &Range::get_End);
  EXPECT_EQ(goTo(u"\\EndOfDoc").first, end - 1);
}

TEST(Documents, WordBasicAddCommandOfAMissingExportRaisesItsErrorNumber) {
  WordEngineHarness word;
  DispatchDriver basic(wordGet(word.application(), &Application::get_WordBasic).detach());
  // Caught by hand, not with EXPECT_THROW, because the code inside the exception is checked as
  // well.
  try {
    basic.InvokeHelper(basic.idOfName(u"wdAddCommand"), DISPATCH_METHOD, VT_EMPTY,
                       {Variant(static_cast<SHORT>(1)), Variant(u"NoSuchExportedFunction")});
    ADD_FAILURE() << "a command without a function was added";
  } catch (const DispatchException &error) {
    EXPECT_NE(error.wCode(), 0);
  }
  // The failed call must leave no half-registered command behind under that name.
  EXPECT_FALSE(word.engine().hasMacro(u"NoSuchExportedFunction"));
}

} // namespace
