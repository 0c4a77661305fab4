/*
 * Works on Word's open documents: it finds one by number or full name, reads and writes its
 * properties, and opens, adds, saves or closes documents. Numbers start at 1 as in Word's
 * collection, and the functions that take an index use 0 for the active document. A failure takes
 * one of three routes: a guarded call answers with its default, saving under a name or renaming
 * turns the error into a status, and the remaining calls let it reach the caller. Deleting
 * comments works through the user's selection, which is left collapsed afterwards.
 */
#include "kivo/word/automation/document_list.h"

#include "host/word/interfaces/office_document_properties.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"

using namespace kivo_automation;

namespace {

constexpr int kSaveFailed = 58;

ComPtr<Documents> documents() { return wordGet(application(), &Application::get_Documents); }

ComPtr<Document> documentAt(const ComPtr<Documents> &all, long index) {
  Variant position = longVariant(index);
  return wordGet(all, &Documents::Item, position.get());
}

// A number from findOpenDocument can be passed on here, but its 0 for "not found" would select the
// active document, so callers must test its result first.
ComPtr<Document> documentOrActive(int documentIndex) {
  return documentIndex == 0 ? activeDocument() : documentAt(documents(), documentIndex);
}

// Word hands the property collections over as a plain IDispatch, so the typed interface has to be
// queried before its methods can be used.
ComPtr<DocumentProperties> propertiesOf(ComPtr<IDispatch> holder) {
  ComPtr<DocumentProperties> properties;
  checkResult(holder.queryInterface(properties));
  return properties;
}

ComPtr<DocumentProperty> propertyAt(const ComPtr<DocumentProperties> &properties, long index) {
  Variant position = longVariant(index);
  return wordGet(properties, &DocumentProperties::get_Item, *position.get(), LCID{0});
}

KivoString propertyValue(const ComPtr<DocumentProperty> &property) {
  Variant value = wordGet(property, &DocumentProperty::get_Value, LCID{0});
  return variantText(*value.get());
}

KivoString builtInProperty(const ComPtr<Document> &document, long index) {
  // The guard spans the whole chain, from fetching the collection to converting the value, so a
  // property that has no readable value does not keep the others from being read.
  return guarded(
      [&] {
        return propertyValue(propertyAt(
            propertiesOf(wordGet(document, &Document::get_BuiltInDocumentProperties)), index));
      },
      KivoString());
}

// Word counts the final paragraph mark as a character, so a blank document has 1, not 0. The name
// only has to begin with "Document": "Document3" passes, "My Document" does not.
bool isEmptyNewDocument(const ComPtr<Document> &document) {
  KivoString name = fromWord(wordGet(document, &Document::get_Name));
  LONG characters = guardedCount(wordGet(document, &Document::get_Characters));
  return name.find("Document") == 0 && characters == 1;
}

} // namespace

KivoSummaryInfo readDocumentProperties(int documentIndex) {
  ComPtr<Document> document = documentOrActive(documentIndex);
  KivoSummaryInfo info;
  // The numbers 1 to 5 are values of Word's WdBuiltInProperty enumeration and must stay paired
  // with these fields.
  info.title = builtInProperty(document, 1);
  info.subject = builtInProperty(document, 2);
  info.author = builtInProperty(document, 3);
  info.keywords = builtInProperty(document, 4);
  info.comments = builtInProperty(document, 5);
  return info;
}

KivoString documentFullName(int documentIndex) {
  return fromWord(wordGet(documentOrActive(documentIndex), &Document::get_FullName));
}

int documentReadOnly(int documentIndex) {
  return wordGet(documentOrActive(documentIndex), &Document::get_ReadOnly) != VARIANT_FALSE ? 1 : 0;
}

void addCustomProperty(const KivoString &name, const KivoString &value) {
  ComPtr<DocumentProperties> properties =
      propertiesOf(wordGet(activeDocument(), &Document::get_CustomDocumentProperties));
  Variant type = longVariant(msoPropertyTypeString);
  Variant text = textVariant(value);
  Variant missing = Variant::missing();
  // VARIANT_FALSE stands for LinkToContent: the property holds its own text instead of following a
  // bookmark, which is why the link source is passed as missing.
  wordGet(properties, &DocumentProperties::Add, toBstr(name).get(), VARIANT_FALSE, *type.get(),
          *text.get(), *missing.get(), LCID{0});
}

