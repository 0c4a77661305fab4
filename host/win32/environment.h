// The process environment with Windows semantics: names compare without regard to case (an
// exact match is preferred), and a variable set to the empty text is defined. It works on the
// real environment, so child processes see the same variables.
#pragma once

#include "host/win32/win_types.h"

#include <optional>
#include <string>

namespace host::win32 {

// Windows answers: the length copied without terminator; when the buffer is too short, the
// size needed with terminator; 0 with ERROR_ENVVAR_NOT_FOUND when the variable is missing
// (a defined empty variable also answers 0, with last error 0).
DWORD GetEnvironmentVariable(const char *name, char *buffer, DWORD size);
// value null removes the variable (in every spelling of its name).
[[nodiscard]] bool SetEnvironmentVariable(const char *name, const char *value);

// The variable's value; nothing when it is not defined.
std::optional<std::string> environmentVariable(const std::string &name);

} // namespace host::win32
