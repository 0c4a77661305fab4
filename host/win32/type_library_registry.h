// Type libraries in the registry: registration writes where a library's types are found, and
// LoadRegTypeLib finds a library by its identifier, version and locale. Under
// HKEY_CLASSES_ROOT:
//   TypeLib\{libid}\<major>.<minor>            (default) the help text; FLAGS, HELPDIR
//   TypeLib\{libid}\<major>.<minor>\<lcid>\linux64   (default) the library's path
//   Interface\{iid}                            (default) the name; ProxyStubClsid32, TypeLib
// for each interface an automation client may call (dual, OLE-automation or dispatch).
// Versions and locales are written in hexadecimal.
#pragma once

#include "host/com/type_library.h"

namespace host::win32 {

using host::com::HRESULT;

// TYPE_E_REGISTRYACCESS when a key cannot be written.
HRESULT RegisterTypeLib(host::com::ITypeLib *library, host::com::LPCOLESTR path,
                        host::com::LPCOLESTR helpDir);
// Removes the library's interface keys (those naming this library) and its version's keys,
// then the library's key when no other version is left. TYPE_E_LIBNOTREGISTERED when the
// version is not registered.
HRESULT UnRegisterTypeLib(host::com::REFGUID libid, host::com::WORD major, host::com::WORD minor,
                          host::com::LCID lcid, host::com::SYSKIND system);
// The registered library of that major version with the highest minor version at least the one
// asked for; its locale's key, else the default locale of the locale's language, else the
// language alone, else the neutral one.
// TYPE_E_LIBNOTREGISTERED when none is registered.
HRESULT LoadRegTypeLib(host::com::REFGUID libid, host::com::WORD major, host::com::WORD minor,
                       host::com::LCID lcid, host::com::ITypeLib **library);

} // namespace host::win32
