/*
 * Writes and removes the registry keys that tie a ProgID and a class id to a server library, and
 * hands the COM runtime the function that reads such keys back. Values are written to and read
 * from a key's default value, which a null value name selects.
 */
#include "host/win32/com_registration.h"

#include "host/com/class_registry.h"
#include "host/win32/last_error.h"
#include "host/win32/registry.h"

#include <dlfcn.h>

#include <optional>
#include <string>
#include <string_view>

namespace host::win32 {
namespace {

std::optional<std::string> readClassesRoot(std::string_view keyPath) {
  return readRegistryText(HKEY_CLASSES_ROOT, std::string(keyPath), nullptr);
}

bool setDefault(const std::string &keyPath, const std::string &text) {
  return writeRegistryValue(HKEY_CLASSES_ROOT, keyPath, nullptr, text);
}

std::string classKey(const host::com::CLSID &clsid) {
  return "CLSID\\" + host::com::guidToText(clsid);
}

} // namespace

void installComClassRegistry() { host::com::setClassesRootReader(readClassesRoot); }

host::com::HRESULT registerInprocServer(const host::com::CLSID &clsid, const char *progId,
                                        const char *description, const void *addressInLibrary) {
  Dl_info info{};
  // dladdr finds the loaded library that contains the address and gives the path it was loaded
  // from.
  if (dladdr(addressInLibrary, &info) == 0 || info.dli_fname == nullptr)
    return host::com::E_UNEXPECTED;
  const std::string key = classKey(clsid);
  // The chain stops at the first write that fails, so the error read afterwards belongs to that
  // write. Keys written before it stay.
  const bool written = setDefault(std::string(progId) + "\\CLSID", host::com::guidToText(clsid)) &&
                       setDefault(key, description) && setDefault(key + "\\ProgID", progId) &&
                       setDefault(key + "\\InprocServer32", info.dli_fname);
  return written ? host::com::S_OK : registryWriteFailure();
}

host::com::HRESULT registryWriteFailure() {
  const DWORD error = GetLastError();
  // Without this case a failed write that left no error code would be turned into S_OK.
  return error == ERROR_SUCCESS ? host::com::E_FAIL : host::com::HRESULT_FROM_WIN32(error);
}

host::com::HRESULT unregisterInprocServer(const host::com::CLSID &clsid, const char *progId) {
  // Both deletions run before either result is looked at, so a missing ProgID key does not keep
  // the class key from being removed.
  const LONG progIdKey = RegDeleteKey(HKEY_CLASSES_ROOT, progId);
  const LONG server = RegDeleteKey(HKEY_CLASSES_ROOT, classKey(clsid).c_str());
  return progIdKey == ERROR_SUCCESS && server == ERROR_SUCCESS ? host::com::S_OK
                                                               : host::com::S_FALSE;
}

} // namespace host::win32
