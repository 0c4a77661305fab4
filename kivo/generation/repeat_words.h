// A REPEAT as its messages and progress lines name it, in a person's words.
#pragma once

#include "kivo/foundation/kivo_string.h"

class Replicator;

// "over the Records of People": the first relationship of its path and the name of the OPEN or
// REPEAT it starts from, as the template writes them; the name alone for a path without a step.
[[nodiscard]] KivoString repeatInWords(const Replicator &repeat);
