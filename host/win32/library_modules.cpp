/*
 * Carries the Windows module calls over to dlopen, dlclose and dlsym, with a search of the
 * library's own name table for names that are not plain symbols.
 */
#include "host/win32/library_modules.h"

#include <cstring>
#include <dlfcn.h>

namespace host::win32 {

HMODULE LoadLibrary(const std::string &path, std::string *error) {
  // RTLD_NOW makes a library with unresolved symbols fail here, not at some later call into it.
  HMODULE module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr && error != nullptr) {
    const char *reason = dlerror();
    *error = reason != nullptr ? reason : "the library cannot be loaded";
  }
  return module;
}

void FreeLibrary(HMODULE module) {
  if (module != nullptr)
    dlclose(module);
}

void *GetProcAddress(HMODULE module, const char *name) {
  if (name == nullptr)
    return nullptr;
  void *handle = module != nullptr ? module : RTLD_DEFAULT;
  if (void *plain = dlsym(handle, name))
    return plain;
  // The symbol's address is the first row; a missing table skips the loop.
  const auto *table = static_cast<const ExportedName *>(dlsym(handle, kExportNameTable));
  for (; table != nullptr && table->windowsName != nullptr; ++table)
    if (std::strcmp(table->windowsName, name) == 0)
      return dlsym(handle, table->symbol);
  return nullptr;
}

} // namespace host::win32
