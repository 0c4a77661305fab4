// ASCII case folding for the names Windows compares without regard to case (registry keys and
// value names, profile sections and keys, environment variable names).
#pragma once

#include <string>
#include <string_view>

namespace host::win32 {

bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);
std::string toLowerAscii(std::string_view text);

} // namespace host::win32
