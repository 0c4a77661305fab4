// Running one command through Word's C API entry "wdCommandDispatch", which the program that
// hosts the add-in exports: looked up by name once, then called with a command buffer.
#pragma once

#include "kivo/word/capi/word_command_buffer.h"

#include <cstdint>

// The result when the host program exports no "wdCommandDispatch": nothing was run.
inline constexpr short kWordNoDispatcher = -1;

using WordCommandDispatchEntry = short (*)(short command, short options, short count,
                                           WordCommandOperand *arguments,
                                           WordCommandOperand *result);

// The exported entry of the program, or null; looked up until found, then kept.
[[nodiscard]] WordCommandDispatchEntry wordCommandDispatchEntry();

// Runs the command with the buffer's arguments; a function gets the buffer's return operand,
// a statement none. Answers Word's result, or kWordNoDispatcher.
short dispatchWordCommand(short command, short options, WordCommandBuffer &buffer, bool asFunction);

// The general form: the format's letters add, in order, a double ('d'), a short ('i', passed as
// an int), a 32-bit long ('l', passed as std::int32_t) or a string ('s') from the values that
// follow. -1 for any other letter,
// with nothing dispatched.
short callWordCommand(WordCommandBuffer &buffer, short command, int resultType, char *resultBuffer,
                      int resultBufferSize, const char *format, ...);

// Registers an exported function of the add-in as a Word command.
short wordAddCommand(short moduleId, const char *functionName, const char *description);
