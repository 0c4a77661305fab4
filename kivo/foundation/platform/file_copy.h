// Copying one file over another, for the linked-file copy.
#pragma once

#include "kivo/foundation/kivo_string.h"

// Copies the file, replacing an existing destination; 0, or the error number of the failure.
int copyFileReplacing(const KivoString &from, const KivoString &to);
