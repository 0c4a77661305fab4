// The bookmarks a generation's log links its lines to: this prefix, then the position of the
// place in the template or the report ("KivoError123"). The add-in marks the places; the host
// follows a log line's link to them and counts them among no change of the person's.
#pragma once

#include <string_view>

namespace host::word {

inline constexpr std::string_view kErrorBookmarkPrefix = "KivoError";

// A log line's link also says, in its screen tip, in which document the error was found: a place
// the run copied from the template links to the report (where a saved file keeps the bookmark),
// yet the mistake is the template's. Other programs only show the tip.
inline constexpr std::string_view kTemplatePlaceTip = "The error's place in the template";
inline constexpr std::string_view kReportPlaceTip = "The error's place in the report";

} // namespace host::word
