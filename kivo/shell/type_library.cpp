/*
 * Describes the add-in's dispatch interface and its creatable class as constant tables, and serves
 * them in two ways: as type information built from the tables, and as the raw description looked
 * up by resource id.
 */
#include "kivo/shell/type_library.h"

#include "kivo/shell/addin_object.h"

using namespace host::com;

namespace {

constexpr LCID kEnglishUnitedStates = 1033;

constexpr ImplementedType kAddInInterfaceBase[] = {{IID_IDispatch, 0}};
constexpr ImplementedType kAddInClassInterfaces[] = {{IKivoWordAddIn::iid, IMPLTYPEFLAG_FDEFAULT}};
// The class entry names its interface by the same iid as the first entry, and
// addInInterfaceTypeInfo looks it up by that iid, so the three must change together.
constexpr TypeDescription kTypes[] = {
    {TKIND_DISPATCH, IKivoWordAddIn::iid, u"IKivoWordAddIn", u"IKivoWordAddIn Interface",
     TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE, kAddInInterfaceBase},
    {TKIND_COCLASS, CLSID_KivoWordAddIn, u"KivoWordAddIn", u"KivoWordAddIn Class",
     TYPEFLAG_FCANCREATE, kAddInClassInterfaces},
};
constexpr ImportedTypeLibrary kImports[] = {{LIBID_stdole, 2, 0, u"stdole2.tlb"}};
constexpr TypeLibraryDescription kLibrary{
    LIBID_KIVOWORDLib, kEnglishUnitedStates,         1,        0,     0,
    u"KIVOWORDLib",    u"KivoWord 1.0 Type Library", kImports, kTypes};

} // namespace

ComPtr<ITypeInfo> addInInterfaceTypeInfo() {
  ComPtr<ITypeInfo> type;
  makeTypeLib(kLibrary)->GetTypeInfoOfGuid(IKivoWordAddIn::iid, type.put());
  return type;
}

extern "C" const TypeLibraryDescription *TypeLibraryResource(UINT id) {
  return id == kTypeLibraryResourceId ? &kLibrary : nullptr;
}
