// WordBasic statements and functions of Word called by name through its late-bound object.
// Their failures raise the dispatch exception, not the COM error.
#pragma once

#include "kivo/foundation/kivo_string.h"

// Moves the selection to a bookmark or a predefined one ("\Cell", "\StartOfDoc", "t+").
void wordBasicEditGoto(const KivoString &target);
// Applies the style, or "Normal" when Word does not know it.
void wordBasicStyle(const KivoString &styleName);
[[nodiscard]] KivoString wordBasicStyleName();
// 0, or the dispatch exception's 16-bit code.
int wordBasicAddCommand(short moduleId, const KivoString &name);
