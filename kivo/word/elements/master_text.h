// The text of the MASTER markers around a REPEAT: the REPEAT's stored form with 'M' as its
// command letter. The wrapping and the rewriting of REPEAT commands share it.
#pragma once

#include "kivo/foundation/kivo_string.h"

[[nodiscard]] KivoString masterTextOf(const KivoString &repeatText);
// The MASTER text for a new REPEAT text, keeping the table-information tail of the MASTER's
// present text: it tells the generator the shape of the table whose row the REPEAT copies.
[[nodiscard]] KivoString rewrittenMasterText(const KivoString &repeatText,
                                             const KivoString &presentText);
