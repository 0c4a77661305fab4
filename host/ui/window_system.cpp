/*
 * Keeps the windows of all threads in one table and carries messages to them. A window belongs to
 * the thread that made it: SendMessage runs the handler on that thread, waiting if it is another
 * one, while PostMessage queues the message for PeekMessage and DispatchMessage. Each thread's
 * queue also holds its focus, active window and capture. One mutex guards the table, the queues
 * and the timers, and it is released before handlers run, since they call back into these
 * functions. A thread that ends closes its queue, which frees its callers and removes its
 * remaining windows.
 */
#include "host/ui/window_system.h"

#include "host/ui/control_classes.h"
#include "host/ui/cwnd.h"
#include "host/ui/window_tip.h"
#include "host/win32/utf8_text.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

namespace host::ui {

// The messages and the focus of one thread: its posted queue, the calls other threads are
// waiting on, and whether it sits waiting for messages.
struct ThreadQueue {
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<struct SentCall>> sent;
  // Used with the table's mutex. It is notified for posted messages, for calls from other threads,
  // for the end of this thread's own calls and when a clock is moved, so a woken thread must check
  // again what it waited for.
  std::condition_variable wake;
  bool closed = false;  // the thread has ended; calls to its windows are dropped
  bool waiting = false; // in WaitMessage with nothing to do
  HWND focus = 0;
  HWND active = 0;
  HWND capture = 0;
  std::vector<HWND> idleWindows; // asked for the idle pass, oldest first
  // Set while RunIdlePass sends its messages, so a nested call returns at once.
  bool inIdlePass = false;
};

// A window call made on another thread, carried out on the window's own thread.
struct SentCall {
  std::function<void()> call;
  // The caller's queue, whose condition variable is notified when the call has ended.
  std::shared_ptr<ThreadQueue> from;
  // Ends the caller's wait. With `ran` still false it means that the thread closed before the call
  // was carried out.
  bool done = false;
  bool ran = false;
};

namespace {

using Queue = std::shared_ptr<ThreadQueue>;

// A record is shared, so it can outlive its entry in the table while a call still holds it.
struct WindowState {
  HWND id = 0;
  std::string className;
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string text;
  std::string tip;
  RECT rect;
  HWND parent = 0; // children only
  HWND owner = 0;  // pop-ups only
  int controlId = 0;
  CWnd *object = nullptr;
  std::unique_ptr<ClassData> data;
  std::vector<HWND> children;
  // Set at the start of DestroyWindow, so that a handler destroying the same window again gets
  // false instead of a second round of messages.
  bool destroying = false;
  int repaints = 0;
  int scroll[2] = {0, 0};
  // Set once at creation; onOwner compares it with the caller's queue to decide where a call runs.
  Queue queue; // the thread that made the window
};

using Record = std::shared_ptr<WindowState>;

struct Timer {
  Queue queue;
  UINT elapse = 0;
  // In milliseconds of the clock in use, the same scale as clockNow.
  std::int64_t due = 0;
  TIMERPROC procedure = nullptr;
};

struct WindowTable {
  // The maps, the queues and the timers; a record's own fields belong to its thread.
  std::mutex mutex;
  std::condition_variable idleChanged;
  std::map<HWND, Record> windows; // ids grow, so map order is creation order
  std::map<std::string, WNDPROC> classes;
  std::vector<std::weak_ptr<ThreadQueue>> queues;
  // Keyed by window and id, so two windows can use the same timer id, and setting a timer again
  // replaces the earlier one.
  std::map<std::pair<HWND, UINT_PTR>, Timer> timers;
  std::shared_ptr<TimerClock> clock;
  std::vector<ShowWindowRequest> showRequests;
  HWND nextId = 0x10000;
};

// Made on first use, which C++ guards against several threads arriving at once.
WindowTable &table() {
  static WindowTable windows;
  return windows;
}

// Closes the thread's queue when the thread ends, so that nobody waits on it.
struct QueueHolder {
  Queue queue;
  ~QueueHolder() {
    if (queue)
      CloseThreadQueue(queue);
  }
};

thread_local QueueHolder threadQueue;

// The first call on a thread locks the table's mutex to enter the new queue. Code that holds the
// mutex may therefore call this only when the thread already has its queue.
Queue currentQueue() {
  if (!threadQueue.queue) {
    threadQueue.queue = std::make_shared<ThreadQueue>();
    std::lock_guard guard(table().mutex);
    // The table holds queues weakly, so entries of queues nobody owns any more are swept out here.
    std::erase_if(table().queues, [](const auto &queue) { return queue.expired(); });
    table().queues.push_back(threadQueue.queue);
  }
  return threadQueue.queue;
}

// Hands out a shared record, so it stays valid after the lock is released even if the window is
// destroyed meanwhile. Zero and the ids of destroyed windows give null.
Record find(HWND window) {
  auto &all = table();
  std::lock_guard guard(all.mutex);
  auto found = all.windows.find(window);
  return found == all.windows.end() ? nullptr : found->second;
}

// Carries out the calls other threads made on this thread's windows.
void serveSentCalls() {
  const Queue self = currentQueue();
  auto &all = table();
  std::unique_lock lock(all.mutex);
  while (!self->sent.empty()) {
    std::shared_ptr<SentCall> call = self->sent.front();
    // Taken off the queue before it runs, so that a nested serveSentCalls inside the handler
    // cannot run it again.
    self->sent.pop_front();
    // The call runs window handlers, which lock the same mutex; holding it here would block the
    // thread on itself.
    lock.unlock();
    call->call();
    lock.lock();
    // Set under the lock that the caller holds when it checks, so the notification cannot fall
    // between its check and its wait.
    call->done = true;
    call->ran = true;
    call->from->wake.notify_all();
  }
}

// Runs the call on the queue's thread and waits for it, serving calls made on this thread
// meanwhile (as a thread blocked in SendMessage does), so two threads calling each other do not
// wait forever. False when the thread has ended before the call ran.
bool runOn(const Queue &target, const std::function<void()> &function) {
  const Queue self = currentQueue();
  auto call = std::make_shared<SentCall>();
  call->call = function;
  call->from = self;
  auto &all = table();
  std::unique_lock lock(all.mutex);
  if (target->closed)
    return false;
  target->sent.push_back(call);
  target->wake.notify_all();
  // The function may refer to the caller's local variables; that holds because the caller stays in
  // this loop until the call has run or been dropped.
  while (!call->done) {
    if (!self->sent.empty()) {
      lock.unlock();
      serveSentCalls();
      lock.lock();
      continue;
    }
    self->wake.wait(lock);
  }
  // CloseThreadQueue sets `done` but not `ran`, which makes this false.
  return call->ran;
}

// Runs `call` with the window's record on the window's own thread; `dropped` when the window is
// gone or its thread has ended.
template <class Result, class Call> Result onOwner(HWND window, Result dropped, Call &&call) {
  Record record = find(window);
  if (!record)
    return dropped;
  // On the owner's own thread the call is made directly; queued, it would wait for a thread that
  // is itself waiting here.
  if (record->queue == currentQueue())
    return call(record);
  Result result = dropped;
  runOn(record->queue, [&] {
    // Looked up again on the owner's thread, since the window may have been destroyed while the
    // call waited in the queue.
    if (Record again = find(window))
      result = call(again);
  });
  return result;
}

void ensureClasses() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    std::lock_guard guard(table().mutex);
    table().classes.emplace("", DefWindowProc);
  });
  RegisterControlClasses();
}

