/*
 * Exports an unmangled C entry that forwards to the running Word, and looks that entry up by name
 * in the program itself.
 */
#include "support/word_engine_harness.h"

#include <dlfcn.h>

extern "C" __attribute__((visibility("default"))) short
wdCommandDispatch(short command, short options, short count,
                  host::word::capi::WordCommandOperand *arguments,
                  host::word::capi::WordCommandOperand *result) {
  return host::word::capi::dispatchToRunningWord(command, options, count, arguments, result);
}

namespace kivo_test {

host::word::capi::WordCommandDispatch exportedCommandDispatch() {
  void *program = dlopen(nullptr, RTLD_NOW);
  void *entry = program != nullptr ? dlsym(program, "wdCommandDispatch") : nullptr;
  // This only drops the reference dlopen took; the main program stays loaded, so entry remains
  // valid.
  if (program != nullptr) {
    dlclose(program);
  }
  return reinterpret_cast<host::word::capi::WordCommandDispatch>(entry);
}

} // namespace kivo_test
