// A document's CustomXMLParts through the object model: added, read, deleted (each an edit that
// leaves the document unsaved), refused when not well-formed, reached by name, and kept by a
// save, a Save As and a document made from a template.
#include "automation_test_support.h"
#include "support/temp_dir.h"
#include "support/word_engine_harness.h"

#include "host/com/dispatch_driver.h"

#include <gtest/gtest.h>

namespace {

using namespace kivo_test;

// Exercises a document's custom XML parts against a fresh engine in each test. Three helpers wrap
// the calls that need arguments set up: partAt and addPart go through the collection, saveAs
// through the document. The first test follows counts, the Saved flag and error codes over typed
// interfaces, the second repeats add, read and delete by member name, and the third sends one part
// out to two files and reads it back. Positions in the collection start at 1.
ComPtr<CustomXMLPart> partAt(const ComPtr<CustomXMLParts> &parts, LONG index) {
  Variant position = number(index);
  return wordGet(parts, &CustomXMLParts::Item, &position);
}

// Fetches the collection anew on every call, so a test holding its own collection object also
// checks that it sees parts added through another one. The temporary Bstr lives until the full
// expression ends, which covers the call.
ComPtr<CustomXMLPart> addPart(const ComPtr<Document> &document, std::u16string_view xml) {
  return wordGet(wordGet(document, &Document::get_CustomXMLParts), &CustomXMLParts::Add,
                 Bstr(xml).get());
}

// Passes no file format, so the name's extension is all that tells a .docx from a .dotx. Returns
// the same document, which lets creating and saving be chained.
ComPtr<Document> saveAs(const ComPtr<Document> &document, const std::filesystem::path &file) {
  Variant name = Variant::fromUtf8(file.string());
  Variant none = missing();
  wordCall(document, &Document::SaveAs, &name, &none, &none, &none, &none, &none, &none, &none,
           &none, &none, &none);
  return document;
}

TEST(CustomXMLParts, AddedReadAndDeletedAsEdits) {
  WordEngineHarness word;
  kivo_test::TempDir dir;
  // Saved before anything is added, so the false Saved flag read after the first add can be put
  // down to that add.
  auto document = saveAs(addDocument(word.application()), dir.path() / "parts.docx");
  auto parts = wordGet(document, &Document::get_CustomXMLParts);
  EXPECT_EQ(wordGet(parts, &CustomXMLParts::get_Count), 0);

  auto first = addPart(document, u"<k:record xmlns:k=\"urn:kivo\"><k:r>Ä</k:r></k:record>");
  EXPECT_EQ(wordGet(document, &Document::get_Saved), VARIANT_FALSE);
  EXPECT_EQ(wordGet(first, &CustomXMLPart::get_NamespaceURI), u"urn:kivo");
  addPart(document, u"<plain/>");
  EXPECT_EQ(wordGet(parts, &CustomXMLParts::get_Count), 2);
  EXPECT_EQ(wordGet(partAt(parts, 2), &CustomXMLPart::get_XML), u"<plain/>");
  // A root element without a namespace reads as an empty string, not as an error.
  EXPECT_EQ(wordGet(partAt(parts, 2), &CustomXMLPart::get_NamespaceURI), u"");

  // Not well-formed: refused, and the document is as it was.
  wordCall(document, &Document::put_Saved, VARIANT_TRUE);
  // Nothing at all, an unclosed element, two roots, and text without an element. The error must
  // carry the collection's interface id, since it is Add that refuses.
  for (std::u16string_view bad : {u"", u"<a>", u"<a/><b/>", u"text"}) {
    ComError refused = comErrorOf([&] { addPart(document, bad); });
    EXPECT_EQ(refused.Error(), E_INVALIDARG);
    EXPECT_EQ(refused.InterfaceId(), CustomXMLParts::iid);
  }
  EXPECT_EQ(wordGet(parts, &CustomXMLParts::get_Count), 2);
  // The flag was set to true just before the loop, so a refused add that marked the document as
  // edited would show here.
  EXPECT_EQ(wordGet(document, &Document::get_Saved), VARIANT_TRUE);
  // With two parts the valid positions are 1 and 2, so 0 and 3 are the nearest ones outside at
  // either end.
  for (LONG outside : {0, 3})
    EXPECT_EQ(comErrorOf([&] { partAt(parts, outside); }).Error(), kNoSuchMember) << outside;

  // A part object follows its own part when another goes, and fails once its own is gone.
  auto second = partAt(parts, 2);
  // Saved is still true here, so the false read next comes from the deletion. The other part moves
  // from position 2 to 1, yet the object taken at position 2 must go on reading it.
  wordCall(first, &CustomXMLPart::Delete);
  EXPECT_EQ(wordGet(document, &Document::get_Saved), VARIANT_FALSE);
  EXPECT_EQ(wordGet(parts, &CustomXMLParts::get_Count), 1);
  EXPECT_EQ(wordGet(second, &CustomXMLPart::get_XML), u"<plain/>");
  EXPECT_EQ(comErrorOf([&] { wordGet(first, &CustomXMLPart::get_XML); }).Error(), kObjectDeleted);
  // A second Delete is an error, not a silent success.
  EXPECT_EQ(comErrorOf([&] { wordCall(first, &CustomXMLPart::Delete); }).Error(), kObjectDeleted);
}

TEST(CustomXMLParts, ReachedByName) {
  WordEngineHarness word;
  auto document = addDocument(word.application());
  // The copy is detached so that the driver gets a reference of its own, while document keeps the
  // one it holds.
  DispatchDriver documentByName(ComPtr<Document>(document).detach());
  Variant parts =
      documentByName.GetProperty(documentByName.idOfName(u"CustomXMLParts"), VT_DISPATCH);
  // Unlike the detached pointer above, this one still sits in its Variant, hence the false. The
  // Variant has to outlive the driver, which the order of declaration sees to.
  DispatchDriver partsByName(parts.pdispVal, false);
  Variant added =
      partsByName.InvokeHelper(partsByName.idOfName(u"Add"), DISPATCH_METHOD, VT_DISPATCH,
                               {Variant(std::u16string_view(u"<a xmlns=\"urn:a\"/>"))});
  DispatchDriver partByName(added.pdispVal, false);
  // A default namespace, declared without a prefix, counts as the root's namespace too.
  EXPECT_EQ(std::u16string(bstrView(
                partByName.GetProperty(partByName.idOfName(u"NamespaceURI"), VT_BSTR).bstrVal)),
            u"urn:a");
  EXPECT_EQ(partsByName.GetProperty(partsByName.idOfName(u"Count"), VT_I4).lVal, 1);
  partByName.InvokeHelper(partByName.idOfName(u"Delete"), DISPATCH_METHOD, VT_EMPTY);
  // The same driver counted 1 before the deletion, so the collection object follows the document
  // and is no snapshot.
  EXPECT_EQ(partsByName.GetProperty(partsByName.idOfName(u"Count"), VT_I4).lVal, 0);
}

TEST(CustomXMLParts, KeptBySavesAndByDocumentsMadeFromTheFile) {
  WordEngineHarness word;
  kivo_test::TempDir dir;
  auto document = addDocument(word.application());
  // Holds characters outside ASCII, one of them needing two UTF-16 units, so a lossy conversion on
  // the way to the file or back breaks the comparison of the whole string.
  const std::u16string xml = u"<k:record xmlns:k=\"urn:kivo\">漢字 \U0001F600</k:record>";
  addPart(document, xml);
  saveAs(document, dir.path() / "first.docx");
  saveAs(document, dir.path() / "second.dotx");
  // Two saves in a row neither drop the part nor add a second copy.
  EXPECT_EQ(wordGet(wordGet(document, &Document::get_CustomXMLParts), &CustomXMLParts::get_Count),
            1);
  // Closed without saving, so both files stay as written and the checks below work on what was
  // read from them.
  Variant dontSave = number(wdDoNotSaveChanges);
  Variant none = missing();
  wordCall(document, &Document::Close, &dontSave, &none, &none);

  auto documents = wordGet(word.application(), &Application::get_Documents);
  Variant first = Variant::fromUtf8((dir.path() / "first.docx").string());
  Variant fromTemplate = Variant::fromUtf8((dir.path() / "second.dotx").string());
  const ComPtr<Document> made[] = {
      wordGet(documents, &Documents::Open, &first, &none, &none, &none, &none, &none, &none, &none,
              &none, &none, &none, &none),
      wordGet(documents, &Documents::Add, &fromTemplate, &none, &none, &none)};
  for (const ComPtr<Document> &each : made) {
    auto parts = wordGet(each, &Document::get_CustomXMLParts);
    // Asserted, because partAt(parts, 1) would fail on an empty collection.
    ASSERT_EQ(wordGet(parts, &CustomXMLParts::get_Count), 1);
    EXPECT_EQ(wordGet(partAt(parts, 1), &CustomXMLPart::get_XML), xml);
    EXPECT_EQ(wordGet(partAt(parts, 1), &CustomXMLPart::get_NamespaceURI), u"urn:kivo");
  }
  // A plain document made in the same session starts without parts: nothing carries over from the
  // documents opened before it.
  auto blank = addDocument(word.application());
  EXPECT_EQ(wordGet(wordGet(blank, &Document::get_CustomXMLParts), &CustomXMLParts::get_Count), 0);
}

} // namespace
