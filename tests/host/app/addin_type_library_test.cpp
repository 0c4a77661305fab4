// The add-in library's type library through the real library: registration publishes it, a
// client finds it through the registry and reads the class and its interface back, the add-in
// object answers from it, and unregistration takes it away.
#include "host/com/class_registry.h"
#include "host/com/dispatch.h"
#include "host/win32/com_registration.h"
#include "host/win32/library_modules.h"
#include "host/win32/registry.h"
#include "host/win32/type_library_registry.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kivo_test {
namespace {

using namespace host::com;
using host::win32::HKEY_CLASSES_ROOT;
using host::win32::readRegistryText;

// Loads the built add-in library, registers it through its own entry point and then acts as a
// client that knows only the ids. From the library id it reaches the type library, from there the
// class, the class's default interface and that interface's base, checking the attributes and
// names on the way. The other tests cover which versions and locales find the registered library,
// and which files hold none. The registry is redirected into a temporary folder for each test, so
// a test has to register the library itself before looking it up.
const std::string kAddInLibrary = std::string(KIVO_BINARY_DIR) + "/lib/libkivoword.so";
constexpr GUID kLibid = makeGuid("{8042B357-0E1F-4E8C-9CF4-10BA3D10A72B}");
constexpr CLSID kClass = makeGuid("{55AB4B97-272C-4866-85E8-F260FA911299}");
constexpr IID kInterface = makeGuid("{DB9B6B5E-519F-4E47-9601-9C7079C1C242}");

struct Documentation {
  std::u16string name;
  std::u16string docString;
};

// The texts are copied out because the Bstr objects free theirs on return, which would leave the
// views dangling.
Documentation documentationOf(ITypeInfo &type) {
  Bstr name, docString;
  EXPECT_EQ(type.GetDocumentation(MEMBERID_NIL, name.put(), docString.put(), nullptr, nullptr),
            S_OK);
  return {std::u16string(name.view()), std::u16string(docString.view())};
}

// Returns a copy, so that the attributes can be released here and the caller has nothing to free.
// If the call fails, the copy is all zeros and the caller's own checks fail as well.
TYPEATTR attributesOf(ITypeInfo &type) {
  TYPEATTR *attributes = nullptr;
  EXPECT_EQ(type.GetTypeAttr(&attributes), S_OK);
  const TYPEATTR kept = attributes != nullptr ? *attributes : TYPEATTR{};
  type.ReleaseTypeAttr(attributes);
  return kept;
}

// Takes the two steps COM asks for: the index gives a reference, which has meaning only to the
// type that issued it, and that same type turns it into type information.
ComPtr<ITypeInfo> implemented(ITypeInfo &type, UINT index) {
  HREFTYPE reference = 0;
  ComPtr<ITypeInfo> found;
  EXPECT_EQ(type.GetRefTypeOfImplType(index, &reference), S_OK);
  EXPECT_EQ(type.GetRefTypeInfo(reference, found.put()), S_OK);
  return found;
}

class AddInTypeLibraryTest : public testing::Test {
protected:
  void SetUp() override {
    host::win32::installComClassRegistry();
    std::string error;
    // A failed assertion in SetUp keeps the test body from running, so the bodies may rely on a
    // loaded module.
    module_ = host::win32::LoadLibrary(kAddInLibrary, &error);
    ASSERT_NE(module_, nullptr) << error;
  }
  void TearDown() override { host::win32::FreeLibrary(module_); }

  // Fits only entry points that take no arguments and return an HRESULT, because the cast cannot
  // check this. A name the library does not export gives E_FAIL.
  HRESULT call(const char *entry) {
    auto function = reinterpret_cast<HRESULT (*)()>(host::win32::GetProcAddress(module_, entry));
    return function != nullptr ? function() : E_FAIL;
  }

