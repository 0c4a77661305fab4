// The one watcher of the signals that interrupt kivo: Ctrl-C (SIGINT), SIGTERM and SIGHUP (the
// terminal closed: nobody is left to ask, as with SIGTERM). A thread of its own takes them; they
// are blocked in every other thread, which must start after the watch, and stay blocked once it
// ends. The whole protocol:
//
// - A first Ctrl-C goes to the studio's page while one is there to take it: the page asks about
//   unsaved documents.
// - Otherwise Ctrl-C presses Escape in the windows the run shows on threads of their own (its
//   progress window), as their Cancel does: the run stops at its next cancel check and saves
//   nothing. Once the run writes its report's files, the window refuses the cancel, and Ctrl-C
//   says that the report is being saved.
// - A program that can end in order (the studio) orders its end at a Ctrl-C its page did not
//   take, at SIGTERM and at SIGHUP, and its run's windows are cancelled again every moment until
//   the run has stopped at a cancel check (it may open a new window before it). A command, which
//   has no end to order, ends as the signal does at SIGTERM, at SIGHUP and at a Ctrl-C no run
//   window took.
// - Any signal after a Ctrl-C was taken, or after the end was ordered, ends kivo at once as the
//   signal does by default: a run that never reaches a cancel check ends, and a report being
//   saved keeps its file whole (the previous report or the new one, written beside it and put in
//   its place in one step), and the file written beside it goes.
// - Every other signal that ends a process by default, but for those of its own faults, ends kivo
//   as it did, once the file a save was writing is gone.
#pragma once

#include "host/app/person_streams.h"
#include "host/ui/window_system.h"

#include <atomic>
#include <csignal>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host::app {

// What Escape did to a run's windows.
enum class RunCancel {
  NoWindow,  // the run shows none
  Cancelled, // a window took it: the run stops at its next cancel check
  Refused,   // the run's windows stayed: it writes its report's files
};

// Escape in each window, on the window's own thread, as a person presses it there.
RunCancel cancelRunWindows(const std::vector<host::ui::HWND> &windows);

// The run's thread, at each step it shows: the windows the run shows on threads of their own (its
// progress window) are those a command's Ctrl-C cancels, until the run ends (a negative
// position).
void noteRunWindows(int position);
// Escape in the windows noted for the run.
RunCancel cancelNotedRunWindows();

// Ends the process as the signal's own default action does, as if nothing had caught it, once
// the files being written beside the files they replace are removed.
[[noreturn]] void endAsSignalDoes(int signal);

class SignalWatch {
public:
  // `cancelRun` presses Escape in the windows the run shows now; `end`, for a program that can
  // end in order, orders its end. Both are called on the watch's thread. `label` names the run
  // in the lines the watch prints, after their prefix.
  SignalWatch(PersonStreams &person, std::function<RunCancel()> cancelRun,
              std::function<void()> end = {}, std::string label = {});
  // Ends the thread, whatever the program did.
  ~SignalWatch();
  SignalWatch(const SignalWatch &) = delete;
  SignalWatch &operator=(const SignalWatch &) = delete;

  // Hands a first Ctrl-C to the page while the returned object lives: `ask` answers false when
  // no page is there to take it.
  class Asking {
  public:
    explicit Asking(SignalWatch &watch) : watch_(watch) {}
    ~Asking() { watch_.setAsk({}); }
    Asking(const Asking &) = delete;
    Asking &operator=(const Asking &) = delete;

  private:
    SignalWatch &watch_;
  };
  [[nodiscard]] Asking askPageFirst(std::function<bool()> ask);

private:
  void setAsk(std::function<bool()> ask);
  void watch();
  void take(int signal);
  // Whether the page took the signal.
  bool handToPage(int signal);
  void tell(RunCancel cancel);

  PersonStreams &person_;
  const std::string label_;
  std::function<RunCancel()> cancelRun_;
  std::function<void()> end_;
  sigset_t signals_;
  std::mutex mutex_;
  std::function<bool()> askPage_;
  bool asked_ = false;
  // A Ctrl-C was taken or the end ordered: the next signal ends kivo at once.
  bool taken_ = false;
  bool ending_ = false;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

} // namespace host::app
