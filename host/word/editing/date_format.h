// Dates as date fields show them, through Word's date-time pictures ("\@ switch"): d dd ddd
// dddd, M MM MMM MMMM, yy yyyy, h hh H HH, m mm, s ss, AM/PM am/pm, 'quoted text'; any other
// character stands for itself. English day and month names.
#pragma once

#include "host/word/model/records.h"

#include <optional>
#include <string>

namespace host::word {

// With no date (a document never printed), every number shows as zeros and names are empty,
// as Word shows such a date.
std::u16string formatOleDate(std::optional<OleDate> date, std::u16string_view picture);

} // namespace host::word
