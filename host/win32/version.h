// The platform version query: this platform answers as the NT line of Windows.
#pragma once

#include "host/win32/win_types.h"

namespace host::win32 {

inline constexpr DWORD VER_PLATFORM_WIN32s = 0;
inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFO {
  DWORD dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
  DWORD dwMajorVersion = 0;
  DWORD dwMinorVersion = 0;
  DWORD dwBuildNumber = 0;
  DWORD dwPlatformId = 0;
  char szCSDVersion[128] = {};
};

// Fails, as on Windows, when the caller's size field does not name the structure.
[[nodiscard]] bool GetVersionEx(OSVERSIONINFO *info);

} // namespace host::win32
