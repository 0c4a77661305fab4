#include "host/allocator/return_freed_memory.h"

#include <malloc.h>

namespace host::allocator {

void returnFreedMemory() { malloc_trim(0); }

} // namespace host::allocator
