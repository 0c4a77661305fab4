// Word's C API entry, exported by the program under the name the add-in looks up.
#include "host/word/capi/command_dispatch.h"

extern "C" __attribute__((visibility("default"))) short
wdCommandDispatch(short command, short options, short count,
                  host::word::capi::WordCommandOperand *arguments,
                  host::word::capi::WordCommandOperand *result) {
  return host::word::capi::dispatchToRunningWord(command, options, count, arguments, result);
}
