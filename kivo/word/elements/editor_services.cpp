/*
 * Forwards the editors' questions to the Word facades and the selection helpers, keeping no state
 * of its own.
 */
#include "kivo/word/elements/editor_services.h"

#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/document_names.h"
#include "kivo/word/elements/saved_selection.h"
#include "kivo/word/elements/selection_command_checks.h"
#include "kivo/word/services/view_savers.h"

bool isDocumentModified() { return hasUnsavedChanges() != 0; }

bool hasBeenSaved() { return !isNeverSaved(); }

void saveTextSelection(KivoStatus &status) { saveSelection(status); }

void restoreCursorAfterSelection(KivoStatus &) {
  // The saved end serves as both bounds, which collapses the selection to an insertion point.
  const int end = savedSelectionRange().getEnd();
  setSelectionRange(end, end);
}

bool selectCommandAtSelection() { return isSelectionOnCommand(); }
