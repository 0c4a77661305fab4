// Connects the COM runtime's class lookup to the registry, so that CLSIDFromProgID and
// CoCreateInstance find classes under HKEY_CLASSES_ROOT as registration wrote them.
#pragma once

#include "host/com/guid.h"
#include "host/com/hresult.h"

namespace host::win32 {

// Called once at start-up by the host program and by tests that create registered classes.
void installComClassRegistry();

// What a server library's DllRegisterServer writes for one class: its ProgID, and its class key
// with the description, the ProgID and the library's own file as the in-process server. The
// file is the one holding `addressInLibrary`, best a function of internal linkage, which no
// other module's export can stand in for. E_UNEXPECTED when the file is not found, otherwise
// what failed writing a key (registryWriteFailure).
[[nodiscard]] host::com::HRESULT registerInprocServer(const host::com::CLSID &clsid,
                                                      const char *progId, const char *description,
                                                      const void *addressInLibrary);
// The failure of the last registry write that failed on this thread (writeRegistryValue), as
// the HRESULT of a registration: E_ACCESSDENIED only when the registry refused this user.
[[nodiscard]] host::com::HRESULT registryWriteFailure();
// Removes both keys; S_FALSE when either was not there.
[[nodiscard]] host::com::HRESULT unregisterInprocServer(const host::com::CLSID &clsid,
                                                        const char *progId);

} // namespace host::win32
