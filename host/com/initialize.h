// Starting and ending COM and OLE on a thread. There are no apartments to set up here: every
// call succeeds and changes nothing, so callers keep the calls they make on Windows.
#pragma once

#include "host/com/hresult.h"

namespace host::com {

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

HRESULT CoInitialize(void *reserved);
HRESULT CoInitializeEx(void *reserved, DWORD flags);
void CoUninitialize();
HRESULT OleInitialize(void *reserved);
void OleUninitialize();

} // namespace host::com
