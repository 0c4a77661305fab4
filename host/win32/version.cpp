/*
 * Answers the version query with fixed values, 10.0 build 0, after checking the pointer and the
 * size field; a refused call leaves the structure untouched.
 */
#include "host/win32/version.h"

#include "host/win32/last_error.h"

namespace host::win32 {

bool GetVersionEx(OSVERSIONINFO *info) {
  if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO)) {
    SetLastError(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    return false;
  }
  *info = OSVERSIONINFO{};
  info->dwMajorVersion = 10;
  info->dwMinorVersion = 0;
  info->dwBuildNumber = 0;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  return true;
}

} // namespace host::win32
