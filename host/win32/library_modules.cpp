#include "host/win32/library_modules.h"

#include "host/win32/last_error.h"

#include <dlfcn.h>

namespace host::win32 {

namespace {

thread_local std::string lastLoaderText;

void keepLoaderError(DWORD code) {
  const char *text = dlerror();
  lastLoaderText = text ? text : "";
  SetLastError(code);
}

} // namespace

HMODULE LoadLibrary(const char *path) {
  // Local binding: two libraries exporting the same names never answer for each other.
  HMODULE module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!module)
    keepLoaderError(ERROR_MOD_NOT_FOUND);
  return module;
}

FARPROC GetProcAddress(HMODULE module, const char *name) {
  dlerror();
  void *symbol = dlsym(module, name);
  if (!symbol) {
    keepLoaderError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) { return module && dlclose(module) == 0; }

std::string LastErrorText() { return lastLoaderText; }

} // namespace host::win32
