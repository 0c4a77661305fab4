// The names a slip of the pen most likely meant: used by the messages about a name a command
// gives that its domain, class or argument list does not have, so that they can offer the fix.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <vector>

// At most three of the candidates that are the name with its letters in another case, within two
// edits of it (a letter added, left out, changed or two swapped), nearest first and in the
// candidates' order among equals; each name once. When none is, those that start with it (three
// letters or more, in any case). Blanks around the name are not counted.
[[nodiscard]] std::vector<KivoString> closestNames(const KivoString &name,
                                                   const std::vector<KivoString> &candidates);

// The names as a person reads them: "A", "A or B", "A, B or C".
[[nodiscard]] KivoString listOfNames(const std::vector<KivoString> &names);
