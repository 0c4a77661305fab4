// The options a run reads from the settings before its walk.
#pragma once

#include "kivo/foundation/kivo_string.h"

struct KivoGenerationOptions {
  int maxRecursionLevel = 0;
  bool recursionIndent = true;
  bool paraMarkerAfterRepeat = true;
};

// "MaxRecursionLevel" (a leading decimal number, else 0), "RecursionIndent" and
// "ParaMarkerAfterRepeat" (true only for "TRUE" in any letter case) as the settings give them.
[[nodiscard]] KivoGenerationOptions readGenerationOptions();
[[nodiscard]] int leadingDecimal(const KivoString &text);
