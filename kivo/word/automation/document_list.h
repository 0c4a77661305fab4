// Automation operations over Word's open documents: properties of one of them, finding,
// listing, opening, adding and closing documents, saving the active one (also as a web page).
#pragma once

#include "host/com/com_ptr.h"
#include "host/word/interfaces/word_object_model.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"
#include "kivo/foundation/qx/qx_sequence.h"
#include "kivo/word/automation/kivo_summary_info.h"

// Index 0 is the active document; an unreadable property gives an empty text.
[[nodiscard]] KivoSummaryInfo readDocumentProperties(int documentIndex);
// Index 0 is the active document; Word's error propagates.
[[nodiscard]] KivoString documentFullName(int documentIndex);
[[nodiscard]] int documentReadOnly(int documentIndex);
void addCustomProperty(const KivoString &name, const KivoString &value);
// Empty when no custom property has the name.
[[nodiscard]] KivoString getCustomProperty(const KivoString &name);

// 1 with the 1-based index of the document of that full name (letter case ignored); 0.
int findOpenDocument(const KivoString &fullName, int &index);
// 1 when a document attached to the template holds more than its final paragraph mark.
[[nodiscard]] int findDocumentWithTemplate(const KivoString &templateName);
// 1 when the document (index as above) holds a bookmark of the name.
[[nodiscard]] int documentHoldsBookmark(int documentIndex, const KivoString &name);
void listOpenDocuments(QX_TUnboundedSequence<KivoString> &names);
void openDocument(const KivoString &fileName, short readOnly);
// Opens the file the active document was read from, named by `fileName`, as a new document with
// its body deleted, as Word kept the file when it read it; false, with nothing opened, when Word
// cannot (the file or the document changed since, deleting would leave more than the end, or an
// error).
[[nodiscard]] bool openEmptiedFileOfActiveDocument(const KivoString &fileName);
void addDocument(const KivoString &templateName);
// Closes every document named "Document..." that holds nothing but its final paragraph mark.
void closeEmptyUntitledDocuments();
void closeEmptyDocumentsNamedDocument();

// Code 58 with Word's description when the save fails.
[[nodiscard]] KivoStatus saveActiveDocumentAs(const KivoString &fileName, int fileFormat);
// The active document takes the name without being written; its next save writes the file.
[[nodiscard]] KivoStatus renameActiveDocument(const KivoString &fileName);
int resaveActiveDocument();
// Saves the active document as "<name up to its last '.'>.htm"; nothing for a name without one.
void saveActiveDocumentAsHtml(int deleteComments, const KivoString &fileName);
void deleteAllComments();
void reloadActiveDocument();

// A document held as itself rather than by its name, so that its holder follows it through a
// Save As.
class KivoHeldDocument {
public:
  // The active document; none when Word has none.
  KivoHeldDocument();
  // Its full name now; empty once it is closed.
  [[nodiscard]] KivoString fullName() const;

private:
  host::com::ComPtr<host::word::automation::Document> document_;
};