  TempDir folder_;
  // Must stay below folder_, since members are initialised in the order they are declared and the
  // path is taken from the folder.
  ScopedEnv registry_{"KIVO_REGISTRY", (folder_.path() / "registry.ini").string()};
  host::win32::HMODULE module_ = nullptr;
};

TEST_F(AddInTypeLibraryTest, RegistrationPublishesItAndAClientReadsTheClassAndInterfaceBack) {
  ASSERT_EQ(call("DllRegisterServer"), S_OK);
  ComPtr<ITypeLib> library;
  ASSERT_EQ(host::win32::LoadRegTypeLib(kLibid, 1, 0, 1033, library.put()), S_OK);

  TLIBATTR *libraryAttributes = nullptr;
  ASSERT_EQ(library->GetLibAttr(&libraryAttributes), S_OK);
  EXPECT_EQ(libraryAttributes->guid, kLibid);
  EXPECT_EQ(libraryAttributes->lcid, 1033u);
  EXPECT_EQ(libraryAttributes->wMajorVerNum, 1);
  EXPECT_EQ(libraryAttributes->wMinorVerNum, 0);
  library->ReleaseTLibAttr(libraryAttributes);
  Bstr name, docString;
  // The index -1 asks for the documentation of the library itself instead of one of its types.
  ASSERT_EQ(library->GetDocumentation(-1, name.put(), docString.put(), nullptr, nullptr), S_OK);
  EXPECT_EQ(name.view(), u"KIVOWORDLib");
  EXPECT_EQ(docString.view(), u"KivoWord 1.0 Type Library");
  // The two are the class and its interface; IDispatch is only referred to and belongs to another
  // library.
  ASSERT_EQ(library->GetTypeInfoCount(), 2u);

  // The creatable class, whose default interface is the dual IKivoWordAddIn on IDispatch.
  ComPtr<ITypeInfo> addInClass;
  ASSERT_EQ(library->GetTypeInfoOfGuid(kClass, addInClass.put()), S_OK);
  const TYPEATTR classAttributes = attributesOf(*addInClass);
  EXPECT_EQ(classAttributes.typekind, TKIND_COCLASS);
  EXPECT_EQ(classAttributes.wTypeFlags, TYPEFLAG_FCANCREATE);
  EXPECT_EQ(classAttributes.cImplTypes, 1);
  EXPECT_EQ(documentationOf(*addInClass).name, u"KivoWordAddIn");
  EXPECT_EQ(documentationOf(*addInClass).docString, u"KivoWordAddIn Class");
  INT flags = 0;
  ASSERT_EQ(addInClass->GetImplTypeFlags(0, &flags), S_OK);
  EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);

  ComPtr<ITypeInfo> addInInterface = implemented(*addInClass, 0);
  ASSERT_TRUE(addInInterface);
  const TYPEATTR interfaceAttributes = attributesOf(*addInInterface);
  EXPECT_EQ(interfaceAttributes.guid, kInterface);
  // A dual interface described from its dispatch side has the kind TKIND_DISPATCH, and the dual
  // flag below tells it from a plain dispatch interface.
  EXPECT_EQ(interfaceAttributes.typekind, TKIND_DISPATCH);
  EXPECT_EQ(interfaceAttributes.wTypeFlags,
            TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE);
  EXPECT_EQ(interfaceAttributes.cFuncs, 0);
  EXPECT_EQ(documentationOf(*addInInterface).name, u"IKivoWordAddIn");
  EXPECT_EQ(documentationOf(*addInInterface).docString, u"IKivoWordAddIn Interface");
  // The index is out of range here too, so this also settles that the missing pointer is reported
  // first. The next call passes a pointer and gets the answer about the index.
  EXPECT_EQ(addInInterface->GetRefTypeOfImplType(1, nullptr), E_POINTER);
  HREFTYPE none = 0;
  EXPECT_EQ(addInInterface->GetRefTypeOfImplType(1, &none), TYPE_E_ELEMENTNOTFOUND);

