// Dates in the file are W3C date-times ("2024-01-02T03:04:05Z"); Word reports them as OLE
// automation dates (days since 30 December 1899, UTC here).
#pragma once

#include <string>
#include <string_view>

namespace host::word::docx {

// 0 when the text is not a date.
double oleDateFromIso(std::string_view text);
// "" for 0.
std::string isoFromOleDate(double date);

} // namespace host::word::docx
