// Helpers on arrays of texts and on names: splitting and joining by a separator, and the
// bookmark names the generator and the report naming build from free text.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <vector>

// Appends the pieces between separators; a text without the separator is one piece, and empty
// pieces count (an empty text gives one empty piece).
void splitString(const KivoString &text, std::vector<KivoString> &array,
                 const KivoString &separator);
// Appends the elements to `out` with the separator between them; `out` is not cleared.
void joinStrings(const std::vector<KivoString> &array, KivoString &out,
                 const KivoString &separator);
// The text without the first occurrence of the sub-text; empty when it does not occur.
[[nodiscard]] KivoString removeSubstring(const KivoString &text, const KivoString &subText);
// The ASCII letters and digits of the text, at most the last 39, starting with a letter.
[[nodiscard]] KivoString makeBookmarkName(const KivoString &text);
