// Documents, their properties, saving and web pages, through the running Word.
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/comment_positions_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/word_facade_fixture.h"

#include "host/word/interfaces/office_document_properties.h"
#include "support/temp_dir.h"

#include <filesystem>

using namespace host::word::automation;
namespace fs = std::filesystem;

namespace kivo_test {
namespace {

// The names in the order of Word's collection, which lets a test compare what is open before and
// after an operation.
std::vector<std::string> openDocumentNames() {
  ComPtr<Documents> documents = wordGet(wordApplication, &Application::get_Documents);
  std::vector<std::string> names;
  // Word's collections count from 1, so the last index is the count itself.
  for (LONG i = 1; i <= wordGet(documents, &Documents::get_Count); ++i) {
    Variant index(i);
    names.push_back(utf8FromUtf16(
        wordGet(wordGet(documents, &Documents::Item, index.get()), &Document::get_Name)));
  }
  return names;
}

// The first argument decides about the comments: 0 keeps them, 1 removes them. The ending is
// replaced from the last dot on, so "final.v2.docx" becomes "final.v2.htm" and the earlier dot
// stays in the name.
TEST_F(WordFacadeTest, WebPageTakesTheNameUpToItsLastDot) {
  TempDir folder;
  appendText("Report text");
  addMarkerAt(6, "OPEN", "O:x");
  ASSERT_TRUE(saveActiveDocumentAs((folder.path() / "report.docx").string(), 0).isOk());
  EXPECT_EQ(hasUnsavedChanges(), 0);
  EXPECT_EQ(activeDocumentSaved(), -1);

  // After this save the web page is the active document, which the name read below confirms; the
  // second save starts from it.
  saveActiveDocumentAsHtml(0, getActiveDocumentFullName());
  EXPECT_TRUE(fs::exists(folder.path() / "report.htm"));
  EXPECT_EQ(getActiveDocumentName().str(), "report.htm");
  EXPECT_EQ(getFirstCommentPosition(), 6) << "comments kept without the flag";

  saveActiveDocumentAsHtml(1, (folder.path() / "final.v2.docx").string());
  EXPECT_TRUE(fs::exists(folder.path() / "final.v2.htm"));
  EXPECT_EQ(getFirstCommentPosition(), -1);
}

// An empty name, a name whose only dot comes first and a name without a dot are all refused. The
// flag asks for the comments to be removed, so the mark still at 0 shows that the name is checked
// before anything is deleted.
TEST_F(WordFacadeTest, WebPageRefusesNamesWithoutAnExtension) {
  TempDir folder;
  addMarkerAt(0, "OPEN", "O:x");
  for (const std::string &name :
       {std::string(), std::string(".hidden"), (folder.path() / "noext").string()}) {
    saveActiveDocumentAsHtml(1, name);
    EXPECT_EQ(getFirstCommentPosition(), 0) << "nothing deleted for '" << name << "'";
  }
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

// A failing save comes back as a status and is not raised; the caller has to look at the code and
// the message.
TEST_F(WordFacadeTest, FailedSaveIsStatus58WithWordsDescription) {
  KivoStatus status = saveActiveDocumentAs("/no/such/folder/report.docx", 0);
  EXPECT_EQ(status.getCode(), 58);
  EXPECT_FALSE(status.getMessage().isEmpty());
}

// Fills the first five built-in properties, in Word's order title, subject, author, keywords and
// comments, and expects each in its own field of the record. The application and template names
// stay empty.
TEST_F(WordFacadeTest, DocumentPropertiesFillTheSummaryRecord) {
  ComPtr<IDispatch> holder = wordGet(wordGet(wordApplication, &Application::get_ActiveDocument),
                                     &Document::get_BuiltInDocumentProperties);
  ComPtr<DocumentProperties> properties = holder.as<DocumentProperties>();
  const char16_t *values[] = {u"Plan", u"Budget", u"Ann", u"money", u"draft"};
  for (LONG i = 1; i <= 5; ++i) {
    Variant index(i);
    // The properties count from 1 and the array from 0, hence the shifted index.
    Variant value(std::u16string_view(values[i - 1]));
    wordCall(wordGet(properties, &DocumentProperties::get_Item, *index.get(), LCID{0}),
             &DocumentProperty::put_Value, LCID{0}, *value.get());
  }
  KivoSummaryInfo info = readDocumentProperties(0);
  EXPECT_EQ(info.applicationName.str(), "");
  EXPECT_EQ(info.title.str(), "Plan");
  EXPECT_EQ(info.subject.str(), "Budget");
  EXPECT_EQ(info.author.str(), "Ann");
  EXPECT_EQ(info.keywords.str(), "money");
  EXPECT_EQ(info.comments.str(), "draft");
  EXPECT_EQ(info.templateName.str(), "");

  // With a new document active, 0 reads its empty title, while 1 still reaches the first document.
  addNewDocument();
  EXPECT_EQ(readDocumentProperties(1).title.str(), "Plan");
  EXPECT_EQ(readDocumentProperties(0).title.str(), "");
}

// The name is found whatever its case, and a property that does not exist reads as empty text.
TEST_F(WordFacadeTest, CustomPropertiesReadBackByName) {
  addCustomProperty("KivoReport", "Plan.docx");
  EXPECT_EQ(getCustomProperty("kivoreport").str(), "Plan.docx");
  EXPECT_EQ(getCustomProperty("Other").str(), "");
}

// Both functions must keep a document that has text and one that has a file, even when that one is
// empty. Of the four opened here, the first and third are untitled and empty and have to go.
TEST_F(WordFacadeTest, EmptyUntitledDocumentsAreClosed) {
  const std::pair<const char *, void (*)()> closers[] = {
      {"closeEmptyUntitledDocuments", closeEmptyUntitledDocuments},
      {"closeEmptyNewDocuments", closeEmptyNewDocuments},
  };
  TempDir folder;
  for (const auto &[name, closeEmpty] : closers) {
    // Everything is closed at the start of a round, so that each function meets the same four
    // documents. It also closes the file of the round before, which is saved again under the same
    // path.
    while (getWindowCount() > 0) {
      closeActiveDocument(0);
    }
    addNewDocument();
    addNewDocument();
    appendText("typed");
    addNewDocument();
    addNewDocument();
    ASSERT_TRUE(saveActiveDocumentAs((folder.path() / "My Document.docx").string(), 0).isOk());
    // Word picks the names of new documents, so they are read before the closing; before[1] is the
    // one with typed text.
    std::vector<std::string> before = openDocumentNames();
    ASSERT_EQ(before.size(), 4u);
    closeEmpty();
    EXPECT_EQ(openDocumentNames(), (std::vector<std::string>{before[1], "My Document.docx"}))
        << name;
  }

  int index = -1;
  // The path is compared without regard to case, and the index counts from 1: the saved document
  // is the second of the two left. The same file name in another folder is no match, and the index
  // is then set to 0.
  EXPECT_EQ(findOpenDocument(KivoString((folder.path() / "MY DOCUMENT.DOCX").string()), index), 1);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(findOpenDocument("/elsewhere/My Document.docx", index), 0);
  EXPECT_EQ(index, 0);
}

// The unit is set on Word's options and its short name read back: inches give the quote mark, and
// a number outside the known units gives empty text.
TEST_F(WordFacadeTest, MeasurementUnitNames) {
  ComPtr<Options> options = wordGet(wordApplication, &Application::get_Options);
  const std::pair<LONG, const char *> units[] = {{0, "\""}, {1, "cm"}, {2, "mm"},
                                                 {3, "pt"}, {4, "pi"}, {7, ""}};
  for (auto [unit, name] : units) {
    if (FAILED(options->put_MeasurementUnit(unit))) {
      continue; // Word may refuse a unit it does not know; the name is then the last one's.
    }
    EXPECT_EQ(getMeasurementUnitName().str(), name) << unit;
  }
}

// With the last document closed, neither form of the file name may raise.
TEST_F(WordFacadeTest, FileNameIsEmptyWithoutADocument) {
  closeActiveDocument(0);
  EXPECT_EQ(getActiveDocumentFileName(0).str(), "");
  EXPECT_EQ(getActiveDocumentFileName(1).str(), "");
}

// A closed document's objects fail in Word: a guarded operation answers its neutral value, a
// raising one lets Word's error through.
TEST_F(WordFacadeTest, ObjectsOfAClosedDocumentFailGuardedOrRaising) {
  // The references are taken while the document is open and keep the objects alive past the
  // closing, so the calls below reach objects that answer with an error instead of a null pointer.
  ComPtr<Document> closed = wordGet(wordApplication, &Application::get_ActiveDocument);
  addMarkerAt(0, "OPEN", "O:x");
  ComPtr<Comments> comments = wordGet(closed, &Document::get_Comments);
  closeActiveDocument(0);
  EXPECT_EQ(isAttachedTemplate("Normal.dotm", closed.get()), 0);
  // The comments are handed over with detach, which gives up the test's own reference to them.
  long position = -1;
  try {
    (void)getFirstCommentText(position, comments.detach());
    ADD_FAILURE() << "getFirstCommentText did not raise";
  } catch (const ComError &error) {
    // Word's own error has to arrive unchanged; it differs from the E_POINTER raised when there is
    // no connection.
    EXPECT_EQ(error.Error(), kObjectDeleted);
  }
}

} // namespace
} // namespace kivo_test
