// Type libraries: what a server library says of its classes and interfaces for clients that
// read it (their names, identifiers, help texts, which interfaces a class implements). A
// library carries its type library as an exported entry that answers by resource id, the way
// a "TYPELIB" resource is found on Windows; LoadTypeLib reads it from the library's path.
// Registration under HKEY_CLASSES_ROOT is the registry's part (host/win32/type_library_registry.h).
#pragma once

#include "host/com/bstr.h"
#include "host/com/com_ptr.h"

#include <span>
#include <string_view>

namespace host::com {

enum TYPEKIND : int {
  TKIND_ENUM = 0,
  TKIND_RECORD = 1,
  TKIND_MODULE = 2,
  TKIND_INTERFACE = 3,
  TKIND_DISPATCH = 4,
  TKIND_COCLASS = 5,
  TKIND_ALIAS = 6,
  TKIND_UNION = 7,
};

// The one kind of system libraries are built for here: 64-bit Linux, registered as "linux64".
enum SYSKIND : int { SYS_LINUX64 = 3 };

inline constexpr WORD TYPEFLAG_FAPPOBJECT = 0x1;
inline constexpr WORD TYPEFLAG_FCANCREATE = 0x2;
inline constexpr WORD TYPEFLAG_FHIDDEN = 0x10;
inline constexpr WORD TYPEFLAG_FDUAL = 0x40;
inline constexpr WORD TYPEFLAG_FNONEXTENSIBLE = 0x80;
inline constexpr WORD TYPEFLAG_FOLEAUTOMATION = 0x100;
inline constexpr WORD TYPEFLAG_FRESTRICTED = 0x200;
inline constexpr WORD TYPEFLAG_FAGGREGATABLE = 0x400;
inline constexpr WORD TYPEFLAG_FDISPATCHABLE = 0x1000;

inline constexpr INT IMPLTYPEFLAG_FDEFAULT = 0x1;
inline constexpr INT IMPLTYPEFLAG_FSOURCE = 0x2;

inline constexpr WORD LIBFLAG_FRESTRICTED = 0x1;
inline constexpr WORD LIBFLAG_FCONTROL = 0x2;
inline constexpr WORD LIBFLAG_FHIDDEN = 0x4;
inline constexpr WORD LIBFLAG_FHASDISKIMAGE = 0x8;

// The member id that names a type or a library itself in GetDocumentation.
inline constexpr MEMBERID MEMBERID_NIL = -1;

using HREFTYPE = DWORD;

inline constexpr HRESULT TYPE_E_REGISTRYACCESS = hresultOf(0x8002801C);
inline constexpr HRESULT TYPE_E_LIBNOTREGISTERED = hresultOf(0x8002801D);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = hresultOf(0x8002802B);
inline constexpr HRESULT TYPE_E_CANTLOADLIBRARY = hresultOf(0x80029C4A);

struct TLIBATTR {
  GUID guid;
  LCID lcid;
  SYSKIND syskind;
  WORD wMajorVerNum;
  WORD wMinorVerNum;
  WORD wLibFlags;
};

struct TYPEATTR {
  GUID guid;
  LCID lcid;
  MEMBERID memidConstructor;
  MEMBERID memidDestructor;
  ULONG cbSizeInstance;
  TYPEKIND typekind;
  WORD cFuncs; // the type's own members
  WORD cVars;
  WORD cImplTypes;
  WORD wTypeFlags;
  WORD wMajorVerNum;
  WORD wMinorVerNum;
};

struct ITypeLib;

struct ITypeInfo : IUnknown {
  static constexpr IID iid = makeGuid("{00020401-0000-0000-C000-000000000046}");
  // The attributes come from the type and go back through ReleaseTypeAttr.
  virtual HRESULT GetTypeAttr(TYPEATTR **attributes) = 0;
  virtual void ReleaseTypeAttr(TYPEATTR *attributes) = 0;
  // MEMBERID_NIL asks for the type itself; any out-parameter may be null.
  virtual HRESULT GetDocumentation(MEMBERID id, BSTR *name, BSTR *docString, DWORD *helpContext,
                                   BSTR *helpFile) = 0;
  virtual HRESULT GetContainingTypeLib(ITypeLib **library, UINT *index) = 0;
  // The interfaces a class implements, or the interface an interface is built on.
  virtual HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE *reference) = 0;
  virtual HRESULT GetImplTypeFlags(UINT index, INT *flags) = 0;
  virtual HRESULT GetRefTypeInfo(HREFTYPE reference, ITypeInfo **info) = 0;
  // A new object of a creatable class (CoCreateInstance of its identifier).
  virtual HRESULT CreateInstance(IUnknown *outer, REFIID riid, void **object) = 0;
};

struct ITypeLib : IUnknown {
  static constexpr IID iid = makeGuid("{00020402-0000-0000-C000-000000000046}");
  virtual UINT GetTypeInfoCount() = 0;
  virtual HRESULT GetTypeInfo(UINT index, ITypeInfo **info) = 0;
  virtual HRESULT GetTypeInfoType(UINT index, TYPEKIND *kind) = 0;
  virtual HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo **info) = 0;
  virtual HRESULT GetLibAttr(TLIBATTR **attributes) = 0;
  virtual void ReleaseTLibAttr(TLIBATTR *attributes) = 0;
  // Index -1 asks for the library itself; any out-parameter may be null.
  virtual HRESULT GetDocumentation(INT index, BSTR *name, BSTR *docString, DWORD *helpContext,
                                   BSTR *helpFile) = 0;
};

// What a library carries: its types in order, each with the interfaces it implements or is
// built on. References between types are by identifier, found in the library itself and then
// in the libraries it imports.
struct ImplementedType {
  GUID iid;
  INT flags; // IMPLTYPEFLAG_*
};

struct TypeDescription {
  TYPEKIND kind;
  GUID guid;
  std::u16string_view name;
  std::u16string_view docString;
  WORD flags; // TYPEFLAG_*
  std::span<const ImplementedType> implemented;
};

struct ImportedTypeLibrary {
  GUID libid;
  WORD majorVersion;
  WORD minorVersion;
  std::u16string_view fileName;
};

struct TypeLibraryDescription {
  GUID libid;
  LCID lcid;
  WORD majorVersion;
  WORD minorVersion;
  WORD flags; // LIBFLAG_*
  std::u16string_view name;
  std::u16string_view docString;
  std::span<const ImportedTypeLibrary> imports;
  std::span<const TypeDescription> types;
};

// The entry a library exports for its type libraries: the one of that resource id, or null.
using TypeLibraryResourceFunction = const TypeLibraryDescription *(*)(UINT id);
inline constexpr char kTypeLibraryResourceExport[] = "TypeLibraryResource";
// The resource id LoadTypeLib reads.
inline constexpr UINT kTypeLibraryResourceId = 1;

// The library of OLE Automation ("stdole", version 2.0) that every automation library imports:
// IUnknown and IDispatch are found in it.
inline constexpr GUID LIBID_stdole = makeGuid("{00020430-0000-0000-C000-000000000046}");

// A type library object over a description that lives as long as the process (a library's
// static data, a library that stays loaded).
ComPtr<ITypeLib> makeTypeLib(const TypeLibraryDescription &description);

// Reads the type library of the library file at the path (resource id 1). The library stays
// loaded for the life of the process, since the types point into it. TYPE_E_CANTLOADLIBRARY
// when the file does not load or carries no type library.
HRESULT LoadTypeLib(LPCOLESTR path, ITypeLib **library);

} // namespace host::com
