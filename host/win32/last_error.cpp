/*
 * Keeps a separate error code for each thread, zero until that thread sets one.
 */
#include "host/win32/last_error.h"

namespace host::win32 {

namespace {
thread_local DWORD lastError = 0;
}

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD code) { lastError = code; }

} // namespace host::win32
