// How long the allocator keeps a freed page for reuse before it gives it back to the system,
// where a program keeps its freed pages: a generation reuses what it freed sooner than that.
#pragma once

namespace host::allocator {

inline constexpr long kKeepFreedPagesMs = 10L * 1000;

} // namespace host::allocator
