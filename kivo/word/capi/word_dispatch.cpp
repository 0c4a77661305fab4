/*
 * Finds the host program's exported command entry by name and sends filled command buffers to it.
 * callWordCommand and wordAddCommand both start with initCommandBuffer, add their parameters in
 * order and end in dispatchWordCommand, which fetches the cached entry and reports
 * kWordNoDispatcher when there is none.
 */
#include "kivo/word/capi/word_dispatch.h"

#include <cstdarg>
#include <dlfcn.h>

namespace {

WordCommandDispatchEntry lookUpEntry() {
  void *program = dlopen(nullptr, RTLD_NOW);
  if (program == nullptr) {
    return nullptr;
  }
  void *entry = dlsym(program, "wdCommandDispatch");
  // Gives back only the reference that dlopen took; the running program stays loaded, so the
  // address found stays valid.
  dlclose(program);
  return reinterpret_cast<WordCommandDispatchEntry>(entry);
}

} // namespace

WordCommandDispatchEntry wordCommandDispatchEntry() {
  static WordCommandDispatchEntry entry = nullptr;
  // A failed lookup leaves null here, so the next call searches again instead of keeping the
  // failure.
  if (entry == nullptr) {
    entry = lookUpEntry();
  }
  return entry;
}

short dispatchWordCommand(short command, short options, WordCommandBuffer &buffer,
                          bool asFunction) {
  WordCommandDispatchEntry entry = wordCommandDispatchEntry();
  if (entry == nullptr) {
    return kWordNoDispatcher;
  }
  return entry(command, options, buffer.argumentCount, buffer.arguments,
               asFunction ? &buffer.returnOperand : nullptr);
}

short callWordCommand(WordCommandBuffer &buffer, short command, int resultType, char *resultBuffer,
                      int resultBufferSize, const char *format, ...) {
  initCommandBuffer(buffer, resultType, resultBuffer, resultBufferSize);
  va_list values;
  va_start(values, format);
  for (const char *letter = format; *letter != '\0'; ++letter) {
    switch (*letter) {
    case 'd':
      addDoubleParam(buffer, va_arg(values, double));
      break;
    case 'i':
      // A short is promoted to int when passed through the ellipsis, so it has to be read as int
      // and then narrowed.
      addShortParam(buffer, static_cast<short>(va_arg(values, int)));
      break;
    case 'l':
      addLongParam(buffer, va_arg(values, std::int32_t));
      break;
    case 's':
      addStringParam(buffer, va_arg(values, const char *));
      break;
    default:
      va_end(values);
      return -1;
    }
  }
  va_end(values);
  return dispatchWordCommand(command, 0, buffer, resultType != 0);
}

short wordAddCommand(short moduleId, const char *functionName, const char *description) {
  WordCommandBuffer buffer{};
  initCommandBuffer(buffer, 0, nullptr, 0);
  addShortParam(buffer, moduleId);
  addStringParam(buffer, functionName);
  // Without a description the command gets two arguments, not a null third.
  if (description != nullptr) {
    addStringParam(buffer, description);
  }
  return dispatchWordCommand(33142, 0, buffer, false);
}
