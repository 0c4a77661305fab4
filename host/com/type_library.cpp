/*
 * Serves type libraries as COM objects over constant descriptions, either the built-in stdole or
 * one that a shared library exports. LoadTypeLib finds the description and makeTypeLib wraps it in
 * a TypeLibrary, which creates a TypeInformation for each described type. A client goes from
 * library to type, and from a type to the interfaces it names, which are looked up by identifier
 * in the same library and then in its imports. Names and attributes are copied out on request,
 * while the objects themselves keep references to the descriptions, which must therefore outlive
 * them.
 */
#include "host/com/type_library.h"

#include "host/com/class_registry.h"
#include "host/com/com_object.h"

#include <dlfcn.h>

#include <memory>
#include <new>
#include <vector>

namespace host::com {
namespace {

// IDispatch is built on IUnknown, so its reference 0 resolves to the first entry of kStdoleTypes.
constexpr ImplementedType kDispatchBase[] = {{IID_IUnknown, 0}};
constexpr TypeDescription kStdoleTypes[] = {
    {TKIND_INTERFACE, IID_IUnknown, u"IUnknown", u"", TYPEFLAG_FHIDDEN, {}},
    {TKIND_INTERFACE, IID_IDispatch, u"IDispatch", u"", TYPEFLAG_FHIDDEN, kDispatchBase},
};
constexpr TypeLibraryDescription kStdole{LIBID_stdole,      0,  2,           0, 0, u"stdole",
                                         u"OLE Automation", {}, kStdoleTypes};

// Imports resolve among the libraries every process has.
const TypeLibraryDescription *builtInLibrary(const ImportedTypeLibrary &import) {
  // The minor version is not compared: an import of stdole 2.1 would still get 2.0, one of version
  // 1 gets null.
  return import.libid == kStdole.libid && import.majorVersion == kStdole.majorVersion ? &kStdole
                                                                                      : nullptr;
}

// Both texts are allocated before any out-parameter is written, so a failure leaves the caller's
// variables untouched. The descriptions carry no help file, hence context 0 and a null file name.
HRESULT fillDocumentation(std::u16string_view nameText, std::u16string_view docText, BSTR *name,
                          BSTR *docString, DWORD *helpContext, BSTR *helpFile) {
  BSTR names[2] = {nullptr, nullptr};
  if (name != nullptr &&
      !(names[0] = SysAllocStringLen(nameText.data(), static_cast<UINT>(nameText.size()))))
    return E_OUTOFMEMORY;
  if (docString != nullptr &&
      !(names[1] = SysAllocStringLen(docText.data(), static_cast<UINT>(docText.size())))) {
    // The first text may be null if no name was asked for; SysFreeString accepts that.
    SysFreeString(names[0]);
    return E_OUTOFMEMORY;
  }
  if (name != nullptr)
    *name = names[0];
  if (docString != nullptr)
    *docString = names[1];
  if (helpContext != nullptr)
    *helpContext = 0;
  if (helpFile != nullptr)
    *helpFile = nullptr;
  return S_OK;
}

class TypeLibrary;

// One type of a library. It has no count of its own: it lives and dies with its library,
// whose count each reference to it holds.
class TypeInformation final : public ITypeInfo {
public:
  TypeInformation(TypeLibrary &library, UINT index, const TypeDescription &type)
      : library_(library), index_(index), type_(type) {}

