#include "host/win32/com_registration.h"

#include "host/com/class_registry.h"
#include "host/win32/registry.h"

#include <optional>
#include <string>
#include <string_view>

namespace host::win32 {
namespace {

std::optional<std::string> readClassesRoot(std::string_view keyPath) {
  return readRegistryText(HKEY_CLASSES_ROOT, std::string(keyPath), nullptr);
}

} // namespace

void installComClassRegistry() { host::com::setClassesRootReader(readClassesRoot); }

} // namespace host::win32
