#include "host/allocator/return_freed_memory.h"

#include <mimalloc.h>

namespace host::allocator {

void returnFreedMemory() { mi_collect(true); }

} // namespace host::allocator
