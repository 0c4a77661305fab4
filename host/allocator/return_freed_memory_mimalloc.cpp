#include "host/allocator/return_freed_memory.h"

#include "host/allocator/kept_pages_delay.h"

#include <mimalloc.h>

#include <cstdlib>

namespace host::allocator {

void returnFreedMemory() { mi_collect(true); }

// A MIMALLOC_ variable in the environment decides the delay for good.
FreedPagesKeptForRun::FreedPagesKeptForRun() {
  if (std::getenv("MIMALLOC_DECOMMIT_DELAY") != nullptr)
    return;
  returnedAfterMs_ = mi_option_get(mi_option_decommit_delay);
  mi_option_set(mi_option_decommit_delay, kKeepFreedPagesMs);
}

// With the delay back at its own value (none, in the studio), the collection gives back every
// empty page and segment the run left; measured after a 20,000-record run, the studio holds about
// a megabyte more than when it returned each page as it was freed, and the same once the
// report is closed.
FreedPagesKeptForRun::~FreedPagesKeptForRun() {
  if (returnedAfterMs_ >= 0)
    mi_option_set(mi_option_decommit_delay, returnedAfterMs_);
  returnFreedMemory();
}

} // namespace host::allocator
