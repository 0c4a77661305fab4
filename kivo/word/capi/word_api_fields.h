// WordAPI wrappers around fields and references at the insertion point: reading the reference
// before it, moving to the next field, and replacing a reference by a text.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <cstdint>

// "[0]" (no reference) reads as empty.
[[nodiscard]] KivoString wordGetReferenceText();
void wordNextField();
// The position of the next field after start when it lies strictly before limit; start when a
// reference is already there; -1 (with the insertion point at limit) otherwise.
std::int32_t wordNextFieldBefore(std::int32_t start, std::int32_t limit);
void wordReplaceReference(const KivoString &replacement);
void wordReplaceReferenceChecked(const KivoString &replacement);
void wordRunCommand413();
void wordRunCommand32876();