// WindowTextOf returns a reference, so it needs a string that outlives the call when the window is
// missing.
const std::string noText;

// Set by AttachToNextWindow and taken by the next CreateWindowEx that gets as far as binding an
// object on the same thread.
thread_local CWnd *pendingObject = nullptr;

// With the table's mutex held.
bool isChildOrSelf(HWND ancestor, HWND child) {
  // Climbs parent links only, so a pop-up does not count as a child of its owner. A window counts
  // as its own child.
  auto &all = table();
  while (child != 0) {
    if (child == ancestor)
      return true;
    auto found = all.windows.find(child);
    if (found == all.windows.end())
      return false;
    child = found->second->parent;
  }
  return false;
}

std::int64_t clockNow(WindowTable &all) {
  if (!all.clock)
    return SteadyClockMilliseconds();
  return all.clock->now();
}

// The first due timer of the thread as a WM_TIMER message, rescheduled from now; with the
// table's mutex held.
bool dueTimer(WindowTable &all, const Queue &queue, MSG &message) {
  const std::int64_t now = clockNow(all);
  // Goes through the timers by window id and then timer id, so of two due timers the one with the
  // lower key goes out first, not the one due longer.
  for (auto &[key, timer] : all.timers) {
    if (timer.queue != queue || timer.due > now)
      continue;
    // However many periods passed, one WM_TIMER goes out, as on Windows.
    timer.due = now + timer.elapse;
    // With a period of 10, a timer due at 100 and seen at 135 goes out once and is next due at
    // 145; the missed periods are not made up.
    message = {key.first, WM_TIMER, key.second, reinterpret_cast<LPARAM>(timer.procedure)};
    return true;
  }
  return false;
}

