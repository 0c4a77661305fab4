// How members fail: the COM error with Word's HRESULT, the interface's id and Word's
// description, early or late bound; E_POINTER for a missing object; the dispatch exception with
// a 16-bit code for WordBasic.
#include "automation_test_support.h"
#include "support/word_engine_harness.h"

#include "host/com/dispatch_driver.h"
#include "host/com/dispatch_exception.h"

#include <gtest/gtest.h>

namespace {

using namespace kivo_test;

// Checks what a failing call hands its caller along three routes: typed members, late-bound calls
// and WordBasic statements. For typed members comErrorOf runs a lambda and gives back the ComError
// it raised, so code, interface id and description can be compared; the other routes catch a
// DispatchException. The order of calls matters, as several failures depend on there being no
// document yet, or on a closed one whose objects are still held.
TEST(ErrorBehaviour, FailingMembersRaiseTheComErrorWithHresultInterfaceAndDescription) {
  WordEngineHarness word;
  const ComPtr<Application> &app = word.application();
  auto documents = wordGet(app, &Application::get_Documents);

  ComError noItem = comErrorOf([&] {
    Variant five = number(5);
    wordGet(documents, &Documents::Item, &five);
  });
  EXPECT_EQ(noItem.Error(), kNoSuchMember);
  EXPECT_EQ(noItem.InterfaceId(), Documents::iid);
  EXPECT_EQ(noItem.Description(), u"The requested member of the collection does not exist.");

  // Has to come before the document is added below, since with one open ActiveDocument would
  // succeed.
  ComError noDocument = comErrorOf([&] { wordGet(app, &Application::get_ActiveDocument); });
  EXPECT_EQ(noDocument.Error(), kCommandFailed);
  EXPECT_EQ(noDocument.InterfaceId(), Application::iid);
  // The wording is left open here; it is enough that some description arrives.
  EXPECT_FALSE(noDocument.Description().empty());

  ComPtr<Document> document = addDocument(app);
  ComError negative = comErrorOf([&] { rangeOf(document, -1, 0); });
  EXPECT_EQ(negative.Error(), kValueOutOfRange);
  // The id is that of the document, the object asked for the range, as no range came into being.
  EXPECT_EQ(negative.InterfaceId(), Document::iid);

  // The name starts with a digit. The description shows that the name is refused, not the missing
  // range argument.
  ComError badName = comErrorOf([&] {
    Variant none = missing();
    wordGet(wordGet(document, &Document::get_Bookmarks), &Bookmarks::Add, Bstr(u"1st").get(),
            &none);
  });
  EXPECT_EQ(badName.Error(), kBadParameter);
  EXPECT_EQ(badName.Description(), u"Bad bookmark name.");
}

TEST(ErrorBehaviour, MissingObjectsAreInvalidPointers) {
  WordEngineHarness word;
  ComPtr<Document> document = addDocument(word.application());
  // Called on the interface itself, because wordGet supplies the result pointer and could not pass
  // a null one. The failure comes back as a plain return value, with no exception.
  EXPECT_EQ(document->get_Name(nullptr), E_POINTER);

  ComPtr<Range> none;
  // Here the object itself is null, so the error has to arise before a member is called on it.
  EXPECT_EQ(comErrorOf([&] { wordGet(none, &Range::get_Start); }).Error(), E_POINTER);
  auto comments = wordGet(document, &Document::get_Comments);
  Variant noText = missing();
  // The collection is valid, but the range to comment on is null. The text is merely missing,
  // which is a different thing from a null pointer.
  EXPECT_EQ(comErrorOf([&] { wordGet(comments, &Comments::Add, nullptr, &noText); }).Error(),
            E_POINTER);
}

// The test's own references keep the document and range objects alive after Close, so calls on
// them are still legal COM calls. They must answer with an error code, and the range, taken before
// the close, must do so as well.
TEST(ErrorBehaviour, ObjectsOfAClosedDocumentReportTheObjectDeleted) {
  WordEngineHarness word;
  ComPtr<Document> document = addDocument(word.application());
  auto range = rangeOf(document, 0, 0);
  Variant none = missing();
  Variant dontSave = number(wdDoNotSaveChanges);
  wordCall(document, &Document::Close, &dontSave, &none, &none);

  EXPECT_EQ(comErrorOf([&] { wordGet(document, &Document::get_Name); }).Error(), kObjectDeleted);
  EXPECT_EQ(comErrorOf([&] { wordGet(range, &Range::get_Text); }).Error(), kObjectDeleted);
}

TEST(ErrorBehaviour, LateBoundCallsAnswerTheExceptionRecord) {
  WordEngineHarness word;
  DispatchDriver documents(wordGet(word.application(), &Application::get_Documents).detach());
  // Asked for in lower case here and as Count below: looking up a name ignores case.
  EXPECT_EQ(documents.GetProperty(documents.idOfName(u"count"), VT_I4).lVal, 0);
  // Passes no arguments, where the typed call needs four Variants; late bound, optional ones can
  // simply be left out.
  documents.InvokeHelper(documents.idOfName(u"Add"), DISPATCH_METHOD, VT_EMPTY);
  EXPECT_EQ(documents.GetProperty(documents.idOfName(u"Count"), VT_I4).lVal, 1);

  // A failure reaches the late-bound caller with Word's code and description.
  try {
    // DISPID_VALUE names the default member, here Item, so no name lookup is needed. Only one
    // document is open, so position 9 does not exist.
    documents.InvokeHelper(DISPID_VALUE, DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH,
                           {Variant(LONG{9})});
    ADD_FAILURE() << "Item(9) answered";
  } catch (const DispatchException &error) {
    EXPECT_EQ(error.scError(), kNoSuchMember);
    EXPECT_EQ(error.description(), u"The requested member of the collection does not exist.");
  }
  // An unknown name gives this id and raises nothing, so a caller has to test the id before using
  // it.
  EXPECT_EQ(documents.idOfName(u"NoSuchMember"), DISPID_UNKNOWN);
}

TEST(ErrorBehaviour, WordBasicFailuresRaiseTheDispatchExceptionWithItsCode) {
  WordEngineHarness word;
  addDocument(word.application());
  DispatchDriver basic(wordGet(word.application(), &Application::get_WordBasic).detach());

  struct Case {
    std::u16string_view statement;
    std::u16string_view argument;
    WORD code;
  };
  // Both statements exist and fail on their argument: a style that is not there gives 5834, a
  // go-to target that is not there gives 5101.
  const Case cases[] = {{u"Style", u"No Such Style", 5834}, {u"WW7_EditGoto", u"Nowhere", 5101}};
  for (const Case &c : cases) {
    try {
      basic.InvokeHelper(basic.idOfName(c.statement), DISPATCH_METHOD, VT_EMPTY,
                         {Variant(c.argument)});
      // Reached when the call returns normally. It records the failure without ending the test, so
      // the remaining case still runs.
      ADD_FAILURE() << "no failure for " << utf8FromUtf16(c.statement);
    } catch (const DispatchException &error) {
      EXPECT_EQ(error.wCode(), c.code) << utf8FromUtf16(c.statement);
    }
  }

  // The same statement succeeds with a style that exists, on the same object, so the earlier
  // failures came from the argument and left the object usable.
  basic.InvokeHelper(basic.idOfName(u"Style"), DISPATCH_METHOD, VT_EMPTY, {Variant(u"Heading 1")});
  EXPECT_EQ(Bstr(basic.GetProperty(basic.idOfName(u"StyleName$"), VT_BSTR).bstrVal).view(),
            u"Heading 1");
}

} // namespace