  // IDispatch comes from the imported OLE Automation library.
  ComPtr<ITypeInfo> dispatch = implemented(*addInInterface, 0);
  ASSERT_TRUE(dispatch);
  EXPECT_EQ(attributesOf(*dispatch).guid, IID_IDispatch);
  ComPtr<ITypeLib> imported;
  // Asking IDispatch for the library that contains it shows that the reference leads out of the
  // add-in's own library.
  ASSERT_EQ(dispatch->GetContainingTypeLib(imported.put(), nullptr), S_OK);
  ASSERT_EQ(imported->GetDocumentation(-1, name.put(), nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(name.view(), u"stdole");

  // The registered interface, and the add-in object made from the class answers from the type
  // library.
  EXPECT_EQ(readRegistryText(HKEY_CLASSES_ROOT, "Interface\\" + guidToText(kInterface), nullptr),
            "IKivoWordAddIn");
  // This entry leads from the interface id back to the library id, the way COM finds the type
  // library of an interface.
  EXPECT_EQ(readRegistryText(HKEY_CLASSES_ROOT,
                             "Interface\\" + guidToText(kInterface) + "\\TypeLib", nullptr),
            guidToText(kLibid));
  ComPtr<IDispatch> object;
  // Creates the object from the type information, so the class id is taken from the type library
  // and not passed by the test.
  ASSERT_EQ(addInClass->CreateInstance(nullptr, IID_IDispatch, object.putVoid()), S_OK);
  UINT count = 0;
  ASSERT_EQ(object->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  ComPtr<ITypeInfo> objectType;
  ASSERT_EQ(object->GetTypeInfo(0, 1033, objectType.put()), S_OK);
  EXPECT_EQ(attributesOf(*objectType).guid, kInterface);
  // The object offers a single type description, so index 1 is already past the end.
  EXPECT_EQ(object->GetTypeInfo(1, 1033, objectType.put()), DISP_E_BADINDEX);
  // Lets go of the object before the library is unregistered.
  object.reset();

  ASSERT_EQ(call("DllUnregisterServer"), S_OK);
  ComPtr<ITypeLib> gone;
  EXPECT_EQ(host::win32::LoadRegTypeLib(kLibid, 1, 0, 1033, gone.put()), TYPE_E_LIBNOTREGISTERED);
  // The keys themselves must be gone; one left behind empty would still open and fail the check.
  for (const std::string &key :
       {"TypeLib\\" + guidToText(kLibid), "Interface\\" + guidToText(kInterface)}) {
    host::win32::HKEY open = 0;
    EXPECT_NE(
        host::win32::RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, host::win32::KEY_READ, &open),
        host::win32::ERROR_SUCCESS)
        << key;
  }
}

TEST_F(AddInTypeLibraryTest, TheRegisteredLibraryIsFoundByVersionAndLocale) {
  ASSERT_EQ(call("DllRegisterServer"), S_OK);
  struct Case {
    WORD major;
    WORD minor;
    LCID lcid;
    HRESULT result;
  };
  // The major version must be equal, and a minor version above the registered one is refused. The
  // low ten bits of a locale give its language: 1033 and 2057 both give 9, English, while 1031
  // gives 7 and finds nothing.
  const Case cases[] = {
      {1, 0, 1033, S_OK},
      {1, 0, 2057, S_OK}, // another English: the language's default locale
      {1, 1, 1033, TYPE_E_LIBNOTREGISTERED},
      {2, 0, 1033, TYPE_E_LIBNOTREGISTERED},
      {1, 0, 1031, TYPE_E_LIBNOTREGISTERED},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(testing::Message() << test.major << "." << test.minor << " " << test.lcid);
    ComPtr<ITypeLib> library;
    EXPECT_EQ(host::win32::LoadRegTypeLib(kLibid, test.major, test.minor, test.lcid, library.put()),
              test.result);
    // A refused lookup must also leave the pointer empty.
    EXPECT_EQ(static_cast<bool>(library), test.result == S_OK);
  }
}

TEST_F(AddInTypeLibraryTest, AFileWithoutATypeLibraryCannotBeLoaded) {
  const std::filesystem::path text = folder_.path() / "text.so";
  // The unnamed stream closes at the end of this statement, so the text is on disk before it is
  // loaded.
  std::ofstream(text) << "not a library\n";
  // Covers a file that does not exist, one that is no library at all, and a real shared library
  // without a type library. All three must give the same error.
  for (const std::string &path :
       {(folder_.path() / "missing.so").string(), text.string(),
        std::string(std::string(KIVO_BINARY_DIR) + "/lib/libhost_win32.so")}) {
    ComPtr<ITypeLib> library;
    EXPECT_EQ(LoadTypeLib(utf16FromUtf8(path).c_str(), library.put()), TYPE_E_CANTLOADLIBRARY)
        << path;
    EXPECT_FALSE(library);
  }
}

} // namespace
} // namespace kivo_test