std::optional<std::int64_t> nextDue(WindowTable &all, const Queue &queue) {
  // Stays empty when the thread has no timers, in which case WaitMessage waits without a time
  // limit.
  std::optional<std::int64_t> next;
  for (const auto &[key, timer] : all.timers)
    if (timer.queue == queue && (!next || timer.due < *next))
      next = timer.due;
  return next;
}

} // namespace

void AttachToNextWindow(CWnd *object) { pendingObject = object; }

// False when the name is already taken; the procedure registered first stays.
bool RegisterWindowClass(const std::string &className, WNDPROC procedure) {
  std::lock_guard guard(table().mutex);
  return table().classes.emplace(className, procedure).second;
}

HWND CreateWindowEx(DWORD exStyle, const std::string &className, const std::string &text,
                    DWORD style, int x, int y, int width, int height, HWND parent, UINT id,
                    void *createParam) {
  ensureClasses();
  auto record = std::make_shared<WindowState>();
  record->queue = currentQueue();
  {
    auto &all = table();
    std::lock_guard guard(all.mutex);
    auto procedure = all.classes.find(className);
    if (procedure == all.classes.end())
      return 0;
    const bool child = (style & WS_CHILD) != 0;
    auto parentRecord = all.windows.find(parent);
    // A child needs a living parent, while a top-level window with an unknown parent is simply
    // made without an owner.
    if (child && parentRecord == all.windows.end())
      return 0;
    record->id = all.nextId++;
    record->className = className;
    record->procedure = procedure->second;
    record->style = style;
    record->exStyle = exStyle;
    record->text = text;
    record->rect = {x, y, x + width, y + height};
    if (child) {
      record->parent = parent;
      record->controlId = static_cast<int>(id);
      // Children are appended in creation order, which is the order GetDlgItem searches and
      // DestroyWindow follows.
      parentRecord->second->children.push_back(record->id);
    } else {
      record->owner = parentRecord == all.windows.end() ? 0 : parent;
    }
    all.windows.emplace(record->id, record);
  }
  // Bound before WM_CREATE is sent, so the object's own WindowProc already handles that message
  // with m_hWnd set.
  if (CWnd *object = std::exchange(pendingObject, nullptr)) {
    record->object = object;
    object->m_hWnd = record->id;
  }
  // Sent with the mutex released, because the handler may create windows of its own.
  if (SendMessage(record->id, WM_CREATE, 0, reinterpret_cast<LPARAM>(createParam)) == -1) {
    DestroyWindow(record->id);
    return 0;
  }
  return record->id;
}

bool DestroyWindow(HWND window) {
  return onOwner(window, false, [window](const Record &record) {
    if (record->destroying)
      return false;
    // For a dialog with one button the order is WM_DESTROY to the dialog, WM_DESTROY and
    // WM_NCDESTROY to the button, then WM_NCDESTROY to the dialog. Owned pop-ups are destroyed
    // before all of these.
    record->destroying = true;
    for (HWND owned : GetOwnedWindows(window))
      DestroyWindow(owned);
    {
      // The focus and the capture leave quietly: the windows that would hear of it are going.
      std::lock_guard guard(table().mutex);
      ThreadQueue &queue = *record->queue;
      if (queue.focus != 0 && isChildOrSelf(window, queue.focus))
        queue.focus = 0;
      if (queue.capture != 0 && isChildOrSelf(window, queue.capture))
        queue.capture = 0;
      if (queue.active == window)
        queue.active = 0;
    }
    SendMessage(window, WM_DESTROY);
    // Works on a copy, because each child removes itself from this list as it goes.
    for (HWND child : std::vector<HWND>(record->children))
      DestroyWindow(child);
    SendMessage(window, WM_NCDESTROY);
    auto &all = table();
    std::lock_guard guard(all.mutex);
    // The entry leaves the table only after WM_NCDESTROY, so handlers can still ask about the
    // window while it is being destroyed.
    all.windows.erase(window);
    std::erase_if(all.timers, [window](const auto &timer) { return timer.first.first == window; });
    if (auto parent = all.windows.find(record->parent); parent != all.windows.end())
      std::erase(parent->second->children, window);
    // Callers further up may still hold the record, so it must no longer point to an object that
    // may be deleted.
    record->object = nullptr;
    record->data.reset();
    return true;
  });
}

bool IsWindow(HWND window) {
  std::lock_guard guard(table().mutex);
  return table().windows.contains(window);
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The record stays alive for the whole call, whatever the handler destroys or deletes.
  return onOwner(window, LRESULT{0}, [=](const Record &record) {
    // An attached object comes before the class procedure. The answer is 0 when the window is gone
    // or its thread has ended.
    if (CWnd *object = record->object)
      return object->WindowProc(message, wParam, lParam);
    return record->procedure(window, message, wParam, lParam);
  });
}

