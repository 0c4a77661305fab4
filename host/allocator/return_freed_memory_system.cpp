#include "host/allocator/return_freed_memory.h"

#include <malloc.h>

namespace host::allocator {

void returnFreedMemory() { malloc_trim(0); }

// The system's allocator keeps what a run frees in its arenas anyway.
FreedPagesKeptForRun::FreedPagesKeptForRun() = default;

FreedPagesKeptForRun::~FreedPagesKeptForRun() { returnFreedMemory(); }

} // namespace host::allocator
