// The library as an in-process COM server: the class object of KivoWordAddIn, whether the
// library may be unloaded, and its registration: the class under HKEY_CLASSES_ROOT with its
// type library, and the add-in key under Word's "Addins" so that Word loads it at its start.
#pragma once

#include "host/com/class_factory.h"

// Registry texts the registration writes, for the host program and tests to find.
inline constexpr char kAddInProgId[] = "KivoWord.AddIn";
inline constexpr char kAddInVersionedProgId[] = "KivoWord.AddIn.1";
inline constexpr char kWordAddInKey[] = "Software\\Microsoft\\Office\\Word\\Addins\\KivoWord.AddIn";

extern "C" {
host::com::HRESULT DllGetClassObject(host::com::REFCLSID clsid, host::com::REFIID riid,
                                     void **object);
host::com::HRESULT DllCanUnloadNow();
host::com::HRESULT DllRegisterServer();
host::com::HRESULT DllUnregisterServer();
}
