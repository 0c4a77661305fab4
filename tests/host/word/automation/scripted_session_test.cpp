// A session driven through the COM surface only, as the add-in drives Word: a document is
// built, saved as .docx and as a web page, closed, opened again and read back.
#include "automation_test_support.h"
#include "support/temp_dir.h"
#include "support/word_engine_harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace kivo_test;

// Drives one long session and compares what is read back with what was put in. The reader of raw
// file bytes serves the web page check; the test itself works through COM calls, apart from the
// session clock, which it sets on the engine. The steps build on one another: character positions
// count the comment mark and field characters added before them, so moving or dropping an edit
// shifts the numbers after it. The values checked at the end come from the .docx as Save left it,
// because the web page goes to a file of its own.
std::string fileText(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ScriptedSession, BuildSaveCloseReopenAndReadBack) {
  TempDir folder;
  const std::filesystem::path picture = folder.path() / "logo.png";
  writePng(picture);
  WordEngineHarness word;
  const ComPtr<Application> &app = word.application();
  // Set before the comment is added, because the comment takes its initials from the application
  // when it is created.
  wordCall(app, &Application::put_UserInitials, Bstr(u"REPEAT").get());

  ComPtr<Document> document = addDocument(app);
  EXPECT_EQ(wordGet(document, &Document::get_Name), u"Document1");
  // An empty document still holds its final paragraph mark, hence one character and not zero.
  EXPECT_EQ(wordGet(wordGet(document, &Document::get_Characters), &Characters::get_Count), 1);

  // Text goes in before the final paragraph mark.
  wordCall(rangeOf(document, 0, 0), &Range::InsertAfter,
           Bstr(u"Orders of customer\ra;b\rc;d\r").get());
  // The edit clears the saved flag; the first SaveAs below has to set it again.
  EXPECT_EQ(wordGet(document, &Document::get_Saved), VARIANT_FALSE);

  // A comment over "Orders" takes the user's initials of the moment.
  auto comments = wordGet(document, &Document::get_Comments);
  Variant commentText = text(u"OPEN Customer");
  auto comment = wordGet(comments, &Comments::Add, rangeOf(document, 0, 6).get(), &commentText);
  EXPECT_EQ(wordGet(comment, &Comment::get_Initial), u"REPEAT");
  EXPECT_EQ(wordGet(comment, &Comment::get_Index), 1);
  // The mark goes in right behind the commented text: "Orders" fills positions 0 to 5, so the mark
  // stands at 6 and everything after it moves up by one.
  EXPECT_EQ(wordGet(wordGet(comment, &Comment::get_Reference), &Range::get_Start), 6);
  EXPECT_EQ(wordGet(wordGet(comment, &Comment::get_Range), &Range::get_Text), u"OPEN Customer");
  // Changes this comment alone. The application keeps "REPEAT", so reading "OPEN" from the
  // reopened file shows that the comment's own initials were stored.
  wordCall(comment, &Comment::put_Initial, Bstr(u"OPEN").get());

  // A bookmark and a hyperlink.
  auto bookmarks = wordGet(document, &Document::get_Bookmarks);
  // "customer" went in at 10 to 18; the comment mark at 6 moved it to 11 to 19.
  Variant bookmarkRange(static_cast<IDispatch *>(rangeOf(document, 11, 19).get()));
  wordGet(bookmarks, &Bookmarks::Add, Bstr(u"Customer").get(), &bookmarkRange);
  // Covers "a;b" and "c;d" with their paragraph marks, eight characters from 20 to 28, again one
  // further on because of the comment mark.
  Variant rowsRange(static_cast<IDispatch *>(rangeOf(document, 20, 28).get()));
  wordGet(bookmarks, &Bookmarks::Add, Bstr(u"Rows").get(), &rowsRange);
  // Asked for in lower case although it was added as "Customer": bookmark names are matched
  // without regard to case.
  EXPECT_EQ(wordGet(bookmarks, &Bookmarks::Exists, Bstr(u"customer").get()), VARIANT_TRUE);
  auto hyperlinks = wordGet(document, &Document::get_Hyperlinks);
  Variant address = text(u"http://example.com/orders");
  Variant subAddress = text(u"Top");
  Variant none = missing();
  // The anchor ends at 6, before the comment mark, so the link takes in "Orders" only. The
  // arguments passed as missing are the optional ones left out.
  wordGet(hyperlinks, &Hyperlinks::Add, static_cast<IDispatch *>(rangeOf(document, 0, 6).get()),
          &address, &subAddress, &none, &none, &none);
  EXPECT_EQ(wordGet(hyperlinks, &Hyperlinks::get_Count), 1);

  // Field codes shown: the hyperlink reads as its code.
  auto view = wordGet(wordGet(document, &Document::get_ActiveWindow), &Window::get_View);
  // The view decides whether a range's text gives a field's code or its result, so it is switched
  // for this one reading and put back afterwards.
  wordCall(view, &View::put_ShowFieldCodes, VARIANT_TRUE);
  auto fields = wordGet(document, &Document::get_Fields);
  auto hyperlinkField = wordGet(fields, &Fields::Item, 1);
  EXPECT_EQ(wordGet(hyperlinkField, &Field::get_Type), 88);
  std::u16string shown = wordGet(rangeOf(document, 0, 80), &Range::get_Text);
  EXPECT_NE(shown.find(u"HYPERLINK"), std::u16string::npos) << utf8FromUtf16(shown);
  wordCall(view, &View::put_ShowFieldCodes, VARIANT_FALSE);

  // A linked picture at the end of the text is an INCLUDEPICTURE field.
  auto shapes = wordGet(document, &Document::get_InlineShapes);
  Variant link(true);
  Variant embed(false);
  // One less than the end of the content is the place just before the final paragraph mark, the
  // last point where something can be inserted.
  const LONG end = wordGet(wordGet(document, &Document::get_Content), &Range::get_End) - 1;
  Variant at(static_cast<IDispatch *>(rangeOf(document, end, end).get()));
  auto shape = wordGet(shapes, &InlineShapes::AddPicture, Bstr::fromUtf8(picture.string()).get(),
                       &link, &embed, &at);
  // Fields are numbered in document order: the hyperlink at the start is 1 and the picture at the
  // end is 2.
  EXPECT_EQ(wordGet(wordGet(fields, &Fields::Item, 2), &Field::get_Type), 67);
  EXPECT_FLOAT_EQ(wordGet(shape, &InlineShape::get_ScaleWidth), 100.0f);

  // The two paragraphs under the bookmark, which moved with the edits, become a table.
  Variant rowsName = text(u"Rows");
  auto rows = wordGet(wordGet(bookmarks, &Bookmarks::Item, &rowsName), &Bookmark::get_Range);
  // The bookmark was set at 20, before the hyperlink's field characters went in ahead of it.
  // Reading the same two rows shows that it moved along with its text.
  EXPECT_EQ(wordGet(rows, &Range::get_Text), u"a;b\rc;d\r");
  Variant separator = text(u";");
  auto table = wordGet(rows, &Range::ConvertToTable, &separator, &none, &none);
  EXPECT_EQ(wordGet(wordGet(table, &Table::get_Rows), &Rows::get_Count), 2);
  EXPECT_EQ(wordGet(wordGet(table, &Table::get_Columns), &Columns::get_Count), 2);
  auto cell = wordGet(table, &Table::Cell, 2, 1);
  // Row 2, column 1 comes from the "c" of "c;d"; the separator is gone, and a cell's text ends
  // with the end-of-cell mark, read as \r\a.
  EXPECT_EQ(wordGet(wordGet(cell, &Cell::get_Range), &Range::get_Text), u"c\r\a");

  // Taken only now, after the last edit that moves text, and compared with the reopened document.
  // Measured values are used because they depend on how many characters the hyperlink field adds.
  const LONG markBefore = wordGet(wordGet(comment, &Comment::get_Reference), &Range::get_Start);
  Variant customerName = text(u"Customer");
  const LONG bookmarkBefore =
      wordGet(wordGet(bookmarks, &Bookmarks::Item, &customerName), &Bookmark::get_Start);

  // Saved as a document, then as a web page: the document becomes the page.
  const std::string docxFile = (folder.path() / "orders.docx").string();
  Variant docxName = Variant::fromUtf8(docxFile);
  Variant docxFormat = number(wdFormatDocument);
  wordCall(document, &Document::SaveAs, &docxName, &docxFormat, &none, &none, &none, &none, &none,
           &none, &none, &none, &none);
  EXPECT_EQ(wordGet(document, &Document::get_Name), u"orders.docx");
  EXPECT_EQ(wordGet(document, &Document::get_Saved), VARIANT_TRUE);
  // A generated report is marked with a custom property; Save writes it and the time.
  auto custom = wordGet(document, &Document::get_CustomDocumentProperties).as<DocumentProperties>();
  // Added after the SaveAs above, so the .docx on disk lacks it until the Save below writes it.
  wordGet(custom, &DocumentProperties::Add, Bstr(u"KivoReport").get(), VARIANT_FALSE,
          number(msoPropertyTypeString), text(u"yes"), missing(), 0);
  // A fixed clock makes the time of saving predictable. It must be set before Save, which reads
  // it.
  word.engine().session.clock = [] { return 46000.5; };
  wordCall(document, &Document::Save);
  auto builtIn =
      wordGet(document, &Document::get_BuiltInDocumentProperties).as<DocumentProperties>();
  auto lastSaved = wordGet(builtIn, &DocumentProperties::get_Item, number(12), 0);
  Variant savedAt = wordGet(lastSaved, &DocumentProperty::get_Value, 0);
  EXPECT_EQ(savedAt.vt, VT_DATE);
  // An automation date counts days, with the time as a fraction, so .5 is noon. The half is exact
  // in binary, which allows an exact comparison.
  EXPECT_EQ(savedAt.date, 46000.5);
  Variant htmlName = Variant::fromUtf8((folder.path() / "orders.htm").string());
  Variant htmlFormat = number(wdFormatHTML);
  // Must come after Save: from here on the document is orders.htm, and a Save would no longer
  // reach the .docx.
  wordCall(document, &Document::SaveAs, &htmlName, &htmlFormat, &none, &none, &none, &none, &none,
           &none, &none, &none, &none);
  EXPECT_EQ(wordGet(document, &Document::get_Name), u"orders.htm");
  // Looks for words behind the link and the comment mark, since markup may split "Orders" from the
  // text that follows it.
  EXPECT_NE(fileText(folder.path() / "orders.htm").find("of customer"), std::string::npos);

  Variant dontSave = number(wdDoNotSaveChanges);
  // Closing without saving leaves both files as they are and prompts for nothing; the count of
  // zero then shows that the next document really is opened anew.
  wordCall(document, &Document::Close, &dontSave, &none, &none);
  EXPECT_EQ(wordGet(wordGet(app, &Application::get_Documents), &Documents::get_Count), 0);

  // Read back what the .docx kept.
  Variant fileName = Variant::fromUtf8(docxFile);
  auto documents = wordGet(app, &Application::get_Documents);
  ComPtr<Document> reopened = wordGet(documents, &Documents::Open, &fileName, &none, &none, &none,
                                      &none, &none, &none, &none, &none, &none, &none, &none);
  EXPECT_EQ(wordGet(reopened, &Document::get_FullName), utf16FromUtf8(docxFile));
  auto readComment = wordGet(wordGet(reopened, &Document::get_Comments), &Comments::Item, 1);
  EXPECT_EQ(wordGet(readComment, &Comment::get_Initial), u"OPEN");
  EXPECT_EQ(wordGet(wordGet(readComment, &Comment::get_Range), &Range::get_Text), u"OPEN Customer");
  EXPECT_EQ(wordGet(wordGet(readComment, &Comment::get_Reference), &Range::get_Start), markBefore);
  auto readBookmarks = wordGet(reopened, &Document::get_Bookmarks);
  Variant bookmarkName = text(u"Customer");
  EXPECT_EQ(wordGet(wordGet(readBookmarks, &Bookmarks::Item, &bookmarkName), &Bookmark::get_Start),
            bookmarkBefore);
  Variant first = number(1);
  auto readLink = wordGet(wordGet(reopened, &Document::get_Hyperlinks), &Hyperlinks::Item, &first);
  EXPECT_EQ(wordGet(readLink, &Hyperlink::get_Address), u"http://example.com/orders");
  EXPECT_EQ(wordGet(readLink, &Hyperlink::get_SubAddress), u"Top");
  EXPECT_EQ(wordGet(wordGet(reopened, &Document::get_Tables), &Tables::get_Count), 1);
  auto readCustom =
      wordGet(reopened, &Document::get_CustomDocumentProperties).as<DocumentProperties>();
  // Finding the property proves that Save wrote it, because it did not exist at the time of the
  // SaveAs.
  auto marker = wordGet(readCustom, &DocumentProperties::get_Item, text(u"KivoReport"), 0);
  EXPECT_EQ(Bstr(wordGet(marker, &DocumentProperty::get_Value, 0).as(VT_BSTR).bstrVal).view(),
            u"yes");
  // The link is compared as an absolute, normalized path, so a temporary folder given in another
  // form still matches.
  auto readShape = wordGet(wordGet(reopened, &Document::get_InlineShapes), &InlineShapes::Item, 1);
  EXPECT_EQ(
      wordGet(wordGet(readShape, &InlineShape::get_LinkFormat), &LinkFormat::get_SourceFullName),
      utf16FromUtf8(std::filesystem::absolute(picture).lexically_normal().string()));
}

} // namespace
