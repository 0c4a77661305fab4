// Loading code libraries at run time, as LoadLibrary and GetProcAddress do on Windows: a library
// stays loaded until FreeLibrary, and the text of the last failure can be asked for in words.
#pragma once

#include "host/win32/win_types.h"

#include <string>

namespace host::win32 {

using HMODULE = void *;
using FARPROC = void (*)();

inline constexpr LONG ERROR_MOD_NOT_FOUND = 126;
inline constexpr LONG ERROR_PROC_NOT_FOUND = 127;

// Null on failure, with the last error set and its text kept for LastErrorText.
HMODULE LoadLibrary(const char *path);
// Null when the library has no export of that name.
FARPROC GetProcAddress(HMODULE module, const char *name);
BOOL FreeLibrary(HMODULE module);
// The loader's own words for the calling thread's last failed load or lookup.
std::string LastErrorText();

} // namespace host::win32
