// Matching file names against the wildcard patterns of folder listings, the way the Windows
// folder search matches them, so that extension files written for it list the same entries.
#pragma once

#include <string_view>

namespace host::win32 {

// "*" matches any run of characters, "?" exactly one; letter case is ignored. A pattern that ends
// in ".*" also matches names without that last part, so "*.*" matches every name.
[[nodiscard]] bool matchesWildcard(std::string_view pattern, std::string_view name);

} // namespace host::win32
