// One saved Word selection for the program: work that moves the selection (the editors' context
// builder, the generator's OPEN pass, the document process's phases) saves it first and puts it
// back afterwards.
#pragma once

#include "kivo/foundation/kivo_status.h"

// Captures Word's current selection.
void saveSelection(KivoStatus &status);
// Selects the saved range again.
void restoreSelection(KivoStatus &status);