KivoString getCustomProperty(const KivoString &name) {
  ComPtr<DocumentProperties> properties =
      propertiesOf(wordGet(activeDocument(), &Document::get_CustomDocumentProperties));
  LONG count = wordGet(properties, &DocumentProperties::get_Count);
  // Walking the collection, instead of asking Word for the name, lets an absent name end in an
  // empty text and not in an error. A property whose value is empty gives the same result.
  for (LONG i = 1; i <= count; ++i) {
    ComPtr<DocumentProperty> property = propertyAt(properties, i);
    if (sameName(fromWord(wordGet(property, &DocumentProperty::get_Name, LCID{0})), name)) {
      return propertyValue(property);
    }
  }
  return KivoString();
}

int findOpenDocument(const KivoString &fullName, int &index) {
  // Set before the search, so that the caller's variable holds 0 when no document matches.
  index = 0;
  ComPtr<Documents> all = documents();
  LONG count = guardedCount(all);
  for (LONG i = 1; i <= count; ++i) {
    if (sameName(fromWord(wordGet(documentAt(all, i), &Document::get_FullName)), fullName)) {
      index = static_cast<int>(i);
      return 1;
    }
  }
  return 0;
}

int documentHoldsBookmark(int documentIndex, const KivoString &name) {
  ComPtr<Bookmarks> bookmarks = wordGet(documentOrActive(documentIndex), &Document::get_Bookmarks);
  return wordGet(bookmarks, &Bookmarks::Exists, toBstr(name).get()) != VARIANT_FALSE ? 1 : 0;
}

int findDocumentWithTemplate(const KivoString &templateName) {
  ComPtr<Documents> all = documents();
  LONG count = wordGet(all, &Documents::get_Count);
  for (LONG i = 1; i <= count; ++i) {
    ComPtr<Document> document = documentAt(all, i);
    // Word gives a template's name without its folder, so templateName must come without one too.
    if (sameName(fromWord(wordGet(attachedTemplateOf(document), &Template::get_Name)),
                 templateName) &&
        wordGet(wordGet(document, &Document::get_Characters), &Characters::get_Count) > 1) {
      return 1;
    }
  }
  return 0;
}

void listOpenDocuments(QX_TUnboundedSequence<KivoString> &names) {
  ComPtr<Documents> all = documents();
  LONG count = guardedCount(all);
  for (LONG i = 1; i <= count; ++i) {
    names.Append(fromWord(wordGet(documentAt(all, i), &Document::get_FullName)));
  }
}

void openDocument(const KivoString &fileName, short readOnly) {
  Variant name = textVariant(fileName);
  // False for ConfirmConversions keeps Word from asking which converter to use when the file is
  // not in its own format.
  Variant confirm(false);
  Variant readOnlyFlag = boolVariantHolding(readOnly);
  Variant addToRecent = boolVariantHolding(1);
  Variant m = Variant::missing();
  wordGet(documents(), &Documents::Open, name.get(), confirm.get(), readOnlyFlag.get(),
          addToRecent.get(), m.get(), m.get(), m.get(), m.get(), m.get(), m.get(), m.get(),
          m.get());
}

bool openEmptiedFileOfActiveDocument(const KivoString &fileName) {
  // Word's refusal leaves the file to be read as before.
  return guarded(
      [&] {
        // A null document from Word and an error caught by the guard both end in false.
        return wordGet(activeDocument(), &Document::OpenFileShell, toBstr(fileName).get()) !=
               nullptr;
      },
      false);
}

void addDocument(const KivoString &templateName) {
  Variant name = textVariant(templateName);
  Variant m = Variant::missing();
  wordGet(documents(), &Documents::Add, name.get(), m.get(), m.get(), m.get());
}

void closeEmptyDocumentsNamedDocument() {
  ComPtr<Documents> all = documents();
  LONG count = guardedCount(all);
  // A closing renumbers the documents behind it, so the count is read again and the search starts
  // over at 1. With a blank document at 2 of 3, two remain after the closing and both are examined
  // again. The loop ends once a pass reaches the end without closing anything.
  for (LONG i = 1; i >= 1 && i <= count;) {
    ComPtr<Document> document = documentAt(all, i);
    ++i;
    if (isEmptyNewDocument(document)) {
      // Without this, Word could stop to ask the user about unsaved changes.
      Variant doNotSave(false);
      Variant m = Variant::missing();
      wordCall(document, &Document::Close, doNotSave.get(), m.get(), m.get());
      count = guardedCount(all);
      i = 1;
    }
  }
}

void closeEmptyUntitledDocuments() { closeEmptyDocumentsNamedDocument(); }

KivoStatus saveActiveDocumentAs(const KivoString &fileName, int fileFormat) {
  try {
    Variant name = textVariant(fileName);
    Variant format = longVariant(fileFormat);
    Variant m = Variant::missing();
    wordCall(activeDocument(), &Document::SaveAs, name.get(), format.get(), m.get(), m.get(),
             m.get(), m.get(), m.get(), m.get(), m.get(), m.get(), m.get());
  } catch (const ComError &error) {
    return KivoStatus(kSaveFailed, fromWord(error.Description()));
  }
  return KivoStatus();
}

