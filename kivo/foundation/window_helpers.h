// Closing top-level windows by their titles.
#pragma once

#include "kivo/foundation/kivo_string.h"

// Destroys every top-level window whose title (its first 255 bytes) starts with the prefix,
// ignoring the case of ASCII letters.
void closeWindowsByTitlePrefix(const KivoString &prefix);
// Destroys the top-level window whose title is the text, when there is one.
void closeWindowByTitle(const KivoString &title);
