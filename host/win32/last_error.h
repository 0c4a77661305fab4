// The calling thread's last error code, as the Win32 calls that answer only true/false or a
// count leave it for the caller to ask.
#pragma once

#include "host/win32/win_types.h"

namespace host::win32 {

DWORD GetLastError();
void SetLastError(DWORD code);

} // namespace host::win32
