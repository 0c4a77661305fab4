// The entries of the server library: its class object, whether it may be unloaded, and its
// registration under "TALQCore.Session" in the registry.
#include "host/com/class_factory.h"
#include "host/talq/session_object.h"
#include "host/win32/registry.h"

#include <dlfcn.h>

#include <mutex>

using namespace host::com;

namespace {

ComModule &module() {
  static ComModule instance;
  return instance;
}

bool setDefault(const std::string &keyPath, const std::string &text) {
  return host::win32::writeRegistryValue(host::win32::HKEY_CLASSES_ROOT, keyPath, nullptr, text);
}

std::string classKey() { return "CLSID\\" + guidToText(host::talq::CLSID_TALQSession); }

constexpr char kProgId[] = "TALQCore.Session";

} // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void **object) {
  // The class map is filled by the first request, which is the library's start.
  static std::once_flag started;
  std::call_once(
      started, [] { module().addClass<host::talq::SessionObject>(host::talq::CLSID_TALQSession); });
  return module().getClassObject(clsid, riid, object);
}

// Artifacts and the other objects a session hands out keep the library too.
extern "C" HRESULT DllCanUnloadNow() {
  return module().canUnloadNow() == S_OK && host::talq::liveObjects() == 0 ? S_OK : S_FALSE;
}

// Registers the session class with this library's own file as its server.
extern "C" HRESULT DllRegisterServer() {
  Dl_info info{};
  // A function of this library alone: another library's DllGetClassObject could stand in for
  // this one's address.
  if (dladdr(reinterpret_cast<void *>(&module), &info) == 0 || info.dli_fname == nullptr)
    return E_UNEXPECTED;
  const std::string clsid = guidToText(host::talq::CLSID_TALQSession);
  const bool written = setDefault(std::string(kProgId) + "\\CLSID", clsid) &&
                       setDefault(classKey(), "TALQ Session") &&
                       setDefault(classKey() + "\\ProgID", kProgId) &&
                       setDefault(classKey() + "\\InprocServer32", info.dli_fname);
  return written ? S_OK : E_ACCESSDENIED;
}

extern "C" HRESULT DllUnregisterServer() {
  using namespace host::win32;
  const LONG progId = RegDeleteKey(HKEY_CLASSES_ROOT, kProgId);
  const LONG server = RegDeleteKey(HKEY_CLASSES_ROOT, classKey().c_str());
  return progId == ERROR_SUCCESS && server == ERROR_SUCCESS ? S_OK : S_FALSE;
}
