// A table region kept as text has characters that stand for marks: the field separator between
// cells, the soft-return alias for a line break and the pilcrow for a paragraph mark inside a
// cell. A cell may hold any of them as itself. Text kept with escapes (its table information
// says so) writes each such character, and the escape character too, as the escape followed by a
// code of its own, so that the cells come back exactly as they were.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <vector>

// Stands for a paragraph mark inside a cell while a row is text, where a paragraph mark ends the
// row. Text stored before it was used holds none, and comes back as it did.
inline constexpr const char *kParagraphAlias = "\u00B6";

struct LiteralEscape {
  KivoString literal;
  KivoString written;
};

// The escape's own first. Written in this order before the marks become their aliases, read
// back in the reverse order after the aliases became marks again: every escape in the text then
// starts a code, and no code is read out of the characters of another.
[[nodiscard]] std::vector<LiteralEscape> literalEscapes(char separator, char softReturnAlias);
