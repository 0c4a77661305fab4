#include "support/sanitizer_runtime.h"

#include <dlfcn.h>

bool underAddressSanitizer() {
  // The sanitizer's runtime is linked into every program of its tree, and only there.
  static const bool present = ::dlsym(RTLD_DEFAULT, "__asan_init") != nullptr;
  return present;
}
