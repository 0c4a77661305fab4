#include "kivo/shell/com_server.h"

#include "host/com/guid.h"
#include "host/win32/registry.h"
#include "kivo/shell/addin_object.h"

#include <dlfcn.h>

#include <exception>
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
std::string typeLibraryKey() { return "TypeLib\\" + guidToText(LIBID_KIVOWORDLib); }
std::string interfaceKey() { return "Interface\\" + guidToText(IKivoWordAddIn::iid); }

bool makeKey(HKEY root, const std::string &path) {
  HKEY key = 0;
  if (RegCreateKeyEx(root, path.c_str(), KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

// A key that is not there is already removed.
void removeKey(HKEY root, const std::string &path) {
  if (RegDeleteKey(root, path.c_str()) != ERROR_SUCCESS) {
    // Nothing to remove.
  }
}

bool registerServer() {
  const std::string path = libraryPath();
  if (path.empty())
    return false;
  const std::string clsid = guidToText(CLSID_KivoWordAddIn);
  const std::string libid = guidToText(LIBID_KIVOWORDLib);
  // The class's keys are written anew, so that registering twice leaves one set.
  removeKey(HKEY_CLASSES_ROOT, classKey());
  const std::string versioned = kAddInVersionedProgId;
  const std::string independent = kAddInProgId;
  return writeRegistryValue(HKEY_CLASSES_ROOT, versioned, nullptr, kClassDescription) &&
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
         writeRegistryValue(HKEY_CLASSES_ROOT, classKey() + "\\TypeLib", nullptr, libid) &&
         // The type library: the library file itself carries it.
         writeRegistryValue(HKEY_CLASSES_ROOT, typeLibraryKey() + "\\1.0", nullptr,
                            "KivoWord 1.0 Type Library") &&
         writeRegistryValue(HKEY_CLASSES_ROOT, typeLibraryKey() + "\\1.0\\0\\linux64", nullptr,
                            path) &&
         writeRegistryValue(HKEY_CLASSES_ROOT, typeLibraryKey() + "\\1.0\\FLAGS", nullptr, "0") &&
         writeRegistryValue(HKEY_CLASSES_ROOT, interfaceKey(), nullptr, "IKivoWordAddIn") &&
         writeRegistryValue(HKEY_CLASSES_ROOT, interfaceKey() + "\\TypeLib", nullptr, libid) &&
         writeRegistryValue(HKEY_CLASSES_ROOT, interfaceKey() + "\\TypeLib", "Version", "1.0") &&
         writeRegistryValue(HKEY_CURRENT_USER, kWordAddInKey, "FriendlyName", "KivoWordAddin") &&
         writeRegistryValue(HKEY_CURRENT_USER, kWordAddInKey, "Description",
                            "Kivo MS Word AddIn") &&
         writeRegistryValue(HKEY_CURRENT_USER, kWordAddInKey, "LoadBehavior", DWORD{3}) &&
         writeRegistryValue(HKEY_CURRENT_USER, kWordAddInKey, "CommandLineSafe", DWORD{0});
}

// Removes what registration wrote; the CLSID key that holds the class's key stays, even when the
// class was the last one in it.
void unregisterServer() {
  removeKey(HKEY_CLASSES_ROOT, kAddInVersionedProgId);
  removeKey(HKEY_CLASSES_ROOT, kAddInProgId);
  removeKey(HKEY_CLASSES_ROOT, classKey());
  removeKey(HKEY_CLASSES_ROOT, typeLibraryKey());
  removeKey(HKEY_CLASSES_ROOT, interfaceKey());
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
    return registerServer() ? S_OK : E_ACCESSDENIED;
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
