#include "host/ui/window_system.h"

#include "host/ui/control_classes.h"
#include "host/ui/cwnd.h"
#include "host/win32/utf8_text.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

namespace host::ui {
namespace {

struct WindowRecord {
  HWND id = 0;
  std::string className;
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string text;
  RECT rect;
  HWND parent = 0; // children only
  HWND owner = 0;  // pop-ups only
  int controlId = 0;
  CWnd *object = nullptr;
  std::unique_ptr<ClassData> data;
  std::vector<HWND> children;
  bool destroying = false;
  int repaints = 0;
};

using Record = std::shared_ptr<WindowRecord>;

struct WindowTable {
  std::mutex mutex; // the maps and the queue; records belong to the user-interface thread
  std::condition_variable posted;
  std::map<HWND, Record> windows; // ids grow, so map order is creation order
  std::map<std::string, WNDPROC> classes;
  std::deque<MSG> queue;
  std::vector<ShowWindowRequest> showRequests;
  HWND nextId = 0x10000;
  HWND focus = 0;
  HWND active = 0;
};

WindowTable &table() {
  static WindowTable windows;
  return windows;
}

Record find(HWND window) {
  auto &all = table();
  std::lock_guard guard(all.mutex);
  auto found = all.windows.find(window);
  return found == all.windows.end() ? nullptr : found->second;
}

void ensureClasses() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    std::lock_guard guard(table().mutex);
    table().classes.emplace("", DefWindowProc);
  });
  RegisterControlClasses();
}

const std::string noText;

thread_local CWnd *pendingObject = nullptr;

// With the table's mutex held.
bool isChildOrSelf(HWND ancestor, HWND child) {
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

} // namespace

void AttachToNextWindow(CWnd *object) { pendingObject = object; }

bool RegisterWindowClass(const std::string &className, WNDPROC procedure) {
  std::lock_guard guard(table().mutex);
  return table().classes.emplace(className, procedure).second;
}

HWND CreateWindowEx(DWORD exStyle, const std::string &className, const std::string &text,
                    DWORD style, int x, int y, int width, int height, HWND parent, UINT id,
                    void *createParam) {
  ensureClasses();
  auto record = std::make_shared<WindowRecord>();
  {
    auto &all = table();
    std::lock_guard guard(all.mutex);
    auto procedure = all.classes.find(className);
    if (procedure == all.classes.end())
      return 0;
    const bool child = (style & WS_CHILD) != 0;
    auto parentRecord = all.windows.find(parent);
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
      parentRecord->second->children.push_back(record->id);
    } else {
      record->owner = parentRecord == all.windows.end() ? 0 : parent;
    }
    all.windows.emplace(record->id, record);
  }
  if (CWnd *object = std::exchange(pendingObject, nullptr)) {
    record->object = object;
    object->m_hWnd = record->id;
  }
  if (SendMessage(record->id, WM_CREATE, 0, reinterpret_cast<LPARAM>(createParam)) == -1) {
    DestroyWindow(record->id);
    return 0;
  }
  return record->id;
}

bool DestroyWindow(HWND window) {
  Record record = find(window);
  if (!record || record->destroying)
    return false;
  record->destroying = true;
  for (HWND owned : GetOwnedWindows(window))
    DestroyWindow(owned);
  {
    // The focus leaves quietly: the windows that would hear of it are going.
    std::lock_guard guard(table().mutex);
    if (table().focus != 0 && isChildOrSelf(window, table().focus))
      table().focus = 0;
    if (table().active == window)
      table().active = 0;
  }
  SendMessage(window, WM_DESTROY);
  for (HWND child : std::vector<HWND>(record->children))
    DestroyWindow(child);
  SendMessage(window, WM_NCDESTROY);
  auto &all = table();
  std::lock_guard guard(all.mutex);
  all.windows.erase(window);
  if (auto parent = all.windows.find(record->parent); parent != all.windows.end())
    std::erase(parent->second->children, window);
  record->object = nullptr;
  record->data.reset();
  return true;
}

