// The user's default language as Windows numbers it (a LANGID), taken from the POSIX locale
// variables the user's session sets.
#pragma once

#include "host/win32/win_types.h"

namespace host::win32 {

using LANGID = WORD;

// LC_ALL, then LC_MESSAGES, then LANG, read on every call; a language this table does not know,
// and the "C" and "POSIX" locales, answer US English (0x0409).
[[nodiscard]] LANGID GetUserDefaultLangID();

} // namespace host::win32