KivoStatus renameActiveDocument(const KivoString &fileName) {
  try {
    wordCall(activeDocument(), &Document::put_FullName, toBstr(fileName).get());
  } catch (const ComError &error) {
    return KivoStatus(kSaveFailed, fromWord(error.Description()));
  }
  return KivoStatus();
}

int resaveActiveDocument() {
  ComPtr<Document> document = activeDocument();
  return guarded(
      [&] {
        // An empty path means the document has never been saved, so there is no full name with a
        // folder to save under and Save is left to handle it. Otherwise the document is saved over
        // its own file, with the format given explicitly as Word's document format.
        if (!wordGet(document, &Document::get_Path).empty()) {
          (void)saveActiveDocumentAs(fromWord(wordGet(document, &Document::get_FullName)),
                                     wdFormatDocument);
        } else {
          wordCall(document, &Document::Save);
        }
        return 1;
      },
      0);
}

void saveActiveDocumentAsHtml(int deleteComments, const KivoString &fileName) {
  KivoString name =
      fileName.isEmpty() ? fromWord(wordGet(activeDocument(), &Document::get_Name)) : fileName;
  // Only a dot of the file name itself starts an extension, not one of a folder.
  std::size_t dot = name.str().rfind('.');
  std::size_t folderEnd = name.str().find_last_of("/\\");
  // In "C:/my.files/report" the last dot is at 5 and the last separator at 11, so the name has no
  // extension and nothing is saved. This test has to precede the deletion of the comments, so that
  // an unusable name leaves the document unchanged.
  if (dot == std::string::npos || dot == 0 || (folderEnd != std::string::npos && dot < folderEnd)) {
    return;
  }
  if (deleteComments != 0) {
    deleteAllComments();
  }
  Variant htmlName = textVariant(KivoString(name.str().substr(0, dot) + ".htm"));
  Variant format = longVariant(wdFormatHTML);
  Variant m = Variant::missing();
  wordCall(activeDocument(), &Document::SaveAs, htmlName.get(), format.get(), m.get(), m.get(),
           m.get(), m.get(), m.get(), m.get(), m.get(), m.get(), m.get());
}

void deleteAllComments() {
  long saved = currentSelectionStart();
  ComPtr<Document> document = activeDocument();
  LONG count = wordGet(wordGet(document, &Document::get_Comments), &Comments::get_Count);
  ComPtr<View> view = activeView();
  // The reference marks are hidden text and are deleted through the selection, so hidden text is
  // shown meanwhile. Remembering whether it was switched on here keeps a user's own setting from
  // being turned off at the end.
  bool switchedOn = wordGet(view, &View::get_ShowHiddenText) == VARIANT_FALSE;
  if (switchedOn) {
    wordCall(view, &View::put_ShowHiddenText, VARIANT_TRUE);
  }
  OnExit hideAgain([&] {
    if (switchedOn) {
      wordCall(view, &View::put_ShowHiddenText, VARIANT_FALSE);
    }
  });
  // A deletion that leaves the count as it was must not hold the loop for ever.
  for (LONG rounds = count; count > 0 && rounds > 0; --rounds) {
    // The count doubles as the number of the last comment. With 3 comments, number 3 is deleted,
    // the count is read again as 2, and number 2 is next. A mark is one character long, so the
    // selection from mark to mark + 1 takes just that, and deleting it removes the comment.
    ComPtr<Comments> comments = wordGet(document, &Document::get_Comments);
    long mark = wordGet(wordGet(wordGet(comments, &Comments::Item, count), &Comment::get_Reference),
                        &Range::get_Start);
    setSelectionBounds(mark, mark + 1);
    deleteAtSelection(wdCharacter, 1);
    count = guardedCount(wordGet(document, &Document::get_Comments));
  }
  setSelectionBounds(saved, saved);
}

void reloadActiveDocument() { wordCall(activeDocument(), &Document::Reload); }

// When the active document cannot be had, the pointer stays null and fullName answers with an
// empty text without calling Word.
KivoHeldDocument::KivoHeldDocument()
    : document_(guarded([] { return activeDocument(); }, ComPtr<Document>())) {}

KivoString KivoHeldDocument::fullName() const {
  if (!document_)
    return KivoString();
  // After the document is closed the pointer is still set but calls through it fail, so the null
  // test alone would not be enough.
  return guarded([&] { return fromWord(wordGet(document_, &Document::get_FullName)); },
                 KivoString());
}
