// The one window table of the process and the Win32 calls over it: windows with id, class, style,
// text, rectangle, parent and owner; synchronous, re-entrant SendMessage; the posted-message
// queue that modal loops pump; focus and activation with their notices; deferred destruction.
//
// Choices where the platform leaves room, so that behaviour is deterministic:
// - Ids grow from 0x10000 and are never reused while the process lives; 0 is "no window".
// - A record outlives DestroyWindow while any SendMessage on it is still on the stack, so a
//   window (or the object attached to it) may destroy or delete itself inside its own handler;
//   the rest of that handler's frames touch only the record, never the object.
// - The focus changes before the notices go out: inside WM_KILLFOCUS (and the EN_KILLFOCUS a
//   control forwards from it) GetFocus() already names the window that gets the focus, as
//   wParam does; 0 means no window of this application.
// - Geometry is in pixels; a child's rectangle is relative to its parent, which has no border
//   or caption, so client and window rectangles coincide. The screen is 1024 x 768.
// - A window belongs to the thread that made it. A call on it from another thread (a message
//   sent, shown, moved, enabled, destroyed) is carried out on its own thread while the caller
//   waits and serves calls made on its own windows meanwhile; once the window or its thread is
//   gone the call is dropped (it answers 0 or false). Posted messages go to the window's thread.
//   Focus, activation and capture are kept per thread, as each Windows thread has its own.
// - Timers run on a clock that tests may replace with a virtual one; WM_TIMER comes when a
//   thread finds nothing posted, once however many periods have passed.
#pragma once

#include "host/ui/window_messages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host::ui {

class CWnd;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using UINT_PTR = std::uintptr_t;
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// Per-window state a window class keeps (a list box's items, an edit's selection).
struct ClassData {
  virtual ~ClassData() = default;
};

inline constexpr int SCREEN_WIDTH = 1024;
inline constexpr int SCREEN_HEIGHT = 768;

// Registers a window class by name; false when the name is taken. The toolkit's control
// classes are registered before the first window is made.
bool RegisterWindowClass(const std::string &className, WNDPROC procedure);

// A new window; 0 when the class is unknown or a child has no parent. For a child window
// (WS_CHILD) `parent` is its parent and `id` its control id; for a pop-up `parent` is its
// owner. WM_CREATE is sent before the call returns.
HWND CreateWindowEx(DWORD exStyle, const std::string &className, const std::string &text,
                    DWORD style, int x, int y, int width, int height, HWND parent, UINT id = 0,
                    void *createParam = nullptr);
// Sends WM_DESTROY (the window first, then its children), destroys the windows it owns, then
// WM_NCDESTROY; afterwards IsWindow is false and messages to it are dropped.
bool DestroyWindow(HWND window);
[[nodiscard]] bool IsWindow(HWND window);

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Queues a message for the window; any thread may post. False when the window does not exist.
bool PostMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Each dispatched message is followed by the idle pass (RunIdlePass).
// Carries out the calls other threads made on this thread's windows, then takes the oldest
// posted message whose window still exists (messages to destroyed windows are dropped on the
// way), or else a due timer's WM_TIMER.
bool PeekMessage(MSG &message);
LRESULT DispatchMessage(const MSG &message);
// Dispatches every posted message, including those posted meanwhile; answers how many.
int PumpMessages();
// The idle pass, in place of a message loop's idle processing: every window of this thread that
// asked for it (frames, for their toolbars, menus and status bars) is sent WM_IDLEUPDATECMDUI,
// oldest first. Each window asks for itself, so one frame's pass never depends on another's.
void SetIdleUpdates(HWND window, bool on);
void RunIdlePass();
// Waits until a message is posted, another thread calls on one of this thread's windows, or a
// timer is due (for loops that run without a person).
void WaitMessage();
// Runs the call on the thread that owns the window and waits for it; false (nothing done) when
// the window is gone or its thread has ended.
bool RunOnWindowThread(HWND window, const std::function<void()> &call);
// Whether the window belongs to the calling thread (false when it is gone).
[[nodiscard]] bool IsWindowOnCurrentThread(HWND window);
// The default handling every class procedure falls back on (text, closing).
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The procedure of the window's class, which an attached object passes messages on to.
[[nodiscard]] WNDPROC GetClassProcedure(HWND window);

// The object (CWnd) that handles the window's messages before its class procedure.
void AttachWindowObject(HWND window, CWnd *object);
[[nodiscard]] CWnd *GetWindowObject(HWND window);
// Class data kept with the window, dropped with it.
void SetClassData(HWND window, std::unique_ptr<ClassData> data);
[[nodiscard]] ClassData *GetClassData(HWND window);

