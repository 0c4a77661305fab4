// Saving the active document under a name, asking the user first when a file of that name is
// already there. The report generator asks at the start of a run and writes at its end.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

// 6 when the document was saved (the status tells whether Word managed), 7 or 2 when the user
// declined, 2 when the file could not be examined. Without ask, saves without asking.
int confirmOverwrite(const KivoString &name, KivoStatus &status, int ask);

// The question alone: 6 when the name may be written (no file there, or the user said Yes), 7 or 2
// when the user declined, 2 when the file could not be examined (the user was told so, and
// `unexamined` is set when given). Nothing is saved.
int askOverwrite(const KivoString &name, bool *unexamined = nullptr);