// True only when the call was carried out; a missing window or an ended thread gives false.
bool RunOnWindowThread(HWND window, const std::function<void()> &call) {
  return onOwner(window, false, [&](const Record &) {
    call();
    return true;
  });
}

bool IsWindowOnCurrentThread(HWND window) {
  const Record record = find(window);
  return record && record->queue == currentQueue();
}

// Returns without waiting for the handler. What lParam points to must therefore live until the
// message is dispatched.
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto &all = table();
  std::lock_guard guard(all.mutex);
  auto found = all.windows.find(window);
  if (found == all.windows.end() || found->second->queue->closed)
    return false;
  ThreadQueue &queue = *found->second->queue;
  queue.posted.push_back({window, message, wParam, lParam});
  queue.wake.notify_all();
  return true;
}

bool PeekMessage(MSG &message) {
  // Calls from other threads are served first, before the lock is taken, then posted messages are
  // looked at and last the timers.
  serveSentCalls();
  const Queue self = currentQueue();
  auto &all = table();
  std::lock_guard guard(all.mutex);
  while (!self->posted.empty()) {
    message = self->posted.front();
    self->posted.pop_front();
    // Messages to windows destroyed since the posting are dropped here, and the loop goes on to
    // the next one.
    if (all.windows.contains(message.hwnd))
      return true;
  }
  // Timers come when nothing is posted, as on Windows.
  return dueTimer(all, self, message);
}

LRESULT DispatchMessage(const MSG &message) {
  LRESULT result = 0;
  // A timer with its own procedure bypasses the window, so the liveness check that SendMessage
  // would make is done here by hand.
  if (message.message == WM_TIMER && message.lParam != 0) {
    auto procedure = reinterpret_cast<TIMERPROC>(message.lParam);
    if (IsWindow(message.hwnd))
      procedure(message.hwnd, WM_TIMER, message.wParam,
                static_cast<DWORD>(GetTimerClockMilliseconds()));
  } else {
    result = SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
  }
  // Runs after each message, not only when the queue is empty.
  RunIdlePass();
  return result;
}

void SetIdleUpdates(HWND window, bool on) {
  onOwner(window, false, [window, on](const Record &record) {
    std::lock_guard guard(table().mutex);
    std::vector<HWND> &windows = record->queue->idleWindows;
    // Removed before it is added, so a window is listed once at most; asking again moves it to the
    // end.
    std::erase(windows, window);
    if (on)
      windows.push_back(window);
    return true;
  });
}

void RunIdlePass() {
  const Queue self = currentQueue();
  std::vector<HWND> windows;
  {
    std::lock_guard guard(table().mutex);
    // An update handler that pumps messages does not start a pass inside the pass.
    if (self->inIdlePass)
      return;
    std::erase_if(self->idleWindows, [](HWND window) { return !table().windows.contains(window); });
    // A copy, because the handlers run without the lock and may change the list.
    windows = self->idleWindows;
    self->inIdlePass = true;
  }
  for (HWND window : windows)
    SendMessage(window, WM_IDLEUPDATECMDUI, 1);
  std::lock_guard guard(table().mutex);
  self->inIdlePass = false;
}

int PumpMessages() {
  int dispatched = 0;
  // Ends when nothing is left to handle, and counts timer messages too. A timer that has gone out
  // is put at least 10 ms ahead, so on a standing clock it does not keep the loop going.
  for (MSG message; PeekMessage(message); ++dispatched)
    DispatchMessage(message);
  return dispatched;
}

