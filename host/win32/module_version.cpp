/*
 * Reads a library's version by loading it, calling the entry that answers its block and copying
 * that block into strings of its own; the other functions find the file behind an address and
 * format version numbers.
 */
#include "host/win32/module_version.h"

#include "host/win32/library_modules.h"

#include <cstdio>
#include <dlfcn.h>

namespace host::win32 {

std::optional<ModuleVersion> readModuleVersion(const std::string &path) {
  HMODULE module = LoadLibrary(path);
  if (module == nullptr)
    return std::nullopt;
  auto entry = reinterpret_cast<VersionBlockFunction>(GetProcAddress(module, kVersionBlockExport));
  const ModuleVersionBlock *block = entry != nullptr ? entry() : nullptr;
  std::optional<ModuleVersion> version;
  // The signature is checked before the text pointers are followed.
  if (block != nullptr && block->fixed.dwSignature == VS_FFI_SIGNATURE) {
    auto text = [](const char *value) { return std::string(value != nullptr ? value : ""); };
    // Copied before FreeLibrary, since the block and its texts may lie in memory that goes away
    // with the library.
    version = ModuleVersion{block->fixed,
                            text(block->fileDescription),
                            text(block->fileVersion),
                            text(block->internalName),
                            text(block->originalFilename),
                            text(block->productName),
                            text(block->productVersion)};
  }
  FreeLibrary(module);
  return version;
}

std::string moduleFileHolding(const void *address) {
  Dl_info found{};
  if (dladdr(address, &found) == 0 || found.dli_fname == nullptr)
    return std::string();
  return found.dli_fname;
}

std::string versionText(DWORD mostSignificant, DWORD leastSignificant) {
  char text[48];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", mostSignificant >> 16, mostSignificant & 0xFFFF,
                leastSignificant >> 16, leastSignificant & 0xFFFF);
  return text;
}

} // namespace host::win32
