// The process code page: which bytes start a two-byte character. Text on this platform is UTF-8,
// handled as a single-byte code set; the double-byte pages keep their lead-byte tables and are
// chosen by KIVO_CODEPAGE (or set outright by tests and the host program).
#pragma once

#include "host/win32/win_types.h"

namespace host::win32 {

inline constexpr UINT CP_UTF8 = 65001;

// The page of the process: set by SetProcessCodePage, else read once from KIVO_CODEPAGE.
[[nodiscard]] UINT GetACP();
void SetProcessCodePage(UINT codePage);
// What KIVO_CODEPAGE asks for now: its number, or UTF-8 when it is unset or not a number.
[[nodiscard]] UINT CodePageFromEnvironment();

// True for the pages with lead bytes: 932, 936, 949, 950 and 1361.
[[nodiscard]] bool IsDoubleByteCodePage(UINT codePage);
[[nodiscard]] BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar);
[[nodiscard]] BOOL IsDBCSLeadByte(BYTE testChar);

} // namespace host::win32
