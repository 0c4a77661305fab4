// The entries of the version-information server library: its class object, whether it may be
// unloaded, and its registration under "Corvane.VersionInfo".
#include "host/com/class_factory.h"
#include "host/components/version/version_info_object.h"
#include "host/win32/com_registration.h"

#include <mutex>

using namespace host::com;
using host::components::CLSID_VersionInfo;
using host::components::kVersionInfoProgId;

namespace {

ComModule &module() {
  static ComModule instance;
  return instance;
}

} // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void **object) {
  // The class map is filled by the first request, which is the library's start.
  static std::once_flag started;
  std::call_once(started,
                 [] { module().addClass<host::components::VersionInfoObject>(CLSID_VersionInfo); });
  return module().getClassObject(clsid, riid, object);
}

extern "C" HRESULT DllCanUnloadNow() { return module().canUnloadNow(); }

// Registers the class with this library's own file as its server.
extern "C" HRESULT DllRegisterServer() {
  return host::win32::registerInprocServer(CLSID_VersionInfo, kVersionInfoProgId,
                                           "Version Information",
                                           reinterpret_cast<void *>(&module));
}

extern "C" HRESULT DllUnregisterServer() {
  return host::win32::unregisterInprocServer(CLSID_VersionInfo, kVersionInfoProgId);
}
