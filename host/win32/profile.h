// The Win32 profile (ini) calls: reads with the Windows rules (names ignore case, first match
// wins, values trimmed and unquoted, results cut to the buffer, the default for whatever is
// missing) and writes that edit the file in place and replace it atomically. A file named
// without a folder lives in the Windows folder (known_folders.h), as win.ini does.
#pragma once

#include "host/win32/win_types.h"

#include <string>

namespace host::win32 {

// With section null, the section names; with key null, the section's key names; each list
// item is ended by a zero byte and the list by one more. A list that does not fit is cut and
// the answer is size - 2. A text result is cut to size - 1 bytes (never inside a UTF-8
// character) and the answer is the number of bytes copied.
DWORD GetPrivateProfileString(const char *section, const char *key, const char *defaultValue,
                              char *buffer, DWORD size, const char *file);
// The value's leading integer (decimal, or hexadecimal after "0x"); the default when missing.
UINT GetPrivateProfileInt(const char *section, const char *key, int defaultValue, const char *file);
// Every entry of the section as written ("key=value"), in the list form above.
DWORD GetPrivateProfileSection(const char *section, char *buffer, DWORD size, const char *file);
DWORD GetPrivateProfileSectionNames(char *buffer, DWORD size, const char *file);

// Creates the file, section and key as needed; value null deletes the key, key null deletes
// the section. Names that would break the file's lines are refused.
[[nodiscard]] bool WritePrivateProfileString(const char *section, const char *key,
                                             const char *value, const char *file);

// The same on win.ini in the Windows folder.
DWORD GetProfileString(const char *section, const char *key, const char *defaultValue, char *buffer,
                       DWORD size);
UINT GetProfileInt(const char *section, const char *key, int defaultValue);
[[nodiscard]] bool WriteProfileString(const char *section, const char *key, const char *value);

// The file a profile call with this name reads: backslashes read as separators, a bare name
// placed in the Windows folder.
std::string profilePath(const char *file);

} // namespace host::win32
