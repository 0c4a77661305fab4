// Gives the memory the program has freed back to the system now, instead of when the allocator
// would: a long-lived process (the studio) calls it when a run has ended, as it may sit idle for
// hours after, and an idle allocator returns nothing.
#pragma once

namespace host::allocator {

void returnFreedMemory();

} // namespace host::allocator