  // The reference taken here counts on the library, so a client that holds just a type keeps the
  // whole library alive.
  HRESULT QueryInterface(REFIID riid, void **object) override {
    if (object == nullptr)
      return E_POINTER;
    *object = riid == IID_IUnknown || riid == ITypeInfo::iid ? this : nullptr;
    if (*object == nullptr)
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT GetTypeAttr(TYPEATTR **attributes) override;
  // Pairs with the new in GetTypeAttr; attributes must not be freed by any other allocator.
  void ReleaseTypeAttr(TYPEATTR *attributes) override { delete attributes; }
  HRESULT GetDocumentation(MEMBERID id, BSTR *name, BSTR *docString, DWORD *helpContext,
                           BSTR *helpFile) override {
    if (id != MEMBERID_NIL)
      return TYPE_E_ELEMENTNOTFOUND; // the types here have no members of their own
    return fillDocumentation(type_.name, type_.docString, name, docString, helpContext, helpFile);
  }
  HRESULT GetContainingTypeLib(ITypeLib **library, UINT *index) override;
  // The handle is simply the index into the implemented list. It has meaning only for this type,
  // and GetRefTypeInfo checks its range again.
  HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE *reference) override {
    if (reference == nullptr)
      return E_POINTER;
    if (index >= type_.implemented.size())
      return TYPE_E_ELEMENTNOTFOUND;
    *reference = index;
    return S_OK;
  }
  HRESULT GetImplTypeFlags(UINT index, INT *flags) override {
    if (flags == nullptr)
      return E_POINTER;
    if (index >= type_.implemented.size())
      return TYPE_E_ELEMENTNOTFOUND;
    *flags = type_.implemented[index].flags;
    return S_OK;
  }
  HRESULT GetRefTypeInfo(HREFTYPE reference, ITypeInfo **info) override;
  HRESULT CreateInstance(IUnknown *outer, REFIID riid, void **object) override {
    if (object == nullptr)
      return E_POINTER;
    *object = nullptr;
    // Both conditions are needed: an interface is refused even with the flag set, and so is a
    // class without it.
    if (type_.kind != TKIND_COCLASS || (type_.flags & TYPEFLAG_FCANCREATE) == 0)
      return E_INVALIDARG;
    return CoCreateInstance(type_.guid, outer, CLSCTX_SERVER, riid, object);
  }

  const TypeDescription &type() const { return type_; }

private:
  TypeLibrary &library_;
  UINT index_;
  const TypeDescription &type_;
};

// Owns its types and carries the one reference count they share, so no TypeInformation may be kept
// without a reference taken through it or the library.
class TypeLibrary final : public ComObject<ITypeLib> {
public:
  // Types are created in the order of the description, so one index serves types_ and
  // description_.types alike.
  explicit TypeLibrary(const TypeLibraryDescription &description) : description_(description) {
    for (UINT i = 0; i < description.types.size(); ++i)
      types_.push_back(std::make_unique<TypeInformation>(*this, i, description.types[i]));
  }

