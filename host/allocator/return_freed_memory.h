// Gives the memory the program has freed back to the system now, instead of when the allocator
// would: a long-lived process (the studio) returns freed pages as they are freed, and calls
// returnFreedMemory when it closes a document, as it may sit idle for hours after, and an idle
// allocator returns nothing.
//
// A run frees pages and takes them again at a high rate, and returning each page as it is
// freed made a generation twice as slow (the pages faulted in again, the system's calls): while
// a run lasts (FreedPagesKeptForRun alive), freed pages are kept for it to reuse, and when it
// ends all it freed goes back at once.
#pragma once

namespace host::allocator {

void returnFreedMemory();

class FreedPagesKeptForRun {
public:
  FreedPagesKeptForRun();
  // Returns what the run freed.
  ~FreedPagesKeptForRun();
  FreedPagesKeptForRun(const FreedPagesKeptForRun &) = delete;
  FreedPagesKeptForRun &operator=(const FreedPagesKeptForRun &) = delete;

private:
  long returnedAfterMs_ = -1; // the delay before the run; -1 when the run left it alone
};

} // namespace host::allocator
