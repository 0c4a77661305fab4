/*
 * Runs a body on its own thread behind a start gate. The constructor returns once the thread has
 * published its message queue, and the body starts when the gate opens. One mutex and condition
 * variable cover the queue pointer, the gate and the exit code.
 */
#include "host/ui/ui_thread.h"

namespace host::ui {

CWinThread::CWinThread(std::function<UINT()> body, int priority, bool suspended)
    : priority_(priority), open_(!suspended) {
  // thread_ is declared last, so the mutex, gate and queue pointer already exist when run uses
  // them.
  thread_ = std::thread([this, body = std::move(body)] { run(body); });
  // The queue exists before the caller goes on, so it can wait on the thread at once.
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_ != nullptr; });
}

CWinThread::~CWinThread() {
  ResumeThread();
  if (thread_.joinable())
    thread_.join();
}

void CWinThread::run(const std::function<UINT()> &body) {
  {
    std::unique_lock lock(mutex_);
    queue_ = CurrentThreadQueue();
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
  }
  const UINT exitCode = body();
  // The windows go while their own thread still runs and before its queue closes.
  DestroyThreadWindows();
  CloseThreadQueue(queue_);
  std::lock_guard guard(mutex_);
  exitCode_ = exitCode;
}

DWORD CWinThread::ResumeThread() {
  std::lock_guard guard(mutex_);
  if (open_)
    return 0;
  open_ = true;
  changed_.notify_all();
  return 1;
}

void CWinThread::WaitUntilIdle() { host::ui::WaitUntilIdle(queue_); }

UINT CWinThread::Join() {
  // A thread still behind its gate would never end, and join would wait forever.
  ResumeThread();
  if (thread_.joinable())
    thread_.join();
  std::lock_guard guard(mutex_);
  return exitCode_;
}

std::unique_ptr<CWinThread> AfxBeginThread(AFX_THREADPROC proc, void *param, int priority, UINT,
                                           DWORD flags) {
  return AfxBeginThread([proc, param] { return proc(param); }, priority, flags);
}

std::unique_ptr<CWinThread> AfxBeginThread(std::function<UINT()> body, int priority,
                                           DWORD flags) {
  return std::make_unique<CWinThread>(std::move(body), priority, (flags & CREATE_SUSPENDED) != 0);
}

} // namespace host::ui
