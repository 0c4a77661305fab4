// The file-name and folder-path checks of the options dialogs, and splitting a text at a
// character.
#pragma once

#include "kivo/foundation/kivo_string.h"

[[nodiscard]] bool containsAnyOf(const KivoString &text, const KivoString &characters);
// None of \ / : * ? " < > |.
[[nodiscard]] bool isValidFileName(const KivoString &text);
// None of * ? " < > |: a path may hold separators of either kind and a drive colon.
[[nodiscard]] bool isValidPathName(const KivoString &text);
// The text before the first occurrence of the character, which the text loses together with
// the character; without one, an empty head and the text unchanged.
[[nodiscard]] KivoString splitAt(KivoString &text, char character);
