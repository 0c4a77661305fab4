// A report is hundreds of megabytes of small blocks made once and kept to the end: backed by
// large OS pages, that memory costs a page fault every 2 MiB instead of every 4 KiB, and the
// allocator keeps it instead of returning it and faulting it in again. The option takes effect
// for the memory the allocator takes after it is set, so it is set by the program's earliest
// static initializer. The shared libraries' initializers ran before it and took the first
// segment already, with small pages: returned 25 ms after they are freed, as the allocator does
// by default, those pages were faulted in again by the next use (a third of the faults left).
// They are returned ten seconds after instead: a generation reuses what it freed sooner than
// that.
//
// The studio lives for hours and keeps nothing of a run but its documents, so it takes neither:
// the allocator never returns memory it took in large OS pages, and it returns freed pages of
// small ones late only when the process allocates again, which an idle studio does not. There
// they are returned as they are freed, save while a run lasts (host::allocator's
// FreedPagesKeptForRun). A MIMALLOC_ variable in the environment still decides either option.
#include "host/allocator/kept_pages_delay.h"

#include <mimalloc.h>

#include <cstdlib>
#include <cstring>

namespace {

// The commands that keep the program running until the person ends it.
bool longLived(int argc, char **argv) { return argc > 1 && std::strcmp(argv[1], "studio") == 0; }

// The C library calls the program's initializers with main's arguments.
__attribute__((constructor(101))) void keepMemoryInLargePages(int argc, char **argv, char **) {
  const bool lasting = longLived(argc, argv);
  if (std::getenv("MIMALLOC_LARGE_OS_PAGES") == nullptr && !lasting)
    mi_option_enable(mi_option_large_os_pages);
  if (std::getenv("MIMALLOC_DECOMMIT_DELAY") == nullptr)
    mi_option_set(mi_option_decommit_delay, lasting ? 0 : host::allocator::kKeepFreedPagesMs);
}

} // namespace
