/*
 * Wraps Word's object model in plain functions that mostly act on the active document. No document
 * is kept between calls: it is looked up anew each time, so two calls in a row can reach different
 * documents if the person switches in between. Some name and template queries run inside guarded
 * with a fallback value; the other functions give none, so their callers have to be ready for a
 * failing Word call.
 */
#include "kivo/word/automation/active_document_facade.h"

#include "host/word/interfaces/office_document_properties.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/document_list.h"

using namespace kivo_automation;

void addNewDocument() {
  // The optional arguments are passed as missing, which leaves Word to use its defaults.
  Variant missing = Variant::missing();
  wordGet(wordGet(application(), &Application::get_Documents), &Documents::Add, missing.get(),
          missing.get(), missing.get(), missing.get());
}

void closeActiveDocument(int saveOption) {
  Variant save = shortVariant(saveOption);
  Variant originalFormat = shortVariant(0);
  Variant missing = Variant::missing();
  wordCall(activeDocument(), &Document::Close, save.get(), originalFormat.get(), missing.get());
}

void saveActiveDocument() { wordCall(activeDocument(), &Document::Save); }

// The value is Word's VARIANT_BOOL, where true is -1, so test it against zero and not against 1.
// hasUnsavedChanges turns the same property round into a plain 1 or 0.
int activeDocumentSaved() { return wordGet(activeDocument(), &Document::get_Saved); }

int hasUnsavedChanges() {
  return wordGet(activeDocument(), &Document::get_Saved) == VARIANT_FALSE ? 1 : 0;
}

// This changes only Word's mark for unsaved changes; nothing is written to disk.
void setDocumentSaved(int flag) {
  wordCall(activeDocument(), &Document::put_Saved, static_cast<VARIANT_BOOL>(flag));
}

int isActiveDocumentReadOnly() { return wordGet(activeDocument(), &Document::get_ReadOnly); }
int activeDocumentReadOnly() { return isActiveDocumentReadOnly(); }

// The counts are discarded, as the reads matter only for whether they succeed. There is no return
// of 0, so the result alone never reports a failure.
int probeActiveDocument() {
  ComPtr<Document> document = activeDocument();
  wordGet(wordGet(document, &Document::get_Characters), &Characters::get_Count);
  wordGet(wordGet(document, &Document::get_Paragraphs), &Paragraphs::get_Count);
  wordGet(wordGet(document, &Document::get_Comments), &Comments::get_Count);
  return 1;
}

KivoString getActiveDocumentFullName() {
  return fromWord(wordGet(activeDocument(), &Document::get_FullName));
}

long long activeDocumentContentRevision() {
  return wordGet(activeDocument(), &Document::get_ContentRevision);
}

KivoString getActiveDocumentName() {
  return fromWord(wordGet(activeDocument(), &Document::get_Name));
}

KivoString getActiveDocumentFileName(int fullName) {
  // The lookup runs inside the lambda, so a failure to get the document falls under the fallback
  // too.
  return guarded(
      [&] { return fullName != 0 ? getActiveDocumentFullName() : getActiveDocumentName(); },
      KivoString());
}

KivoString getLastSavedTimeText() {
  ComPtr<IDispatch> holder = wordGet(activeDocument(), &Document::get_BuiltInDocumentProperties);
  ComPtr<DocumentProperties> properties;
  // Word hands the properties out as a plain IDispatch, so the typed interface has to be asked for
  // before an item can be read.
  checkResult(holder.queryInterface(properties));
  Variant timeLastSaved = longVariant(12);
  ComPtr<DocumentProperty> property =
      wordGet(properties, &DocumentProperties::get_Item, *timeLastSaved.get(), LCID{0});
  Variant value = wordGet(property, &DocumentProperty::get_Value, LCID{0});
  return variantText(*value.get());
}

KivoString getAttachedTemplateName() {
  return guarded(
      [] { return fromWord(wordGet(attachedTemplateOf(activeDocument()), &Template::get_Name)); },
      KivoString());
}

KivoString getAttachedTemplateFullName() {
  return guarded(
      [] {
        return fromWord(wordGet(attachedTemplateOf(activeDocument()), &Template::get_FullName));
      },
      KivoString());
}

int attachedTemplateModified() {
  return wordGet(attachedTemplateOf(activeDocument()), &Template::get_Saved) == VARIANT_FALSE ? 1
                                                                                              : 0;
}

// A 0 can mean another template or a failed query; the two cannot be told apart here.
int isAttachedTemplate(const KivoString &templateName, Document *document) {
  return guarded(
      [&] {
        ComPtr<Document> target =
            document != nullptr ? ComPtr<Document>(document) : activeDocument();
        KivoString name = fromWord(wordGet(attachedTemplateOf(target), &Template::get_Name));
        return sameName(name, templateName) ? 1 : 0;
      },
      0);
}

void copyStylesFromTemplate(const KivoString &templateName) {
  // The temporary string lives until the end of the full statement, so its pointer stays valid
  // during the call.
  wordCall(activeDocument(), &Document::CopyStylesFromTemplate, toBstr(templateName).get());
}

void closeEmptyNewDocuments() { closeEmptyDocumentsNamedDocument(); }

// Counts windows, not documents: one document open in two windows counts twice.
long getWindowCount() {
  return wordGet(wordGet(application(), &Application::get_Windows), &Windows::get_Count);
}

void activateNextWindow() {
  ComPtr<Window> window = wordGet(activeDocument(), &Document::get_ActiveWindow);
  wordCall(wordGet(window, &Window::get_Next), &Window::Activate);
}

int isActiveWindowMinimized() {
  ComPtr<Window> window = wordGet(activeDocument(), &Document::get_ActiveWindow);
  // Normal and maximized windows both give 0.
  return wordGet(window, &Window::get_WindowState) == wdWindowStateMinimize ? 1 : 0;
}

void setTrackRevisions(int flag) {
  wordCall(activeDocument(), &Document::put_TrackRevisions, static_cast<VARIANT_BOOL>(flag));
}

int getTrackRevisions() { return wordGet(activeDocument(), &Document::get_TrackRevisions); }
