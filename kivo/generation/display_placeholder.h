// What of a DISPLAY's old value the report's copy of the template takes ahead of the new value.
#pragma once

#include "kivo/foundation/kivo_string.h"

// The number of template characters copied ahead of a DISPLAY value: the old value's leading
// paragraph marks, the marker and the value's first character.
[[nodiscard]] int placeholderLengthOf(const KivoString &oldValue);