[[nodiscard]] std::string GetClassName(HWND window);
[[nodiscard]] DWORD GetWindowStyle(HWND window);
[[nodiscard]] DWORD GetWindowExStyle(HWND window);
void SetWindowStyle(HWND window, DWORD style);
[[nodiscard]] HWND GetParent(HWND window);
[[nodiscard]] HWND GetOwner(HWND window);
// The top-level window the window belongs to (itself for a top-level window).
[[nodiscard]] HWND GetTopLevel(HWND window);
[[nodiscard]] int GetDlgCtrlID(HWND window);
// The first direct child with the control id; 0 when none.
[[nodiscard]] HWND GetDlgItem(HWND dialog, int id);
// Direct children in creation order.
[[nodiscard]] std::vector<HWND> GetChildren(HWND window);
// Pop-up windows the window owns, oldest first.
[[nodiscard]] std::vector<HWND> GetOwnedWindows(HWND owner);
// Whether `child` lies below `ancestor` (or is it).
[[nodiscard]] bool IsChildOrSelf(HWND ancestor, HWND child);

// Copies at most max - 1 bytes of the text, cut at a character boundary, and a terminator;
// answers the bytes copied.
int GetWindowText(HWND window, char *buffer, int max);
[[nodiscard]] std::string GetWindowTextString(HWND window);
bool SetWindowText(HWND window, const std::string &text);
// The text as the class procedure keeps it, without asking the window (for snapshots); on the
// window's own thread only.
[[nodiscard]] const std::string &WindowTextOf(HWND window);
void StoreWindowText(HWND window, std::string text);

BOOL ShowWindow(HWND window, int command);
[[nodiscard]] bool IsWindowVisible(HWND window);
// Answers whether the window was disabled before.
bool EnableWindow(HWND window, bool enable);
[[nodiscard]] bool IsWindowEnabled(HWND window);
bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint = true);
// In the parent's coordinates for a child, in screen coordinates for a top-level window.
[[nodiscard]] RECT GetWindowPlacement(HWND window);
[[nodiscard]] RECT GetWindowRect(HWND window); // screen coordinates
[[nodiscard]] RECT GetClientRect(HWND window);
bool UpdateWindow(HWND window);
// How often the window was repainted at once (UpdateWindow), for tests of repaint rules.
[[nodiscard]] int RepaintCount(HWND window);

// Scroll bar positions (SB_HORZ, SB_VERT) that controls keep for their owners.
[[nodiscard]] int GetScrollPos(HWND window, int bar);
int SetScrollPos(HWND window, int bar, int position);

HWND SetFocus(HWND window);
[[nodiscard]] HWND GetFocus();
// The active window; ids that are no window here (Word's window as a test names it) are kept.
HWND SetActiveWindow(HWND window);
[[nodiscard]] HWND GetActiveWindow();
// The window that gets the mouse messages; WM_CAPTURECHANGED tells the one that loses it.
HWND SetCapture(HWND window);
bool ReleaseCapture();
[[nodiscard]] HWND GetCapture();

// Calls the function for each top-level window, oldest first, while it answers true. Windows
// destroyed by the function are simply not visited again.
bool EnumWindows(const std::function<bool(HWND)> &visit);
// The first top-level window with the title (and the class, when given); 0 when none.
[[nodiscard]] HWND FindWindow(const char *className, const char *title);

// Text extents in the toolkit's fixed metrics: 7 pixels per character, 16 pixels per row.
inline constexpr int CHARACTER_WIDTH = 7;
inline constexpr int ROW_HEIGHT = 16;
[[nodiscard]] int TextWidth(const std::string &text);

// A timer's clock in milliseconds. The default is the steady clock; tests install a virtual
// one that moves only when told to.
class TimerClock {
public:
  virtual ~TimerClock() = default;
  [[nodiscard]] virtual std::int64_t now() const = 0;
  // Whether time passes while a thread waits (false: waiting threads wake when it is moved).
  [[nodiscard]] virtual bool movesByItself() const = 0;
};
[[nodiscard]] std::int64_t SteadyClockMilliseconds();

// Starts (or restarts) timer `id` of the window: WM_TIMER every `elapse` ms (at least 10), or a
// call of `procedure` when one is given. Answers the id; 0 for no window or id 0.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure = nullptr);
bool KillTimer(HWND window, UINT_PTR id);
// Null goes back to the steady clock.
void SetTimerClock(std::shared_ptr<TimerClock> clock);
[[nodiscard]] std::int64_t GetTimerClockMilliseconds();
// Wakes every waiting thread to look at its timers again (a virtual clock has moved).
void WakeWaitingThreads();

// Every ShowWindow request, kept for tests (also for ids that are no window here).
struct ShowWindowRequest {
  HWND window = 0;
  int command = 0;
};
[[nodiscard]] std::vector<ShowWindowRequest> ShowWindowRequests();
void ClearShowWindowRequests();

// User-interface threads (ui_thread.h) use these: the calling thread's queue, waiting until a
// thread waits for messages with none left to handle (or has ended), destroying the calling
// thread's windows, and closing a queue so calls to its windows are dropped.
struct ThreadQueue;
[[nodiscard]] std::shared_ptr<ThreadQueue> CurrentThreadQueue();
void WaitUntilIdle(const std::shared_ptr<ThreadQueue> &queue);
void DestroyThreadWindows();
void CloseThreadQueue(const std::shared_ptr<ThreadQueue> &queue);

// Destroys every window and forgets focus, activation, capture, timers, the clock and this
// thread's posted messages (tests start clean).
void ResetWindows();

} // namespace host::ui
