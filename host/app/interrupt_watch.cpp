#include "host/app/interrupt_watch.h"

#include <pthread.h>

namespace host::app {

void endAsSignalDoes(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  std::_Exit(128 + signal);
}

InterruptWatch::InterruptWatch(std::function<void()> end, std::function<void()> cancelRun)
    : end_(std::move(end)), cancelRun_(std::move(cancelRun)) {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  // The terminal closed: nobody is left to ask, as with SIGTERM.
  sigaddset(&signals_, SIGHUP);
  // Blocked before any other thread starts, so that only this one receives them.
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
  thread_ = std::thread([this] { watch(); });
}

InterruptWatch::~InterruptWatch() {
  stopping_ = true;
  thread_.join();
}

InterruptWatch::Asking InterruptWatch::askPageFirst(std::function<bool()> ask) {
  setAsk(std::move(ask));
  return Asking(*this);
}

void InterruptWatch::setAsk(std::function<bool()> ask) {
  std::lock_guard guard(mutex_);
  askPage_ = std::move(ask);
}

bool InterruptWatch::handToPage(int signal) {
  std::lock_guard guard(mutex_);
  if (signal != SIGINT || asked_ || !askPage_)
    return false;
  asked_ = true;
  return askPage_();
}

void InterruptWatch::watch() {
  const timespec moment{0, 100'000'000};
  bool ending = false;
  while (!stopping_) {
    const int signal = sigtimedwait(&signals_, nullptr, &moment);
    if (signal <= 0) {
      // A run goes on until its next cancel check, and may open a new window before it.
      if (ending)
        cancelRun_();
      continue;
    }
    if (ending)
      endAsSignalDoes(signal);
    if (handToPage(signal))
      continue;
    ending = true;
    end_();
    cancelRun_();
  }
}

} // namespace host::app
