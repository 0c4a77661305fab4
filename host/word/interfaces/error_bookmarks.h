// The bookmarks a generation's log links its lines to: this prefix, then the position of the
// place in the template or the report ("KivoError123"). The add-in marks the places; the host
// follows a log line's link to them and counts them among no change of the person's.
#pragma once

#include <string_view>

namespace host::word {

inline constexpr std::string_view kErrorBookmarkPrefix = "KivoError";

} // namespace host::word
