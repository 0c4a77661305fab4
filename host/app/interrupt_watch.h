// Ctrl-C, SIGTERM and SIGHUP while the studio runs, taken by a thread of their own (all are
// blocked in every other thread, which must start after the watch). A first Ctrl-C hands the end
// to the page, which asks about unsaved documents; a second Ctrl-C, a SIGTERM, a SIGHUP (the
// terminal closed) or a Ctrl-C with no page to ask ends the studio, saving nothing: the end is ordered, and the run's windows are cancelled until the run
// has stopped at a cancel check. A signal after that ends the process as the signal does by
// default, for a run that never reaches a cancel check.
#pragma once

#include <atomic>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>

namespace host::app {

// Ends the process as the signal's own default action does, as if nothing had caught it.
[[noreturn]] void endAsSignalDoes(int signal);

class InterruptWatch {
public:
  // `end` orders the end of the studio; `cancelRun` cancels what the run shows now. Both are
  // called on the watch's thread, `cancelRun` again every moment until the watch is destroyed.
  InterruptWatch(std::function<void()> end, std::function<void()> cancelRun);
  // Ends the thread, whatever the studio did; the signals stay blocked in this thread.
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch &) = delete;
  InterruptWatch &operator=(const InterruptWatch &) = delete;

  // Hands a first Ctrl-C to the page while the returned object lives: `ask` answers false when
  // no page is there to take it.
  class Asking {
  public:
    explicit Asking(InterruptWatch &watch) : watch_(watch) {}
    ~Asking() { watch_.setAsk({}); }
    Asking(const Asking &) = delete;
    Asking &operator=(const Asking &) = delete;

  private:
    InterruptWatch &watch_;
  };
  [[nodiscard]] Asking askPageFirst(std::function<bool()> ask);

private:
  void setAsk(std::function<bool()> ask);
  void watch();
  // Whether the page took the signal; false when the studio is to end.
  bool handToPage(int signal);

  sigset_t signals_;
  std::function<void()> end_;
  std::function<void()> cancelRun_;
  std::mutex mutex_;
  std::function<bool()> askPage_;
  bool asked_ = false;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

} // namespace host::app
