// A type library over a description: its types share the library's life, references are
// followed into the library and its imports, and what is not there is told apart.
#include "host/com/type_library.h"

#include "host/com/dispatch.h"

#include <gtest/gtest.h>

using namespace host::com;

namespace {

constexpr GUID kLibid = makeGuid("{11111111-2222-3333-4444-555555555555}");
constexpr IID kBase = makeGuid("{11111111-2222-3333-4444-000000000001}");
constexpr IID kDerived = makeGuid("{11111111-2222-3333-4444-000000000002}");
constexpr IID kElsewhere = makeGuid("{11111111-2222-3333-4444-000000000003}");
constexpr CLSID kHidden = makeGuid("{11111111-2222-3333-4444-000000000004}");
constexpr GUID kUnknownLibrary = makeGuid("{11111111-2222-3333-4444-000000000005}");

constexpr ImplementedType kOnDispatch[] = {{IID_IDispatch, 0}};
// The order matters: the first test uses the position in this list as the reference, 0 for kBase
// and 1 for kElsewhere. No entry of kTypes carries kElsewhere, so it can only be looked for in the
// imports.
constexpr ImplementedType kOnBase[] = {{kBase, 0}, {kElsewhere, 0}};
constexpr ImplementedType kClassInterfaces[] = {{kDerived, IMPLTYPEFLAG_FDEFAULT}};
// A type's position here is its index in the library: 0 for IBase, 1 for IDerived, 2 for Hidden.
// Hidden has no flags, so it lacks TYPEFLAG_FCANCREATE and must refuse to make objects.
constexpr TypeDescription kTypes[] = {
    {TKIND_INTERFACE, kBase, u"IBase", u"", TYPEFLAG_FOLEAUTOMATION, kOnDispatch},
    {TKIND_INTERFACE, kDerived, u"IDerived", u"the derived one", 0, kOnBase},
    {TKIND_COCLASS, kHidden, u"Hidden", u"", 0, kClassInterfaces},
};
constexpr ImportedTypeLibrary kImports[] = {{LIBID_stdole, 2, 0, u"stdole2.tlb"},
                                            {kUnknownLibrary, 1, 0, u"elsewhere.tlb"}};
constexpr TypeLibraryDescription kLibrary{
    kLibid, 0, 3, 2, LIBFLAG_FHASDISKIMAGE, u"TestLib", u"A test library", kImports, kTypes};

TEST(TypeLibrary, ATypeKeepsItsLibraryAliveAndFindsItsReferences) {
  ComPtr<ITypeInfo> derived;
  {
    // This is the only direct reference to the library, and it ends with the block, leaving
    // derived as the sole way back to it.
    ComPtr<ITypeLib> library = makeTypeLib(kLibrary);
    ASSERT_EQ(library->GetTypeInfo(1, derived.put()), S_OK);
  }
  // The test holds the library no more; the type keeps it alive.
  ComPtr<ITypeLib> library;
  // The start value is not a valid index, so the 1 expected below can only come from the call.
  UINT index = 99;
  ASSERT_EQ(derived->GetContainingTypeLib(library.put(), &index), S_OK);
  EXPECT_EQ(index, 1u);
  TYPEKIND kind = TKIND_ENUM;
  EXPECT_EQ(library->GetTypeInfoType(2, &kind), S_OK);
  EXPECT_EQ(kind, TKIND_COCLASS);
  // The library has three types, so index 3 is the first one past the end.
  EXPECT_EQ(library->GetTypeInfoType(3, &kind), TYPE_E_ELEMENTNOTFOUND);
  Bstr name, docString;
  ASSERT_EQ(library->GetDocumentation(1, name.put(), docString.put(), nullptr, nullptr), S_OK);
  EXPECT_EQ(name.view(), u"IDerived");
  EXPECT_EQ(docString.view(), u"the derived one");
  // On a type the first argument is a member id, not a type index as in the library call above,
  // and IDerived describes no members.
  EXPECT_EQ(derived->GetDocumentation(1, name.put(), nullptr, nullptr, nullptr),
            TYPE_E_ELEMENTNOTFOUND);

  // Its base is in the library, the base's base in the imported OLE Automation library, and a
  // type of a library that cannot be loaded is not found.
  HREFTYPE reference = 0;
  ASSERT_EQ(derived->GetRefTypeOfImplType(0, &reference), S_OK);
  ComPtr<ITypeInfo> base;
  ASSERT_EQ(derived->GetRefTypeInfo(reference, base.put()), S_OK);
  ComPtr<ITypeInfo> sameBase;
  ASSERT_EQ(library->GetTypeInfoOfGuid(kBase, sameBase.put()), S_OK);
  // Both pointers are held at the same time, so equality means the library hands out one object
  // per type, whether it is reached by reference or by GUID.
  EXPECT_EQ(base.get(), sameBase.get());
  ComPtr<ITypeInfo> dispatch;
  // Reference 0 of IBase is IDispatch from kOnDispatch, which only the stdole import can supply;
  // reference 0 of that type leads on to IUnknown.
  ASSERT_EQ(base->GetRefTypeInfo(0, dispatch.put()), S_OK);
  ComPtr<ITypeInfo> unknown;
  ASSERT_EQ(dispatch->GetRefTypeInfo(0, unknown.put()), S_OK);
  TYPEATTR *attributes = nullptr;
  ASSERT_EQ(unknown->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->guid, IID_IUnknown);
  // The attributes go back to the same type information that handed them out.
  unknown->ReleaseTypeAttr(attributes);
  ComPtr<ITypeInfo> elsewhere;
  // Reference 1 exists but its library does not load, while reference 2 is past the end of
  // kOnBase; the two failures must keep different codes.
  EXPECT_EQ(derived->GetRefTypeInfo(1, elsewhere.put()), TYPE_E_CANTLOADLIBRARY);
  EXPECT_EQ(derived->GetRefTypeInfo(2, elsewhere.put()), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_FALSE(elsewhere);
}

TEST(TypeLibrary, OnlyACreatableClassMakesObjects) {
  ComPtr<ITypeLib> library = makeTypeLib(kLibrary);
  // One is a class without the create flag and the other an interface; both are refused with the
  // same code.
  for (const GUID &type : {kHidden, kBase}) {
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(library->GetTypeInfoOfGuid(type, info.put()), S_OK);
    ComPtr<IUnknown> object;
    EXPECT_EQ(info->CreateInstance(nullptr, IID_IUnknown, object.putVoid()), E_INVALIDARG);
    EXPECT_FALSE(object);
  }
  TLIBATTR *attributes = nullptr;
  ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->wMajorVerNum, 3);
  EXPECT_EQ(attributes->wMinorVerNum, 2);
  EXPECT_EQ(attributes->wLibFlags, LIBFLAG_FHASDISKIMAGE);
  // This value is not among those given in kLibrary; the type library supplies it itself.
  EXPECT_EQ(attributes->syskind, SYS_LINUX64);
  library->ReleaseTLibAttr(attributes);
}

} // namespace
