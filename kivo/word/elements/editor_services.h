// What the command editors and dialogs ask of the active document and Word's selection: unsaved
// changes and a first save, the selection kept and put back, and whether the selection is
// exactly one command's region.
#pragma once

#include "kivo/foundation/kivo_status.h"

// The active document has changes not yet saved.
[[nodiscard]] bool isDocumentModified();
// The active document keeps the time of a last save.
[[nodiscard]] bool hasBeenSaved();
// Keeps Word's selection for restoreSelection (saved_selection.h).
void saveTextSelection(KivoStatus &status);
// The insertion point just after the range the enclosing Word edit saved.
void restoreCursorAfterSelection(KivoStatus &status);
// True when the selection is exactly the region of one command; the selection is put back.
[[nodiscard]] bool selectCommandAtSelection();
