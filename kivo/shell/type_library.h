// The library's type library: the class KivoWordAddIn and its interface IKivoWordAddIn, for
// clients that read what the add-in offers. The library carries it as its resource 1, read by
// LoadTypeLib from the library's path and registered with the class.
#pragma once

#include "host/com/type_library.h"

// The type information of the add-in object's interface.
host::com::ComPtr<host::com::ITypeInfo> addInInterfaceTypeInfo();

extern "C" {
// The library's type libraries by resource id: the one of id 1, null for any other.
const host::com::TypeLibraryDescription *TypeLibraryResource(host::com::UINT id);
}
