// The markup that log and report lines carry for their writers: a sign byte on both sides of a
// mark character and a pair of bytes around the status part. Bytes below the printable range
// are used, so that deleting them never takes a byte out of UTF-8 data.
#pragma once

#include "kivo/foundation/kivo_string.h"

inline constexpr char kMarkupSign = '\x08';
inline constexpr char kMarkupStatusOpen = '\x11';
inline constexpr char kMarkupStatusClose = '\x12';

// The mark character between two sign bytes, as line texts write ":", "+" and "-".
[[nodiscard]] KivoString markedSign(char sign);

// The text a writer shows: escapes decoded when the text holds an escaped backslash ("x5C"),
// then every markup byte deleted.
[[nodiscard]] KivoString cleanOutputText(const KivoString &text);

// The number of Word characters (UTF-16 units) the text takes in a document.
[[nodiscard]] int wordCharacterCount(const KivoString &text);
