// Text as Word takes it from a program: the characters Word keeps for the objects of a document
// (pictures, note and comment marks, cell marks, field marks, drawing anchors) cannot be typed,
// and a data value that holds one would make the insertion fail.
#pragma once

#include "kivo/foundation/kivo_string.h"

// The text with each such character written as a space; `replaced`, when given, tells whether
// there was one.
[[nodiscard]] KivoString typeableText(const KivoString &text, bool *replaced = nullptr);
