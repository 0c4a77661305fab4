// Ctrl-C while a command of the host program (not the studio) runs: a run that shows its
// progress window is cancelled as its Cancel button cancels it, and stops at its next record,
// saving nothing; with no such window, or at a second Ctrl-C, the program ends as Ctrl-C ends
// it. The signal is taken by a thread of its own (blocked in every other thread, which must
// start after the watch).
#pragma once

#include "host/app/person_streams.h"

#include <atomic>
#include <csignal>
#include <thread>

namespace host::app {

class RunInterrupts {
public:
  explicit RunInterrupts(PersonStreams &person);
  ~RunInterrupts();
  RunInterrupts(const RunInterrupts &) = delete;
  RunInterrupts &operator=(const RunInterrupts &) = delete;

private:
  void watch();

  PersonStreams &person_;
  sigset_t signals_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

// The run's thread, at each step it shows: the windows the run shows on threads of their own
// (its progress window) are the ones Ctrl-C cancels, until the run ends (a negative position).
void noteRunWindows(int position);

} // namespace host::app
