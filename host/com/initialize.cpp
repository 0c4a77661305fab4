/*
 * Each initializer returns S_OK whatever the arguments, repeated calls included; no count is kept.
 */
#include "host/com/initialize.h"

namespace host::com {

HRESULT CoInitialize(void *) { return S_OK; }
HRESULT CoInitializeEx(void *, DWORD) { return S_OK; }
void CoUninitialize() {}
HRESULT OleInitialize(void *) { return S_OK; }
void OleUninitialize() {}

} // namespace host::com
