#include "host/app/component_servers.h"

#include "host/com/class_registry.h"
#include "host/com/hresult.h"
#include "host/win32/library_modules.h"

#include <filesystem>

namespace host::app {

namespace {

namespace fs = std::filesystem;

struct ComponentServer {
  const char16_t *progId;
  const char *library;
};

constexpr ComponentServer kServers[] = {
    {u"TALQCore.Session", "libhost_talq.so"},
    {u"XMLGen.XMLGenerate", "libxmlgen.so"},
};

fs::path libraryFolder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : (program.parent_path() / ".." / "lib").lexically_normal();
}

} // namespace

void registerComponentServers() {
  const fs::path folder = libraryFolder();
  for (const ComponentServer &server : kServers) {
    host::com::CLSID clsid;
    if (host::com::SUCCEEDED(host::com::CLSIDFromProgID(server.progId, &clsid)))
      continue;
    const fs::path library = folder / server.library;
    std::error_code missing;
    if (!fs::is_regular_file(library, missing))
      continue;
    std::string error;
    const host::win32::HMODULE module = host::win32::LoadLibrary(library.string(), &error);
    if (module == nullptr)
      continue;
    using Entry = host::com::HRESULT (*)();
    if (auto entry =
            reinterpret_cast<Entry>(host::win32::GetProcAddress(module, "DllRegisterServer")))
      (void)entry();
  }
}

} // namespace host::app
