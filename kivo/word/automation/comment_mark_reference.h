// The text a command's mark is known by: "[" + the comment's initials + its index among the
// document's comments + "]", as the selection reads it at the mark.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <string>

inline KivoString commentMarkReference(const KivoString &initials, long index) {
  return KivoString("[" + initials.str() + std::to_string(index) + "]");
}