void WaitMessage() {
  const Queue self = currentQueue();
  auto &all = table();
  std::unique_lock lock(all.mutex);
  // Returns without taking anything off the queue; PeekMessage does that. Each wake-up checks all
  // conditions anew, since notifications also come for other reasons.
  while (self->posted.empty() && self->sent.empty()) {
    const std::optional<std::int64_t> next = nextDue(all, self);
    if (next && *next <= clockNow(all))
      break;
    // Set under the lock before WaitUntilIdle is notified, so that it sees this thread as waiting.
    self->waiting = true;
    all.idleChanged.notify_all();
    // A clock that moves by itself is waited for; a virtual clock wakes waiters when advanced.
    if (next && (!all.clock || all.clock->movesByItself()))
      self->wake.wait_for(lock, std::chrono::milliseconds(*next - clockNow(all)));
    else
      self->wake.wait(lock);
    self->waiting = false;
  }
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_SETTEXT:
    // A null lParam clears the text.
    StoreWindowText(window, lParam ? reinterpret_cast<const char *>(lParam) : "");
    return 1;
  case WM_GETTEXT: {
    const std::string &text = WindowTextOf(window);
    auto *buffer = reinterpret_cast<char *>(lParam);
    if (buffer == nullptr || wParam == 0)
      return 0;
    // One byte is kept for the terminator: a buffer of 8 leaves 7 bytes for text.
    std::size_t length = host::win32::utf8CutLength(text, wParam - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<LRESULT>(length);
  }
  case WM_GETTEXTLENGTH:
    return static_cast<LRESULT>(WindowTextOf(window).size());
  case WM_CLOSE:
    // Closing destroys by default, so a window that wants to stay open must handle WM_CLOSE
    // itself.
    DestroyWindow(window);
    return 0;
  case WM_CANCELMODE:
    if (GetCapture() == window)
      ReleaseCapture();
    return 0;
  case WM_SYSCOMMAND:
    // The low four bits are masked off, so 0xF063 also counts as SC_CLOSE.
    if ((wParam & 0xFFF0) == SC_CLOSE)
      SendMessage(window, WM_CLOSE);
    return 0;
  case WM_CONTEXTMENU:
    // A child that shows no menu of its own leaves it to its parent.
    if ((GetWindowStyle(window) & WS_CHILD) && GetParent(window) != 0)
      return SendMessage(GetParent(window), WM_CONTEXTMENU, wParam, lParam);
    return 0;
  default:
    return 0;
  }
}

LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

WNDPROC GetClassProcedure(HWND window) {
  Record record = find(window);
  return record ? record->procedure : nullptr;
}

// A null object hands the window's messages back to its class procedure.
void AttachWindowObject(HWND window, CWnd *object) {
  if (Record record = find(window))
    record->object = object;
}

CWnd *GetWindowObject(HWND window) {
  Record record = find(window);
  return record ? record->object : nullptr;
}

void SetClassData(HWND window, std::unique_ptr<ClassData> data) {
  if (Record record = find(window))
    record->data = std::move(data);
}

// The pointer is still owned by the record and ends with it or with the next SetClassData.
ClassData *GetClassData(HWND window) {
  Record record = find(window);
  return record ? record->data.get() : nullptr;
}

std::string GetClassName(HWND window) {
  Record record = find(window);
  return record ? record->className : std::string();
}

DWORD GetWindowStyle(HWND window) {
  // The style changes during a window's life, so it is read on the owner's thread; the class name
  // is fixed at creation and GetClassName reads it directly.
  return onOwner(window, DWORD{0}, [](const Record &record) { return record->style; });
}

DWORD GetWindowExStyle(HWND window) {
  Record record = find(window);
  return record ? record->exStyle : 0;
}

void SetWindowStyle(HWND window, DWORD style) {
  onOwner(window, false, [style](const Record &record) {
    record->style = style;
    return true;
  });
}

HWND GetParent(HWND window) {
  Record record = find(window);
  // Falls back to the owner for a pop-up, so a nonzero answer does not prove that the window is a
  // child.
  return record ? (record->parent ? record->parent : record->owner) : 0;
}

HWND GetOwner(HWND window) {
  Record record = find(window);
  return record ? record->owner : 0;
}

HWND GetTopLevel(HWND window) {
  Record record = find(window);
  // Stops at a window without a parent, so for a control in an owned pop-up this is the pop-up and
  // not its owner.
  while (record && record->parent != 0) {
    Record parent = find(record->parent);
    if (!parent)
      break;
    record = parent;
  }
  return record ? record->id : 0;
}

int GetDlgCtrlID(HWND window) {
  Record record = find(window);
  return record ? record->controlId : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
  // Searches direct children only; when ids repeat, the child created first is returned.
  for (HWND child : GetChildren(dialog))
    if (GetDlgCtrlID(child) == id)
      return child;
  return 0;
}

std::vector<HWND> GetChildren(HWND window) {
  std::lock_guard guard(table().mutex);
  auto found = table().windows.find(window);
  return found == table().windows.end() ? std::vector<HWND>() : found->second->children;
}

std::vector<HWND> GetOwnedWindows(HWND owner) {
  std::vector<HWND> owned;
  std::lock_guard guard(table().mutex);
  // Windows without an owner store 0, so asking for owner 0 must be ruled out or it would list
  // them all.
  for (const auto &[id, record] : table().windows)
    if (record->owner == owner && owner != 0)
      owned.push_back(id);
  return owned;
}

bool IsChildOrSelf(HWND ancestor, HWND child) {
  std::lock_guard guard(table().mutex);
  return isChildOrSelf(ancestor, child);
}

