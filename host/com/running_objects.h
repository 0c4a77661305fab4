// The running-object table behind GetActiveObject: a program that runs registers its
// application object under its class id, and clients find it there ("is Word running?").
#pragma once

#include "host/com/unknown.h"

namespace host::com {

inline constexpr DWORD ACTIVEOBJECT_STRONG = 0;
inline constexpr DWORD ACTIVEOBJECT_WEAK = 1;

// A strong registration holds a reference until it is revoked; a weak one only points at the
// object, which must revoke it before it goes.
HRESULT RegisterActiveObject(IUnknown *object, REFCLSID clsid, DWORD flags, DWORD *registration);
HRESULT RevokeActiveObject(DWORD registration, void *reserved);
// The first object still registered for the class, with a reference for the caller;
// MK_E_UNAVAILABLE when none runs.
HRESULT GetActiveObject(REFCLSID clsid, void *reserved, IUnknown **object);

} // namespace host::com
