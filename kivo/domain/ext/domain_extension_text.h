// Text helpers of the extension-file builder: the inside of variables and strings.
#pragma once

#include "kivo/foundation/kivo_string.h"

// "%name%" gives "name"; anything else gives the empty text.
[[nodiscard]] KivoString stripVariable(const KivoString &text);
// "\"text\"" gives "text"; anything else gives the empty text.
[[nodiscard]] KivoString stripString(const KivoString &text);
