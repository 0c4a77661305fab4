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
// - Messages are dispatched on the calling thread; the window system belongs to the user-
//   interface thread, except PostMessage, which any thread may call.
#pragma once

#include "host/ui/window_messages.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host::ui {

class CWnd;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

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
// Takes the oldest posted message whose window still exists; messages to destroyed windows
// are dropped on the way.
bool PeekMessage(MSG &message);
LRESULT DispatchMessage(const MSG &message);
// Dispatches every posted message, including those posted meanwhile; answers how many.
int PumpMessages();
// Waits until a message is posted (for loops that run without a person).
void WaitMessage();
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
// The text as the class procedure keeps it, without asking the window (for snapshots).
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

HWND SetFocus(HWND window);
[[nodiscard]] HWND GetFocus();
// The active window; ids that are no window here (Word's window as a test names it) are kept.
HWND SetActiveWindow(HWND window);
[[nodiscard]] HWND GetActiveWindow();

// Calls the function for each top-level window, oldest first, while it answers true. Windows
// destroyed by the function are simply not visited again.
bool EnumWindows(const std::function<bool(HWND)> &visit);
// The first top-level window with the title (and the class, when given); 0 when none.
[[nodiscard]] HWND FindWindow(const char *className, const char *title);

// Text extents in the toolkit's fixed metrics: 7 pixels per character, 16 pixels per row.
inline constexpr int CHARACTER_WIDTH = 7;
inline constexpr int ROW_HEIGHT = 16;
[[nodiscard]] int TextWidth(const std::string &text);

// Every ShowWindow request, kept for tests (also for ids that are no window here).
struct ShowWindowRequest {
  HWND window = 0;
  int command = 0;
};
[[nodiscard]] std::vector<ShowWindowRequest> ShowWindowRequests();
void ClearShowWindowRequests();

// Destroys every window and forgets focus, activation and posted messages (tests start clean).
void ResetWindows();

} // namespace host::ui
