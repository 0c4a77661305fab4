// Automation operations on the selection's font and list formatting, and the search for a
// font that suits the user's language.
#pragma once

#include "kivo/foundation/kivo_string.h"

void setSelectionFontName(const KivoString &name);
void resetSelectionFont();
// A font whose text Word marks with the language (or as not proofed), applied to the whole
// selection; empty, with the selection and its font as they were, when none suits.
[[nodiscard]] KivoString findFontForLanguage(long languageId);
// Indents the list at the selection; text that was hidden stays hidden.
void indentListAtSelection();
void removeListNumbers();
