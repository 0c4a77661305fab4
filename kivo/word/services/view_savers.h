// Savers of Word's view, options and selection: each pair records the user's setting when the
// outermost edit bracket opens, switches Word into the working state, and writes the setting
// back only where the working state changed it. A few callers use them outside the bracket.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/word/services/kivo_word_range.h"

// Hidden text and all marks shown, so that positions count the hidden comment marks.
void saveAndSetShowAll();
void restoreShowAll();

// Field codes shown, so that positions count the codes of fields.
void saveAndShowFieldCodes();
void restoreFieldCodes();
void setFieldCodesShown(int flag);
[[nodiscard]] int areFieldCodesShown();

// Saving asks no questions while the layer works.
void saveAndClearPropertiesPrompt();
void restorePropertiesPrompt();

// Only an interval Word accepts (0 to 120 minutes) is written back.
void saveAutoSaveInterval();
void restoreAutoSaveInterval();

// Word's own document format while the layer works.
void saveDefaultSaveFormat();
void restoreDefaultSaveFormat();

// The document map is hidden while the layer works; showing it again moves the insertion
// point, which is put back.
void saveAndHideDocumentMap();
void restoreDocumentMap();

void saveSelectionRange(KivoStatus &status);
[[nodiscard]] KivoWordRange savedSelectionRange();
void restoreSavedSelection(KivoStatus &status);
// The insertion point at the saved selection's start, with Word's insertion-point state reset
// by one move right and back.
void restoreCursorAtSavedStart(KivoStatus &status);
