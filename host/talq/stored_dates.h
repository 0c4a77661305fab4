// Dates as the store keeps them ("YYYY-MM-DD HH:MM:SS", which sorts as it compares) and as COM
// passes them (the automation date).
#pragma once

#include "host/com/com_types.h"

#include <optional>
#include <string>

namespace host::talq {

std::string storedDateText(host::com::DATE date);
// Nothing for a text that is no date of that form.
std::optional<host::com::DATE> dateFromStoredText(const std::string &text);

} // namespace host::talq
