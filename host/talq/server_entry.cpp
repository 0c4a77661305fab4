// The entries of the server library: its class object, whether it may be unloaded, and its
// registration under "TALQCore.Session" in the registry.
#include "host/com/class_factory.h"
#include "host/talq/session_object.h"
#include "host/win32/com_registration.h"

#include <mutex>

using namespace host::com;

namespace {

ComModule &module() {
  static ComModule instance;
  return instance;
}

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
  return host::win32::registerInprocServer(host::talq::CLSID_TALQSession, kProgId, "TALQ Session",
                                           reinterpret_cast<void *>(&module));
}

extern "C" HRESULT DllUnregisterServer() {
  return host::win32::unregisterInprocServer(host::talq::CLSID_TALQSession, kProgId);
}
