// User-interface threads: a thread of its own for a window that must stay responsive while the
// thread that started it works (the progress window). Windows made on the thread belong to it;
// calls from other threads are carried out there (window_system.h). When the body returns,
// the windows it left are destroyed and later calls on them are dropped.
//
// A thread may start behind a closed gate (CREATE_SUSPENDED) and run only when ResumeThread
// opens it, and WaitUntilIdle waits until it sits waiting for messages, so that a test knows
// exactly where the thread is before it acts.
#pragma once

#include "host/ui/window_system.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace host::ui {

using AFX_THREADPROC = UINT (*)(void *);

inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;
inline constexpr DWORD CREATE_SUSPENDED = 0x4;

class CWinThread {
public:
  CWinThread(std::function<UINT()> body, int priority, bool suspended);
  CWinThread(const CWinThread &) = delete;
  CWinThread &operator=(const CWinThread &) = delete;
  // Opens the gate if it is still closed and waits for the thread to end.
  ~CWinThread();

  // Opens the start gate; answers 1 when it was closed, 0 when the thread already ran.
  DWORD ResumeThread();
  // Waits until the thread waits for messages with nothing left to handle, or has ended.
  void WaitUntilIdle();
  // Waits for the end and answers the body's exit code.
  UINT Join();
  // The priority asked for; threads here all run at the same priority.
  [[nodiscard]] int GetThreadPriority() const { return priority_; }

private:
  void run(const std::function<UINT()> &body);

  int priority_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_;
  std::shared_ptr<ThreadQueue> queue_;
  UINT exitCode_ = 0;
  std::thread thread_;
};

// Starts a user-interface thread running proc(param), or the body.
std::unique_ptr<CWinThread> AfxBeginThread(AFX_THREADPROC proc, void *param,
                                           int priority = THREAD_PRIORITY_NORMAL,
                                           UINT stackSize = 0, DWORD flags = 0);
std::unique_ptr<CWinThread> AfxBeginThread(std::function<UINT()> body,
                                           int priority = THREAD_PRIORITY_NORMAL,
                                           DWORD flags = 0);

} // namespace host::ui
