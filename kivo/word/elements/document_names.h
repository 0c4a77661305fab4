// The active Word document's and window's names, the form the document map keys names by, and
// the Word operations on a document by name: activating its window and opening its file.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

// The full path of the named file's folder joined with the file name; a name without a folder
// (a document never saved, such as "Document1") and the empty name stay as they are.
[[nodiscard]] KivoString canonicalDocumentName(const KivoString &name);

// The 1-based index among Word's documents of the one whose canonical full name is the name;
// 0 when none is open under it.
[[nodiscard]] int openDocumentIndex(const KivoString &canonicalName);

// ActiveDocument.FullName; empty when Word reports an error.
[[nodiscard]] KivoString activeDocumentFullName();
// ActiveDocument.FullName; Word's error propagates.
[[nodiscard]] KivoString currentDocumentFullName();
[[nodiscard]] KivoString activeWindowCaption();
// True when Word keeps no time of a last save for the active document.
[[nodiscard]] bool isNeverSaved();

// Activates the window whose caption is the name (letter case ignored); status 13 when none is.
void activateDocumentWindow(KivoStatus &status, const KivoString &name);
// Opens the file in Word, read-only when asked, without conversion prompts; Word's error
// propagates.
void openDocumentFile(const KivoString &name, int readOnly);
