// The C API: one Word command run by number against the running engine, with its arguments
// and dialog fields as operands, answering Word's 16-bit result. The host program and the test
// programs that host the engine export it as "wdCommandDispatch" for the add-in to find.
//
// Decisions where Word's behaviour had to be chosen:
// - Dialog-field truth values written back are 1 and 0; function results are -1 and 0.
// - The view-state commands are the views: 32883 normal, 32884 outline, 32885 print layout; as
//   functions they answer whether the active window shows that view, as statements they switch
//   to it.
#pragma once

#include "host/word/capi/command_operands.h"

#include <memory>

namespace host::word::automation {
class WordEngine;
}

namespace host::word::capi {

inline constexpr short kCommandOk = 0;
// Answered for a command number the engine does not run.
inline constexpr short kUnknownCommand = 1;
inline constexpr short kBusy = 102;
// Answered when a known command cannot run (no document, no table at the selection).
inline constexpr short kCommandFailed = 4198;

short dispatchWordCommand(const std::shared_ptr<automation::WordEngine> &engine, short command,
                          short options, short count, WordCommandOperand *arguments,
                          WordCommandOperand *result);
// Against the running Word of the process; kCommandFailed when none runs.
short dispatchToRunningWord(short command, short options, short count,
                            WordCommandOperand *arguments, WordCommandOperand *result);

// The signature of the exported entry, as the add-in looks it up.
using WordCommandDispatch = short (*)(short command, short options, short count,
                                      WordCommandOperand *arguments, WordCommandOperand *result);

} // namespace host::word::capi
