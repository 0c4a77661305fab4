#include "kivo/foundation/system_utilities.h"

#include "host/win32/cursor.h"
#include "host/win32/shell.h"
#include "host/win32/version.h"
#include "host/win32/window_lock.h"

#include <cstdint>
#include <sys/stat.h>

using namespace host::win32;

namespace {

// Open begins of the wait cursor, and the cursor shown before the first of them.
std::uint16_t waitDepth = 0;
HCURSOR savedCursor = 0;

bool statusOf(const KivoString &path, struct stat &info) {
  return ::stat(path.c_str(), &info) == 0;
}

} // namespace

bool isWindowsNT() {
  OSVERSIONINFO info;
  if (!GetVersionEx(&info))
    return true;
  return info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

bool isWindows9x() {
  OSVERSIONINFO info;
  return GetVersionEx(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

bool shellOpen(const KivoString &path) {
  return ShellExecute(0, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL) > 32;
}

void beginWaitCursor() {
  if (waitDepth == 0)
    savedCursor = SetCursor(LoadCursor(0, IDC_WAIT));
  ++waitDepth;
}

void endWaitCursor(bool all) {
  // An end without a begin would wrap the count and keep the hourglass for good, or show the
  // cursor saved by no one.
  if (waitDepth == 0)
    return;
  if (all) {
    waitDepth = 0;
    SetCursor(savedCursor);
    return;
  }
  --waitDepth;
  if (waitDepth == 0)
    SetCursor(savedCursor);
}

void lockWindowUpdate(HWND window) { LockWindowUpdate(window); }

void unlockWindowUpdate() { LockWindowUpdate(0); }

bool isFile(const KivoString &path) {
  struct stat info {};
  return statusOf(path, info) && !S_ISDIR(info.st_mode);
}

bool isDirectory(const KivoString &path) {
  struct stat info {};
  return statusOf(path, info) && S_ISDIR(info.st_mode);
}
