#include "host/win32/com_registration.h"

#include "host/com/class_registry.h"
#include "host/win32/registry.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace host::win32 {
namespace {

std::optional<std::string> readClassesRoot(std::string_view keyPath) {
  HKEY key = 0;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, std::string(keyPath).c_str(), 0, KEY_QUERY_VALUE, &key) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::optional<std::string> text;
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (RegQueryValueEx(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    std::string data(size, '\0');
    if (RegQueryValueEx(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE *>(data.data()),
                        &size) == ERROR_SUCCESS) {
      data.resize(std::min<std::size_t>(size, data.size()));
      text = data.substr(0, data.find('\0'));
    }
  }
  RegCloseKey(key);
  return text;
}

} // namespace

void installComClassRegistry() { host::com::setClassesRootReader(readClassesRoot); }

} // namespace host::win32
