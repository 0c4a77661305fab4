// Data values (file names, object values) reach a /bin/sh command line only through this
// quoting, so that no value can change what the command does.
#pragma once

#include "kivo/foundation/kivo_string.h"

// The value as one /bin/sh word: between single quotes, each single quote written as '\''.
KivoString quoteShellArgument(const KivoString &value);