int GetWindowText(HWND window, char *buffer, int max) {
  if (buffer == nullptr || max <= 0)
    return 0;
  // Leaves an empty string in the buffer when the window is gone and nothing is written.
  buffer[0] = '\0';
  return static_cast<int>(
      SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(buffer)));
}

std::string GetWindowTextString(HWND window) {
  // Room for the terminator is added for the call, then the string is cut to the bytes copied: a
  // text of 5 bytes uses 6 and ends at 5.
  std::string text(static_cast<std::size_t>(SendMessage(window, WM_GETTEXTLENGTH)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowText(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

bool SetWindowText(HWND window, const std::string &text) {
  if (!IsWindow(window))
    return false;
  return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) > 0;
}

// The reference leads into the window's record, so it must not be kept past a change of the text
// or the end of the window.
const std::string &WindowTextOf(HWND window) {
  Record record = find(window);
  return record ? record->text : noText;
}

void StoreWindowText(HWND window, std::string text) {
  if (Record record = find(window))
    record->text = std::move(text);
}

void SetWindowTip(HWND window, std::string tip) {
  if (Record record = find(window))
    record->tip = std::move(tip);
}

std::string GetWindowTip(HWND window) {
  Record record = find(window);
  return record ? record->tip : std::string();
}

BOOL ShowWindow(HWND window, int command) {
  {
    std::lock_guard guard(table().mutex);
    // Noted before the window is looked up, so requests for missing windows are listed as well.
    table().showRequests.push_back({window, command});
  }
  return onOwner(window, BOOL{0}, [=](const Record &record) {
    const bool wasVisible = (record->style & WS_VISIBLE) != 0;
    const bool show = command != SW_HIDE;
    if (show != wasVisible) {
      // Reached only when the wanted state differs, so flipping the bit sets it. The return value
      // tells whether the window was visible before.
      record->style ^= WS_VISIBLE;
      SendMessage(window, WM_SHOWWINDOW, show ? 1 : 0);
    }
    return BOOL{wasVisible ? 1 : 0};
  });
}

bool IsWindowVisible(HWND window) {
  // Follows parents and not owners, so a pop-up can be visible while its owner is hidden.
  return onOwner(window, false, [](Record record) {
    for (; record; record = find(record->parent))
      if ((record->style & WS_VISIBLE) == 0)
        return false;
    return true;
  });
}

bool EnableWindow(HWND window, bool enable) {
  // A window being disabled gives up its modes (the mouse capture), as on Windows.
  if (!enable && IsWindowEnabled(window))
    SendMessage(window, WM_CANCELMODE);
  return onOwner(window, false, [=](const Record &record) {
    const bool wasDisabled = (record->style & WS_DISABLED) != 0;
    // A change is due when both are equal: disabled and to be enabled, or enabled and to be
    // disabled. When they differ the window is already as wanted and gets no WM_ENABLE.
    if (wasDisabled == enable) {
      record->style ^= WS_DISABLED;
      SendMessage(window, WM_ENABLE, enable ? 1 : 0);
    }
    return wasDisabled;
  });
}

bool IsWindowEnabled(HWND window) {
  return onOwner(window, false,
                 [](const Record &record) { return (record->style & WS_DISABLED) == 0; });
}

bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint) {
  return onOwner(window, false, [=](const Record &record) {
    const RECT before = record->rect;
    // Stored before the messages go out, so handlers that ask for the rectangle get the new one.
    // WM_MOVE and WM_SIZE are sent only for what changed.
    record->rect = {x, y, x + width, y + height};
    if (before.left != x || before.top != y)
      SendMessage(window, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    if (before.width() != width || before.height() != height)
      SendMessage(window, WM_SIZE, 0,
                  MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
    if (repaint)
      SendMessage(window, WM_PAINT);
    return true;
  });
}

RECT GetWindowPlacement(HWND window) {
  return onOwner(window, RECT{}, [](const Record &record) { return record->rect; });
}

RECT GetWindowRect(HWND window) {
  return onOwner(window, RECT{}, [](const Record &record) {
    RECT rect = record->rect;
    // Positions are relative to the parent: a child at {10, 5, 30, 15} in a top-level window
    // placed at 100, 200 comes out as {110, 205, 130, 215}.
    for (Record parent = find(record->parent); parent; parent = find(parent->parent)) {
      rect.left += parent->rect.left;
      rect.right += parent->rect.left;
      rect.top += parent->rect.top;
      rect.bottom += parent->rect.top;
    }
    return rect;
  });
}

RECT GetClientRect(HWND window) {
  RECT rect = GetWindowPlacement(window);
  // No border or caption is taken off: a window at {40, 30, 140, 80} has the client area {0, 0,
  // 100, 50}.
  return {0, 0, rect.width(), rect.height()};
}

bool UpdateWindow(HWND window) {
  return onOwner(window, false, [window](const Record &record) {
    ++record->repaints;
    SendMessage(window, WM_PAINT);
    return true;
  });
}

int RepaintCount(HWND window) {
  return onOwner(window, 0, [](const Record &record) { return record->repaints; });
}

int GetScrollPos(HWND window, int bar) {
  if (bar != SB_HORZ && bar != SB_VERT)
    return 0;
  return onOwner(window, 0, [bar](const Record &record) { return record->scroll[bar]; });
}

int SetScrollPos(HWND window, int bar, int position) {
  if (bar != SB_HORZ && bar != SB_VERT)
    return 0;
  return onOwner(window, 0, [=](const Record &record) {
    // Returns the position before; the new one is stored as given, without a range check.
    return std::exchange(record->scroll[bar], position);
  });
}

HWND SetFocus(HWND window) {
  if (window != 0 && !IsWindow(window))
    return 0;
  if (window != 0) {
    Record record = find(window);
    // The focus is kept per thread, so the whole change is carried out on the window's own thread.
    if (record && record->queue != currentQueue())
      return onOwner(window, HWND{0}, [window](const Record &) { return SetFocus(window); });
  }
  HWND previous = GetFocus();
  if (previous == window)
    return previous;
  // The top-level window is activated first, so WM_ACTIVATE comes before the focus messages.
  if (window != 0 && GetTopLevel(window) != GetActiveWindow())
    SetActiveWindow(GetTopLevel(window));
  {
    std::lock_guard guard(table().mutex);
    // Holding the mutex is allowed here because GetFocus above has already made sure that this
    // thread has its queue.
    currentQueue()->focus = window;
  }
  if (IsWindow(previous))
    SendMessage(previous, WM_KILLFOCUS, window);
  // The WM_KILLFOCUS handler may have moved the focus on; then this window is not told that it has
  // it.
  if (window != 0 && GetFocus() == window)
    SendMessage(window, WM_SETFOCUS, previous);
  return previous;
}

HWND GetFocus() {
  const Queue self = currentQueue();
  std::lock_guard guard(table().mutex);
  return self->focus;
}

HWND SetActiveWindow(HWND window) {
  HWND previous;
  {
    const Queue self = currentQueue();
    std::lock_guard guard(table().mutex);
    previous = self->active;
    if (previous == window)
      return previous;
    // Stored before either message, so a handler that activates the same window again returns
    // early instead of looping.
    self->active = window;
  }
  if (IsWindow(previous))
    SendMessage(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), static_cast<LPARAM>(window));
  if (IsWindow(window))
    SendMessage(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), static_cast<LPARAM>(previous));
  return previous;
}

HWND GetActiveWindow() {
  const Queue self = currentQueue();
  std::lock_guard guard(table().mutex);
  return self->active;
}

HWND SetCapture(HWND window) {
  HWND previous;
  {
    const Queue self = currentQueue();
    std::lock_guard guard(table().mutex);
    // The id of a missing window counts as 0 and so releases the capture.
    previous = std::exchange(self->capture, table().windows.contains(window) ? window : 0);
  }
  if (previous != 0 && previous != window)
    SendMessage(previous, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(window));
  return previous;
}

bool ReleaseCapture() {
  SetCapture(0);
  return true;
}

HWND GetCapture() {
  const Queue self = currentQueue();
  std::lock_guard guard(table().mutex);
  return self->capture;
}

bool EnumWindows(const std::function<bool(HWND)> &visit) {
  // The list is collected first, so `visit` runs without the lock and may create or destroy
  // windows. Those destroyed meanwhile are skipped.
  std::vector<HWND> windows;
  {
    std::lock_guard guard(table().mutex);
    for (const auto &[id, record] : table().windows)
      if ((record->style & WS_CHILD) == 0)
        windows.push_back(id);
  }
  for (HWND window : windows)
    if (IsWindow(window) && !visit(window))
      return false;
  return true;
}

HWND FindWindow(const char *className, const char *title) {
  if (title == nullptr)
    return 0;
  std::lock_guard guard(table().mutex);
  // Compares the stored text for an exact match and returns the oldest match; a null class name
  // accepts all classes.
  for (const auto &[id, record] : table().windows)
    if ((record->style & WS_CHILD) == 0 && record->text == title &&
        (className == nullptr || record->className == className))
      return id;
  return 0;
}

int TextWidth(const std::string &text) {
  int characters = 0;
  for (unsigned char byte : text)
    characters += (byte & 0xC0) != 0x80;
  return characters * CHARACTER_WIDTH;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  auto &all = table();
  std::lock_guard guard(all.mutex);
  auto found = all.windows.find(window);
  if (found == all.windows.end() || id == 0)
    return 0;
  // Windows raises periods below 10 ms to 10 ms.
  elapse = std::max<UINT>(elapse, 10);
  // Uses the queue of the window's thread, whichever thread sets the timer. A period of 1 set at
  // time 500 is raised to 10 and due at 510.
  all.timers[{window, id}] = {found->second->queue, elapse, clockNow(all) + elapse, procedure};
  return id;
}

bool KillTimer(HWND window, UINT_PTR id) {
  auto &all = table();
  std::lock_guard guard(all.mutex);
  if (all.timers.erase({window, id}) == 0)
    return false;
  // A WM_TIMER already queued for it is not delivered any more.
  if (auto found = all.windows.find(window); found != all.windows.end())
    std::erase_if(found->second->queue->posted, [&](const MSG &message) {
      return message.hwnd == window && message.message == WM_TIMER && message.wParam == id;
    });
  return true;
}

void SetTimerClock(std::shared_ptr<TimerClock> clock) {
  std::lock_guard guard(table().mutex);
  // A null clock brings back the steady clock. Due times already set are not converted.
  table().clock = std::move(clock);
}

std::int64_t GetTimerClockMilliseconds() {
  std::lock_guard guard(table().mutex);
  return clockNow(table());
}

void WakeWaitingThreads() {
  std::lock_guard guard(table().mutex);
  for (const auto &weak : table().queues)
    if (Queue queue = weak.lock())
      queue->wake.notify_all();
}

std::shared_ptr<ThreadQueue> CurrentThreadQueue() { return currentQueue(); }

void WaitUntilIdle(const std::shared_ptr<ThreadQueue> &queue) {
  auto &all = table();
  std::unique_lock lock(all.mutex);
  all.idleChanged.wait(lock, [&] {
    // `waiting` stays true until a notified thread gets the lock back, so the queues are checked
    // too; otherwise a message posted a moment ago would pass for idle.
    return queue->closed || (queue->waiting && queue->posted.empty() && queue->sent.empty());
  });
}

void DestroyThreadWindows() {
  const Queue self = currentQueue();
  std::vector<HWND> mine;
  {
    std::lock_guard guard(table().mutex);
    for (const auto &[id, record] : table().windows)
      if (record->queue == self && record->parent == 0)
        mine.push_back(id);
  }
  for (HWND window : mine)
    DestroyWindow(window);
}

void CloseThreadQueue(const std::shared_ptr<ThreadQueue> &queue) {
  auto &all = table();
  std::lock_guard guard(all.mutex);
  if (queue->closed)
    return;
  queue->closed = true;
  // Callers waiting on this thread get their answer: nothing was done.
  for (const auto &call : queue->sent) {
    // `ran` stays false, so runOn returns false and the caller gets its dropped value.
    call->done = true;
    call->from->wake.notify_all();
  }
  queue->sent.clear();
  queue->posted.clear();
  // Windows left by a thread that ended go with it, without messages: nobody could handle them.
  std::erase_if(all.windows, [&](const auto &entry) { return entry.second->queue == queue; });
  std::erase_if(all.timers, [&](const auto &timer) { return timer.second.queue == queue; });
  // A closed queue counts as idle, so threads in WaitUntilIdle are let go.
  all.idleChanged.notify_all();
}

std::int64_t SteadyClockMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::vector<ShowWindowRequest> ShowWindowRequests() {
  std::lock_guard guard(table().mutex);
  return table().showRequests;
}

void ClearShowWindowRequests() {
  std::lock_guard guard(table().mutex);
  table().showRequests.clear();
}

void ResetWindows() {
  std::vector<HWND> topLevel;
  // Collected in full before anything is destroyed. Windows of other threads are included, and
  // their destruction waits for those threads.
  EnumWindows([&](HWND window) {
    topLevel.push_back(window);
    return true;
  });
  for (HWND window : topLevel)
    DestroyWindow(window);
  const Queue self = currentQueue();
  std::lock_guard guard(table().mutex);
  // Only this thread's queue is emptied, while the timers, the clock and the list of show requests
  // are reset for all threads.
  self->posted.clear();
  self->focus = 0;
  self->active = 0;
  self->capture = 0;
  self->idleWindows.clear();
  table().timers.clear();
  table().clock.reset();
  table().showRequests.clear();
}

} // namespace host::ui