bool IsWindow(HWND window) {
  std::lock_guard guard(table().mutex);
  return table().windows.contains(window);
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The record stays alive for the whole call, whatever the handler destroys or deletes.
  Record record = find(window);
  if (!record)
    return 0;
  if (CWnd *object = record->object)
    return object->WindowProc(message, wParam, lParam);
  return record->procedure(window, message, wParam, lParam);
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto &all = table();
  {
    std::lock_guard guard(all.mutex);
    if (!all.windows.contains(window))
      return false;
    all.queue.push_back({window, message, wParam, lParam});
  }
  all.posted.notify_all();
  return true;
}

bool PeekMessage(MSG &message) {
  auto &all = table();
  std::lock_guard guard(all.mutex);
  while (!all.queue.empty()) {
    message = all.queue.front();
    all.queue.pop_front();
    if (all.windows.contains(message.hwnd))
      return true;
  }
  return false;
}

LRESULT DispatchMessage(const MSG &message) {
  return SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
}

int PumpMessages() {
  int dispatched = 0;
  for (MSG message; PeekMessage(message); ++dispatched)
    DispatchMessage(message);
  return dispatched;
}

void WaitMessage() {
  auto &all = table();
  std::unique_lock guard(all.mutex);
  all.posted.wait(guard, [&] { return !all.queue.empty(); });
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_SETTEXT:
    StoreWindowText(window, lParam ? reinterpret_cast<const char *>(lParam) : "");
    return 1;
  case WM_GETTEXT: {
    const std::string &text = WindowTextOf(window);
    auto *buffer = reinterpret_cast<char *>(lParam);
    if (buffer == nullptr || wParam == 0)
      return 0;
    std::size_t length = host::win32::utf8CutLength(text, wParam - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<LRESULT>(length);
  }
  case WM_GETTEXTLENGTH:
    return static_cast<LRESULT>(WindowTextOf(window).size());
  case WM_CLOSE:
    DestroyWindow(window);
    return 0;
  case WM_SYSCOMMAND:
    if ((wParam & 0xFFF0) == SC_CLOSE)
      SendMessage(window, WM_CLOSE);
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

ClassData *GetClassData(HWND window) {
  Record record = find(window);
  return record ? record->data.get() : nullptr;
}

std::string GetClassName(HWND window) {
  Record record = find(window);
  return record ? record->className : std::string();
}

DWORD GetWindowStyle(HWND window) {
  Record record = find(window);
  return record ? record->style : 0;
}

DWORD GetWindowExStyle(HWND window) {
  Record record = find(window);
  return record ? record->exStyle : 0;
}

void SetWindowStyle(HWND window, DWORD style) {
  if (Record record = find(window))
    record->style = style;
}

HWND GetParent(HWND window) {
  Record record = find(window);
  return record ? (record->parent ? record->parent : record->owner) : 0;
}

HWND GetOwner(HWND window) {
  Record record = find(window);
  return record ? record->owner : 0;
}

HWND GetTopLevel(HWND window) {
  Record record = find(window);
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
  for (HWND child : GetChildren(dialog))
    if (GetDlgCtrlID(child) == id)
      return child;
  return 0;
}

std::vector<HWND> GetChildren(HWND window) {
  Record record = find(window);
  return record ? record->children : std::vector<HWND>();
}

std::vector<HWND> GetOwnedWindows(HWND owner) {
  std::vector<HWND> owned;
  std::lock_guard guard(table().mutex);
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
  buffer[0] = '\0';
  return static_cast<int>(
      SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(buffer)));
}

std::string GetWindowTextString(HWND window) {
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

const std::string &WindowTextOf(HWND window) {
  Record record = find(window);
  return record ? record->text : noText;
}

void StoreWindowText(HWND window, std::string text) {
  if (Record record = find(window))
    record->text = std::move(text);
}

BOOL ShowWindow(HWND window, int command) {
  {
    std::lock_guard guard(table().mutex);
    table().showRequests.push_back({window, command});
  }
  Record record = find(window);
  if (!record)
    return 0;
  const bool wasVisible = (record->style & WS_VISIBLE) != 0;
  const bool show = command != SW_HIDE;
  if (show != wasVisible) {
    record->style ^= WS_VISIBLE;
    SendMessage(window, WM_SHOWWINDOW, show ? 1 : 0);
  }
  return wasVisible ? 1 : 0;
}

bool IsWindowVisible(HWND window) {
  for (Record record = find(window); record; record = find(record->parent))
    if ((record->style & WS_VISIBLE) == 0)
      return false;
  return IsWindow(window);
}

bool EnableWindow(HWND window, bool enable) {
  Record record = find(window);
  if (!record)
    return false;
  const bool wasDisabled = (record->style & WS_DISABLED) != 0;
  if (wasDisabled == enable) {
    record->style ^= WS_DISABLED;
    SendMessage(window, WM_ENABLE, enable ? 1 : 0);
  }
  return wasDisabled;
}

bool IsWindowEnabled(HWND window) {
  Record record = find(window);
  return record && (record->style & WS_DISABLED) == 0;
}

bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint) {
  Record record = find(window);
  if (!record)
    return false;
  const RECT before = record->rect;
  record->rect = {x, y, x + width, y + height};
  if (before.left != x || before.top != y)
    SendMessage(window, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  if (before.width() != width || before.height() != height)
    SendMessage(window, WM_SIZE, 0,
                MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
  if (repaint)
    SendMessage(window, WM_PAINT);
  return true;
}

RECT GetWindowPlacement(HWND window) {
  Record record = find(window);
  return record ? record->rect : RECT{};
}

RECT GetWindowRect(HWND window) {
  Record record = find(window);
  if (!record)
    return {};
  RECT rect = record->rect;
  for (Record parent = find(record->parent); parent; parent = find(parent->parent)) {
    rect.left += parent->rect.left;
    rect.right += parent->rect.left;
    rect.top += parent->rect.top;
    rect.bottom += parent->rect.top;
  }
  return rect;
}

RECT GetClientRect(HWND window) {
  RECT rect = GetWindowPlacement(window);
  return {0, 0, rect.width(), rect.height()};
}

bool UpdateWindow(HWND window) {
  Record record = find(window);
  if (!record)
    return false;
  ++record->repaints;
  return true;
}

int RepaintCount(HWND window) {
  Record record = find(window);
  return record ? record->repaints : 0;
}

HWND SetFocus(HWND window) {
  if (window != 0 && !IsWindow(window))
    return 0;
  HWND previous = GetFocus();
  if (previous == window)
    return previous;
  if (window != 0 && GetTopLevel(window) != GetActiveWindow())
    SetActiveWindow(GetTopLevel(window));
  {
    std::lock_guard guard(table().mutex);
    table().focus = window;
  }
  if (IsWindow(previous))
    SendMessage(previous, WM_KILLFOCUS, window);
  if (window != 0 && GetFocus() == window)
    SendMessage(window, WM_SETFOCUS, previous);
  return previous;
}

HWND GetFocus() {
  std::lock_guard guard(table().mutex);
  return table().focus;
}

HWND SetActiveWindow(HWND window) {
  HWND previous;
  {
    std::lock_guard guard(table().mutex);
    previous = table().active;
    if (previous == window)
      return previous;
    table().active = window;
  }
  if (IsWindow(previous))
    SendMessage(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), static_cast<LPARAM>(window));
  if (IsWindow(window))
    SendMessage(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), static_cast<LPARAM>(previous));
  return previous;
}

HWND GetActiveWindow() {
  std::lock_guard guard(table().mutex);
  return table().active;
}

bool EnumWindows(const std::function<bool(HWND)> &visit) {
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
  EnumWindows([&](HWND window) {
    topLevel.push_back(window);
    return true;
  });
  for (HWND window : topLevel)
    DestroyWindow(window);
  std::lock_guard guard(table().mutex);
  table().queue.clear();
  table().focus = 0;
  table().active = 0;
  table().showRequests.clear();
}

} // namespace host::ui
