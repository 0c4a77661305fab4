#include "host/app/run_interrupts.h"

#include "host/app/interrupt_watch.h"
#include "host/studio/web_user.h"
#include "host/ui/user.h"
#include "host/ui/window_system.h"

#include <mutex>
#include <ostream>
#include <pthread.h>
#include <vector>

namespace host::app {

namespace {

struct RunWindows {
  std::mutex mutex;
  std::vector<host::ui::HWND> windows;
};

RunWindows &runWindows() {
  static RunWindows known;
  return known;
}

// Escape in each of the run's windows, on the window's own thread: its progress window takes
// it as its Cancel. False when no run shows a window.
bool cancelRunWindows() {
  std::vector<host::ui::HWND> windows;
  {
    std::lock_guard guard(runWindows().mutex);
    windows = runWindows().windows;
  }
  std::string error;
  static const auto escape = host::ui::parseUserAction("escape", error);
  bool cancelled = false;
  for (const host::ui::HWND window : windows)
    cancelled = host::ui::RunOnWindowThread(
                    window, [&] { (void)host::ui::ApplyAction(window, *escape); }) ||
                cancelled;
  return cancelled;
}

} // namespace

void noteRunWindows(int position) {
  std::lock_guard guard(runWindows().mutex);
  if (position < 0)
    runWindows().windows.clear();
  // The window comes once a run; asking for it at every step would cost a run of many records.
  else if (runWindows().windows.empty())
    runWindows().windows = host::studio::windowHandlesOfOtherThreads();
}

RunInterrupts::RunInterrupts(PersonStreams &person) : person_(person) {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
  thread_ = std::thread([this] { watch(); });
}

RunInterrupts::~RunInterrupts() {
  stopping_ = true;
  thread_.join();
  pthread_sigmask(SIG_UNBLOCK, &signals_, nullptr);
}

void RunInterrupts::watch() {
  const timespec moment{0, 100'000'000};
  bool cancelled = false;
  while (!stopping_) {
    const int signal = sigtimedwait(&signals_, nullptr, &moment);
    if (signal <= 0)
      continue;
    if (cancelled || !cancelRunWindows())
      endAsSignalDoes(signal);
    cancelled = true;
    person_.err() << "kivo: Ctrl-C: the run stops at its next record and saves nothing; Ctrl-C "
                     "again ends kivo at once\n";
    person_.err().flush();
  }
}

} // namespace host::app
