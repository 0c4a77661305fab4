// The task allocator: memory that one module allocates and another frees, such as the texts
// StringFromCLSID hands out.
#pragma once

#include <cstddef>

namespace host::com {

void *CoTaskMemAlloc(std::size_t size);
void *CoTaskMemRealloc(void *block, std::size_t size);
void CoTaskMemFree(void *block);

} // namespace host::com