  UINT GetTypeInfoCount() override { return static_cast<UINT>(types_.size()); }
  HRESULT GetTypeInfo(UINT index, ITypeInfo **info) override {
    if (info == nullptr)
      return E_POINTER;
    *info = nullptr;
    if (index >= types_.size())
      return TYPE_E_ELEMENTNOTFOUND;
    *info = handOut(*types_[index]);
    return S_OK;
  }
  HRESULT GetTypeInfoType(UINT index, TYPEKIND *kind) override {
    if (kind == nullptr)
      return E_POINTER;
    if (index >= types_.size())
      return TYPE_E_ELEMENTNOTFOUND;
    *kind = description_.types[index].kind;
    return S_OK;
  }
  HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo **info) override {
    if (info == nullptr)
      return E_POINTER;
    *info = nullptr;
    // The first match wins if two types share an identifier.
    for (const auto &type : types_) {
      if (type->type().guid == guid) {
        *info = handOut(*type);
        return S_OK;
      }
    }
    return TYPE_E_ELEMENTNOTFOUND;
  }
  HRESULT GetLibAttr(TLIBATTR **attributes) override {
    if (attributes == nullptr)
      return E_POINTER;
    *attributes = new (std::nothrow)
        TLIBATTR{description_.libid,        description_.lcid,         SYS_LINUX64,
                 description_.majorVersion, description_.minorVersion, description_.flags};
    return *attributes != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  void ReleaseTLibAttr(TLIBATTR *attributes) override { delete attributes; }
  HRESULT GetDocumentation(INT index, BSTR *name, BSTR *docString, DWORD *helpContext,
                           BSTR *helpFile) override {
    // Other negative indices are refused before the cast, which would turn them into large
    // unsigned numbers.
    if (index == -1)
      return fillDocumentation(description_.name, description_.docString, name, docString,
                               helpContext, helpFile);
    if (index < 0 || static_cast<UINT>(index) >= types_.size())
      return TYPE_E_ELEMENTNOTFOUND;
    return types_[index]->GetDocumentation(MEMBERID_NIL, name, docString, helpContext, helpFile);
  }

  const TypeLibraryDescription &description() const { return description_; }

  // The type of that identifier in this library or one it imports.
  HRESULT findReferencedType(REFGUID guid, ITypeInfo **info) {
    // The library's own types come first, so they win over an imported type with the same
    // identifier. A failed search has already set the result to null.
    if (SUCCEEDED(GetTypeInfoOfGuid(guid, info)))
      return S_OK;
    // Separates two failures: the type is in none of the libraries searched, or an import could
    // not be resolved and might have held it.
    bool everyImportLoaded = true;
    for (const ImportedTypeLibrary &import : description_.imports) {
      const TypeLibraryDescription *imported = builtInLibrary(import);
      if (imported == nullptr) {
        everyImportLoaded = false;
        continue;
      }
      // The imported library object is a temporary. When the type is found, its reference keeps
      // that library alive after the statement ends. Imports of the import are not searched.
      if (SUCCEEDED(makeTypeLib(*imported)->GetTypeInfoOfGuid(guid, info)))
        return S_OK;
    }
    return everyImportLoaded ? TYPE_E_ELEMENTNOTFOUND : TYPE_E_CANTLOADLIBRARY;
  }

private:
  // Each type given to a client passes through here, so that the client's later Release is
  // balanced.
  static ITypeInfo *handOut(TypeInformation &type) {
    type.AddRef();
    return &type;
  }

  // A reference, not a copy: the types point into the same data.
  const TypeLibraryDescription &description_;
  std::vector<std::unique_ptr<TypeInformation>> types_;
};

// Defined here and not in the class because TypeLibrary must be complete before its count can be
// used.
ULONG TypeInformation::AddRef() { return library_.AddRef(); }
// The library may go with this call, and this type with it.
ULONG TypeInformation::Release() { return library_.Release(); }

HRESULT TypeInformation::GetTypeAttr(TYPEATTR **attributes) {
  if (attributes == nullptr)
    return E_POINTER;
  // A description holds no locale or version for a single type, so these come from its library.
  // The constructor and destructor ids are MEMBERID_NIL, and both member counts are 0.
  const TypeLibraryDescription &library = library_.description();
  *attributes = new (std::nothrow) TYPEATTR{type_.guid,
                                            library.lcid,
                                            MEMBERID_NIL,
                                            MEMBERID_NIL,
                                            static_cast<ULONG>(sizeof(void *)),
                                            type_.kind,
                                            0,
                                            0,
                                            static_cast<WORD>(type_.implemented.size()),
                                            type_.flags,
                                            library.majorVersion,
                                            library.minorVersion};
  return *attributes != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT TypeInformation::GetContainingTypeLib(ITypeLib **library, UINT *index) {
  if (library == nullptr)
    return E_POINTER;
  // The caller's reference to the library; the index is optional and may be null.
  library_.AddRef();
  *library = &library_;
  if (index != nullptr)
    *index = index_;
  return S_OK;
}

HRESULT TypeInformation::GetRefTypeInfo(HREFTYPE reference, ITypeInfo **info) {
  if (info == nullptr)
    return E_POINTER;
  *info = nullptr;
  // Checked before indexing, since a caller can pass any number as a handle. In a type with two
  // implemented interfaces, 0 and 1 pass and 2 is refused.
  if (reference >= type_.implemented.size())
    return TYPE_E_ELEMENTNOTFOUND;
  return library_.findReferencedType(type_.implemented[reference].iid, info);
}

} // namespace

ComPtr<ITypeLib> makeTypeLib(const TypeLibraryDescription &description) {
  return makeComObject<TypeLibrary>(description);
}

HRESULT LoadTypeLib(LPCOLESTR path, ITypeLib **library) {
  if (library == nullptr)
    return E_POINTER;
  *library = nullptr;
  if (path == nullptr)
    return E_INVALIDARG;
  // RTLD_NOW makes unresolved symbols fail here and not at a later call; RTLD_LOCAL keeps the
  // library's symbols from serving others loaded afterwards.
  void *module = dlopen(utf8FromUtf16(path).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr)
    return TYPE_E_CANTLOADLIBRARY;
  auto resource =
      reinterpret_cast<TypeLibraryResourceFunction>(dlsym(module, kTypeLibraryResourceExport));
  const TypeLibraryDescription *description =
      resource != nullptr ? resource(kTypeLibraryResourceId) : nullptr;
  // Covers both a library without the export and one that answers null for the id. Nothing points
  // into the module yet, so it can be unloaded; after this point the description lies inside it.
  if (description == nullptr) {
    dlclose(module);
    return TYPE_E_CANTLOADLIBRARY;
  }
  // Building the object and its list of types can throw, and an exception must not cross the COM
  // boundary, so it becomes a result code. On success detach passes the reference to the caller.
  try {
    *library = makeTypeLib(*description).detach();
  } catch (const std::bad_alloc &) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

} // namespace host::com
