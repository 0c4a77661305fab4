// What the readers of the resource library's sections share: tab-separated fields, blanks
// trimmed, numbers in a range (decimal or 0x hexadecimal), and the section a reader is given.
#pragma once

#include "host/win32/resource_library.h"

#include <string>
#include <string_view>
#include <vector>

namespace host::ui {

[[nodiscard]] std::string_view trimBlanks(std::string_view text);
[[nodiscard]] std::vector<std::string_view> splitFields(std::string_view text, char separator);
[[nodiscard]] bool parseResourceNumber(std::string_view text, long long low, long long high,
                                       long long &value);

// The current resource library's string of that id; empty when it has none.
[[nodiscard]] std::string resourceString(unsigned id);

// The lines of section "[KIND ID]" of the module, a resource library; null with `error` set to
// "no [KIND ID] in the resource library" when there is none.
[[nodiscard]] const std::vector<host::win32::ResourceLine> *
resourceSection(host::win32::HINSTANCE module, const std::string &kind, unsigned id,
                std::string &error);

} // namespace host::ui
