// The text of a file as file-system objects answer it: its lines, however long, joined by line
// feeds, without a line end after the last.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <optional>

// Nothing when the file cannot be opened or read.
std::optional<KivoString> readFileText(const KivoString &fileName);
