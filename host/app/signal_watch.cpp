#include "host/app/signal_watch.h"

#include "host/studio/web_user.h"
#include "host/ui/dialog.h"
#include "host/ui/user.h"
#include "host/win32/unfinished_files.h"

#include <ostream>
#include <pthread.h>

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

// The signals besides the watched ones that end a process by default, other than those of its
// own faults, which the sanitizers and core dumps keep for themselves.
constexpr int kOtherEndingSignals[] = {SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM,
                                       SIGPROF, SIGXCPU, SIGXFSZ, SIGPOLL, SIGPWR,  SIGSTKFLT};

// Runs once, with the handler's own signal reset to its default action: the end goes on as if
// nothing had caught it.
void removeUnfinishedFilesAndEnd(int signal) {
  host::win32::removeUnfinishedFiles();
  (void)raise(signal);
}

// The file a save is writing goes at whatever signal ends kivo; a signal ignored when kivo started
// stays ignored.
void removeUnfinishedFilesAtEveryEnd() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction action {};
    action.sa_handler = removeUnfinishedFilesAndEnd;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (const int signal : kOtherEndingSignals) {
      struct sigaction before {};
      if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_DFL)
        (void)sigaction(signal, &action, nullptr);
    }
  });
}

} // namespace

RunCancel cancelRunWindows(const std::vector<host::ui::HWND> &windows) {
  std::string error;
  static const auto escape = host::ui::parseUserAction("escape", error);
  RunCancel cancel = RunCancel::NoWindow;
  for (const host::ui::HWND window : windows) {
    bool ended = false;
    // Asked in the same call on the window's thread: nothing else can end it in between.
    if (!host::ui::RunOnWindowThread(window, [&] {
          (void)host::ui::ApplyAction(window, *escape);
          ended = host::ui::IsDialogEnded(window);
        }))
      continue;
    if (ended)
      cancel = RunCancel::Cancelled;
    else if (cancel == RunCancel::NoWindow)
      cancel = RunCancel::Refused;
  }
  return cancel;
}

void noteRunWindows(int position) {
  std::lock_guard guard(runWindows().mutex);
  if (position < 0)
    runWindows().windows.clear();
  // The window comes once a run; asking for it at every step would cost a run of many records.
  else if (runWindows().windows.empty())
    runWindows().windows = host::studio::windowHandlesOfOtherThreads();
}

RunCancel cancelNotedRunWindows() {
  std::vector<host::ui::HWND> windows;
  {
    std::lock_guard guard(runWindows().mutex);
    windows = runWindows().windows;
  }
  return cancelRunWindows(windows);
}

void endAsSignalDoes(int signal) {
  host::win32::removeUnfinishedFiles();
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  std::_Exit(128 + signal);
}

SignalWatch::SignalWatch(PersonStreams &person, std::function<RunCancel()> cancelRun,
                         std::function<void()> end, std::string label)
    : person_(person), label_(std::move(label)), cancelRun_(std::move(cancelRun)),
      end_(std::move(end)) {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  sigaddset(&signals_, SIGHUP);
  // Blocked before any other thread starts, so that only this one receives them.
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
  removeUnfinishedFilesAtEveryEnd();
  thread_ = std::thread([this] { watch(); });
}

SignalWatch::~SignalWatch() {
  stopping_ = true;
  thread_.join();
}

SignalWatch::Asking SignalWatch::askPageFirst(std::function<bool()> ask) {
  setAsk(std::move(ask));
  return Asking(*this);
}

void SignalWatch::setAsk(std::function<bool()> ask) {
  std::lock_guard guard(mutex_);
  askPage_ = std::move(ask);
}

bool SignalWatch::handToPage(int signal) {
  std::lock_guard guard(mutex_);
  if (signal != SIGINT || asked_ || !askPage_)
    return false;
  asked_ = true;
  return askPage_();
}

void SignalWatch::watch() {
  const timespec moment{0, 100'000'000};
  while (!stopping_) {
    const int signal = sigtimedwait(&signals_, nullptr, &moment);
    if (signal > 0)
      take(signal);
    else if (ending_)
      (void)cancelRun_();
  }
}

void SignalWatch::take(int signal) {
  if (taken_)
    endAsSignalDoes(signal);
  if (handToPage(signal))
    return;
  taken_ = true;
  if (end_) {
    ending_ = true;
    end_();
  } else if (signal != SIGINT) {
    endAsSignalDoes(signal);
  }
  const RunCancel cancel = cancelRun_();
  if (cancel == RunCancel::NoWindow && !end_)
    endAsSignalDoes(signal);
  if (signal == SIGINT)
    tell(cancel);
}

void SignalWatch::tell(RunCancel cancel) {
  if (cancel == RunCancel::Cancelled)
    person_.err() << "kivo: Ctrl-C: " + label_ +
                         "the run stops at its next record and saves nothing; Ctrl-C again ends "
                         "kivo at once\n";
  else if (cancel == RunCancel::Refused)
    person_.err() << "kivo: Ctrl-C: " + label_ +
                         "the report is being saved and can no longer be cancelled; Ctrl-C again "
                         "ends kivo at once, and its file keeps the previous report or the new "
                         "one, whole\n";
  person_.err().flush();
}

} // namespace host::app
