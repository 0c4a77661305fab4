// Object creation by class: CLSIDFromProgID, CoGetClassObject and CoCreateInstance. Classes
// come from class objects registered in the process, then from the registry's classes root
// (ProgID\CLSID and CLSID\{...}\InprocServer32), whose libraries are loaded with dlopen and
// asked through their exported DllGetClassObject.
#pragma once

#include "host/com/class_factory.h"

#include <optional>
#include <string>
#include <string_view>

namespace host::com {

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_SERVER =
    CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
inline constexpr DWORD CLSCTX_ALL = CLSCTX_SERVER | CLSCTX_INPROC_HANDLER;

inline constexpr DWORD REGCLS_SINGLEUSE = 0;
inline constexpr DWORD REGCLS_MULTIPLEUSE = 1;

// The entry every server library exports.
using DllGetClassObjectFunction = HRESULT (*)(REFCLSID clsid, REFIID riid, void **object);

// Reads the default value of a key below HKEY_CLASSES_ROOT ("KivoWord.AddIn\CLSID"); nothing
// when the key or its value is missing. The registry installs it at start-up; until then no
// class is registered.
using ClassesRootReader = std::optional<std::string> (*)(std::string_view keyPath);
void setClassesRootReader(ClassesRootReader reader);

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID *clsid);
// The ProgID registered for a class, in CoTaskMemAlloc memory.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR *progId);

// Makes a class object of this process the one that answers for the class (a host program
// serving its own classes); the registration number revokes it.
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown *classObject, DWORD context, DWORD flags,
                              DWORD *registration);
HRESULT CoRevokeClassObject(DWORD registration);

// REGDB_E_CLASSNOTREG when no class object is registered and the registry names no library;
// CO_E_DLLNOTFOUND when the library does not load; CO_E_ERRORINDLL when it exports no
// DllGetClassObject.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void *serverInfo, REFIID riid,
                         void **object);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown *outer, DWORD context, REFIID riid,
                         void **object);

// The interface T of a new instance of the class, or the failure.
template <class T>
HRESULT createInstance(REFCLSID clsid, ComPtr<T> &object, DWORD context = CLSCTX_ALL) {
  return CoCreateInstance(clsid, nullptr, context, T::iid, object.putVoid());
}
template <class T>
HRESULT createInstance(std::u16string_view progId, ComPtr<T> &object, DWORD context = CLSCTX_ALL) {
  std::u16string name(progId);
  CLSID clsid;
  HRESULT result = CLSIDFromProgID(name.c_str(), &clsid);
  if (FAILED(result)) {
    object.reset();
    return result;
  }
  return createInstance(clsid, object, context);
}

} // namespace host::com
