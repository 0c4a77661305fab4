#include "kivo/shell/com_server.h"

#include "host/com/guid.h"
#include "host/win32/com_registration.h"
#include "host/win32/last_error.h"
#include "host/win32/registry.h"
#include "host/win32/type_library_registry.h"
#include "kivo/shell/addin_object.h"
#include "kivo/shell/type_library.h"

#include <dlfcn.h>

#include <exception>
#include <filesystem>
#include <mutex>
#include <string>

using namespace host::com;
using namespace host::win32;

namespace {

constexpr char kClassDescription[] = "KivoWordAddIn Class";

ComModule &comModule() {
  static ComModule module;
  static std::once_flag filled;
  std::call_once(filled, [] { module.addClass<KivoWordAddIn>(CLSID_KivoWordAddIn); });
  return module;
}

// The library's own file; asked of a function of this file, since an exported name could be
// served by another library of the process.
std::string libraryPath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void *>(&comModule), &info) == 0 || info.dli_fname == nullptr)
    return {};
  return info.dli_fname;
}

std::string classKey() { return "CLSID\\" + guidToText(CLSID_KivoWordAddIn); }

// False with the registry's answer as the thread's last error, as writeRegistryValue leaves it.
bool makeKey(HKEY root, const std::string &path) {
  HKEY key = 0;
  const LONG status = RegCreateKeyEx(root, path.c_str(), KEY_ALL_ACCESS, &key);
  if (status != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(status));
    return false;
  }
  RegCloseKey(key);
  return true;
}

// A key that is not there is already removed.
void removeKey(HKEY root, const std::string &path) {
  if (RegDeleteKey(root, path.c_str()) != ERROR_SUCCESS) {
    // Nothing to remove.
  }
}

// The type library the library file carries, registered with the file's folder for its help.
HRESULT registerTypeLibrary(const std::string &path) {
  const std::u16string file = utf16FromUtf8(path);
  ComPtr<ITypeLib> library;
  if (const HRESULT loaded = LoadTypeLib(file.c_str(), library.put()); FAILED(loaded))
    return loaded;
  const std::u16string folder = utf16FromUtf8(std::filesystem::path(path).parent_path().string());
  return RegisterTypeLib(library.get(), file.c_str(), folder.c_str());
}

void unregisterTypeLibrary() {
  const TypeLibraryDescription &library = *TypeLibraryResource(kTypeLibraryResourceId);
  if (FAILED(UnRegisterTypeLib(library.libid, library.majorVersion, library.minorVersion,
                               library.lcid, SYS_LINUX64))) {
    // Not registered: nothing to remove.
  }
}

// What failed is told as it is: a key that cannot be written is not always an access denied.
HRESULT registerServer() {
  const std::string path = libraryPath();
  if (path.empty())
    return E_UNEXPECTED;
  const std::string clsid = guidToText(CLSID_KivoWordAddIn);
  const std::string libid = guidToText(LIBID_KIVOWORDLib);
  // The class's keys are written anew, so that registering twice leaves one set.
  removeKey(HKEY_CLASSES_ROOT, classKey());
  const std::string versioned = kAddInVersionedProgId;
  const std::string independent = kAddInProgId;
  const bool classWritten =
      writeRegistryValue(HKEY_CLASSES_ROOT, versioned, nullptr, kClassDescription) &&
      writeRegistryValue(HKEY_CLASSES_ROOT, versioned + "\\CLSID", nullptr, clsid) &&
      writeRegistryValue(HKEY_CLASSES_ROOT, independent, nullptr, kClassDescription) &&
      writeRegistryValue(HKEY_CLASSES_ROOT, independent + "\\CLSID", nullptr, clsid) &&
      writeRegistryValue(HKEY_CLASSES_ROOT, independent + "\\CurVer", nullptr, versioned) &&
      writeRegistryValue(HKEY_CLASSES_ROOT, classKey(), nullptr, kClassDescription) &&
      writeRegistryValue(HKEY_CLASSES_ROOT, classKey() + "\\ProgID", nullptr, versioned) &&
      writeRegistryValue(HKEY_CLASSES_ROOT, classKey() + "\\VersionIndependentProgID", nullptr,
                         independent) &&
      makeKey(HKEY_CLASSES_ROOT, classKey() + "\\Programmable") &&
      writeRegistryValue(HKEY_CLASSES_ROOT, classKey() + "\\InprocServer32", nullptr, path) &&
      writeRegistryValue(HKEY_CLASSES_ROOT, classKey() + "\\InprocServer32", "ThreadingModel",
                         "Apartment") &&
      writeRegistryValue(HKEY_CLASSES_ROOT, classKey() + "\\TypeLib", nullptr, libid);
  if (!classWritten)
    return registryWriteFailure();
  if (const HRESULT typeLibrary = registerTypeLibrary(path); FAILED(typeLibrary))
    return typeLibrary;
  const bool addInWritten =
      writeRegistryValue(HKEY_CURRENT_USER, kWordAddInKey, "FriendlyName", "KivoWordAddin") &&
      writeRegistryValue(HKEY_CURRENT_USER, kWordAddInKey, "Description", "Kivo MS Word AddIn") &&
      writeRegistryValue(HKEY_CURRENT_USER, kWordAddInKey, "LoadBehavior", DWORD{3}) &&
      writeRegistryValue(HKEY_CURRENT_USER, kWordAddInKey, "CommandLineSafe", DWORD{0});
  return addInWritten ? S_OK : registryWriteFailure();
}

// Removes what registration wrote; the CLSID key that holds the class's key stays, even when the
// class was the last one in it.
void unregisterServer() {
  removeKey(HKEY_CLASSES_ROOT, kAddInVersionedProgId);
  removeKey(HKEY_CLASSES_ROOT, kAddInProgId);
  removeKey(HKEY_CLASSES_ROOT, classKey());
  unregisterTypeLibrary();
  removeKey(HKEY_CURRENT_USER, kWordAddInKey);
  makeKey(HKEY_CLASSES_ROOT, "CLSID");
}

} // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void **object) {
  try {
    return comModule().getClassObject(clsid, riid, object);
  } catch (const std::exception &) {
    return E_UNEXPECTED;
  }
}

extern "C" HRESULT DllCanUnloadNow() { return comModule().canUnloadNow(); }

extern "C" HRESULT DllRegisterServer() {
  try {
    return registerServer();
  } catch (const std::exception &) {
    return E_UNEXPECTED;
  }
}

extern "C" HRESULT DllUnregisterServer() {
  try {
    unregisterServer();
    return S_OK;
  } catch (const std::exception &) {
    return E_UNEXPECTED;
  }
}
