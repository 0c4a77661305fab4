/*
 * Binds C++ objects to window handles and routes window messages through them. Attach and Detach
 * keep the link between a window and its object, and FromHandle follows it back, falling back to a
 * per-thread temporary wrapper. A message enters at WindowProc, which records it on a per-thread
 * stack, lets OnWndMsg try the command, notification and message maps, and falls back to the class
 * procedure when no handler takes it. Default and DeleteWhenHandlersReturn both read that stack,
 * so they depend on running on the thread that handles the message. The remaining methods mostly
 * forward to the host::ui function for m_hWnd.
 */
#include "host/ui/cwnd.h"

#include "host/ui/list_control.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace host::ui {

// Wrappers for windows no object is attached to, kept while their windows live.
class TemporaryWindows {
public:
  // Returns the one wrapper this thread keeps for the window, creating it on first use. The map
  // owns it, so callers must not delete it.
  static CWnd *wrap(HWND window) {
    // Per thread, as the wrappers of each thread are its own.
    thread_local std::map<HWND, std::unique_ptr<CWnd>> wrappers;
    // Wrappers of dead windows are dropped on each call, before the lookup. A pointer obtained
    // earlier for a window that has since been destroyed therefore dangles after the next call on
    // this thread.
    std::erase_if(wrappers, [](auto &entry) { return !IsWindow(entry.first); });
    auto &wrapper = wrappers[window];
    if (!wrapper) {
      wrapper = std::make_unique<CWnd>();
      wrapper->m_hWnd = window;
      // Without this mark, erasing the wrapper or ending the thread would run a destructor that
      // destroys a window the wrapper does not own.
      wrapper->temporary_ = true;
    }
    return wrapper.get();
  }
};

namespace {

// The messages being handled on this thread, innermost last, for Default() and for deletions
// deferred until an object's handlers have returned.
struct Sent {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  CWnd *object;
};
thread_local std::vector<Sent> sending;
thread_local std::vector<CWnd *> deleteWhenUnused;

// Searches the whole stack, not just its top: if A's handler sends a message to B, the stack is A,
// B, and A is still being handled while B runs.
bool isHandling(const CWnd *object) {
  return std::ranges::any_of(sending, [object](const Sent &sent) { return sent.object == object; });
}

// Keeps one entry of the stack for the length of a WindowProc call, so that every way out of it,
// exceptions included, removes the entry again.
struct SendingFrame {
  SendingFrame(HWND window, UINT message, WPARAM wParam, LPARAM lParam, CWnd *object)
      : object(object) {
    sending.push_back({window, message, wParam, lParam, object});
  }
  ~SendingFrame() {
    // The pop comes first so that this frame does not count as a running handler. The object may
    // already be deleted here, so its pointer is only compared until a pending deletion is found.
    // That request is removed before the delete, which makes it happen once.
    sending.pop_back();
    // The object's outermost handler has returned: a deletion it asked for happens now.
    if (!isHandling(object) && std::erase(deleteWhenUnused, object) != 0)
      delete object;
  }
  CWnd *object;
};

// Sends to a child before that child's own children. The starting window itself does not get the
// message.
void sendToDescendants(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  for (HWND child : GetChildren(window)) {
    host::ui::SendMessage(child, message, wParam, lParam);
    sendToDescendants(child, message, wParam, lParam);
  }
}

} // namespace

CWnd::~CWnd() {
  if (temporary_ || m_hWnd == 0)
    return;
  // Detaching first keeps the messages of the destruction away from an object whose derived parts
  // are already gone, and keeps PostNcDestroy from deleting it a second time.
  HWND window = Detach();
  if (window != 0)
    host::ui::DestroyWindow(window);
}

// An attached object takes precedence over a wrapper. Since the result may be a wrapper, a caller
// should not hold it beyond the window's life.
CWnd *CWnd::FromHandle(HWND window) {
  if (!IsWindow(window))
    return nullptr;
  if (CWnd *object = GetWindowObject(window))
    return object;
  return TemporaryWindows::wrap(window);
}

bool CWnd::Attach(HWND window) {
  // The link is one to one: an object that already has a window, or a window that already has an
  // object, is refused and nothing changes.
  if (m_hWnd != 0 || !IsWindow(window) || GetWindowObject(window) != nullptr)
    return false;
  m_hWnd = window;
  AttachWindowObject(window, this);
  return true;
}

HWND CWnd::Detach() {
  HWND window = m_hWnd;
  // A temporary wrapper holds a handle without being the attached object, so the link is cleared
  // only when it points here. Otherwise detaching a wrapper would cut off another object.
  if (window != 0 && GetWindowObject(window) == this)
    AttachWindowObject(window, nullptr);
  m_hWnd = 0;
  return window;
}

bool CWnd::SubclassWindow(HWND window) { return Attach(window); }

bool CWnd::SubclassDlgItem(int id, CWnd *parent) {
  return parent != nullptr && SubclassWindow(host::ui::GetDlgItem(parent->m_hWnd, id));
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

bool CWnd::CreateEx(DWORD exStyle, const std::string &className, const std::string &text,
                    DWORD style, const RECT &rect, CWnd *parent, UINT id) {
  if (m_hWnd != 0)
    return false;
  // The object is announced before creation because messages such as WM_CREATE arrive while
  // CreateWindowEx is still running.
  AttachToNextWindow(this);
  HWND window = CreateWindowEx(exStyle, className, text, style, rect.left, rect.top, rect.width(),
                               rect.height(), parent ? parent->m_hWnd : 0, id);
  // Withdraws the announcement in case creation failed before any window took it. Left pending, it
  // would attach this object to the next unrelated window of the thread.
  AttachToNextWindow(nullptr);
  return window != 0;
}

bool CWnd::DestroyWindow() { return m_hWnd != 0 && host::ui::DestroyWindow(m_hWnd); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Only locals are used once a handler has run: the object may be gone by then.
  const HWND window = m_hWnd;
  // Must precede the first handler: Default needs the entry, and a deletion requested inside the
  // handler is deferred only if the object is found on the stack.
  SendingFrame frame(window, message, wParam, lParam, this);
  LRESULT result = 0;
  // The last message of a window. The class procedure runs whether or not a handler took the
  // message, then the link is cut, and PostNcDestroy comes last because an override may delete the
  // object.
  if (message == WM_NCDESTROY) {
    OnWndMsg(message, wParam, lParam, &result);
    CallWindowProc(GetClassProcedure(window), window, message, wParam, lParam);
    Detach();
    PostNcDestroy();
    return 0;
  }
  if (OnWndMsg(message, wParam, lParam, &result))
    return result;
  return CallWindowProc(GetClassProcedure(window), window, message, wParam, lParam);
}

// Returns true when a handler took the message, with its answer in result. The answer starts at 0,
// so a handler that sets none answers 0.
bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result) {
  *result = 0;
  if (message == WM_COMMAND)
    return OnCommand(wParam, lParam);
  if (message == WM_NOTIFY)
    return OnNotify(wParam, lParam, result);
  if (message == WM_DRAWITEM && lParam != 0) {
    HWND control = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam)->hwndItem;
    CWnd *object = GetWindowObject(control);
    // The control's own object gets the first chance to draw. If it declines, the search goes on
    // in this window's map. The check against this keeps a window from being offered its own
    // message as if it were its child.
    if (object != nullptr && object != this &&
        object->OnChildNotify(message, wParam, lParam, result))
      return true;
  }
  const MessageMap *map = GetMessageMap();
  const MessageMapEntry *entry =
      map ? map->find(MessageMapEntry::Kind::Message, message, 0, 0) : nullptr;
  return entry != nullptr && entry->handler(*this, 0, wParam, lParam, *result);
}

bool CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The high word holds the notification code and the low word the id: 0x000503E9 gives code 5 and
  // id 1001. A command without a control, such as one from a menu, has lParam 0 and skips
  // reflection.
  const WORD code = HIWORD(wParam);
  const auto control = static_cast<HWND>(lParam);
  if (control != 0 && ReflectCommand(control, code, wParam, lParam))
    return true;
  return OnCmdMsg(LOWORD(wParam), code, nullptr, nullptr);
}

bool CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT *result) {
  const auto *header = reinterpret_cast<const NMHDR *>(lParam);
  if (header == nullptr)
    return false;
  if (ReflectNotify(header->hwndFrom, wParam, lParam, result))
    return true;
  const MessageMap *map = GetMessageMap();
  const MessageMapEntry *entry = map ? map->find(MessageMapEntry::Kind::Notify, 0, header->code,
                                                 static_cast<UINT>(header->idFrom))
                                     : nullptr;
  return entry != nullptr &&
         entry->handler(*this, static_cast<UINT>(header->idFrom), wParam, lParam, *result);
}

// Looks only at the code, since the control's map describes that one control; the id is still
// passed to the handler. A handler that returns false lets the parent see the command. The result
// is dropped because OnCommand has no way to return one.
bool CWnd::ReflectCommand(HWND control, WORD code, WPARAM wParam, LPARAM lParam) {
  CWnd *object = GetWindowObject(control);
  const MessageMap *map = object ? object->GetMessageMap() : nullptr;
  const MessageMapEntry *entry =
      map ? map->find(MessageMapEntry::Kind::ReflectedControl, 0, code, 0) : nullptr;
  LRESULT ignored = 0;
  return entry != nullptr && entry->handler(*object, LOWORD(wParam), wParam, lParam, ignored);
}

// The header must not be null here; OnNotify checks that before calling.
bool CWnd::ReflectNotify(HWND control, WPARAM wParam, LPARAM lParam, LRESULT *result) {
  CWnd *object = GetWindowObject(control);
  const auto *header = reinterpret_cast<const NMHDR *>(lParam);
  const MessageMap *map = object ? object->GetMessageMap() : nullptr;
  const MessageMapEntry *entry =
      map ? map->find(MessageMapEntry::Kind::ReflectedNotify, 0, header->code, 0) : nullptr;
  return entry != nullptr &&
         entry->handler(*object, static_cast<UINT>(header->idFrom), wParam, lParam, *result);
}

bool CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT *) { return false; }

// Repeats the innermost message with its original parameters, even if the handler changed its
// copies. Messages sent and finished inside the handler have left the stack by then, so the top is
// again the handler's own. Outside any handler the answer is 0.
LRESULT CWnd::Default() {
  if (sending.empty())
    return 0;
  const Sent &sent = sending.back();
  return CallWindowProc(GetClassProcedure(sent.window), sent.window, sent.message, sent.wParam,
                        sent.lParam);
}

// Unlike Default, this passes on the caller's parameters and works without a message being
// handled.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProc(GetClassProcedure(m_hWnd), m_hWnd, message, wParam, lParam);
}

const MessageMap *CWnd::GetMessageMap() const {
  // Built once, on the first call, from the base map and with no entries added, so CWnd itself
  // handles no message through it.
  static const MessageMap map(CCmdTarget::GetMessageMap());
  return &map;
}

void CWnd::DeleteWhenHandlersReturn() {
  // Both paths end in delete, so the object must come from new. Asking again while a deletion is
  // pending changes nothing; outside a handler the object is gone when this returns.
  if (isHandling(this)) {
    if (std::ranges::find(deleteWhenUnused, this) == deleteWhenUnused.end())
      deleteWhenUnused.push_back(this);
    return;
  }
  delete this;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return host::ui::SendMessage(m_hWnd, message, wParam, lParam);
}

bool CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return host::ui::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SetWindowText(const std::string &text) { host::ui::SetWindowText(m_hWnd, text); }

void CWnd::GetWindowText(std::string &text) const { text = GetWindowTextString(); }

std::string CWnd::GetWindowTextString() const { return host::ui::GetWindowTextString(m_hWnd); }

bool CWnd::ShowWindow(int command) { return host::ui::ShowWindow(m_hWnd, command) != 0; }

bool CWnd::IsWindowVisible() const { return host::ui::IsWindowVisible(m_hWnd); }

bool CWnd::EnableWindow(bool enable) { return host::ui::EnableWindow(m_hWnd, enable); }

bool CWnd::IsWindowEnabled() const { return host::ui::IsWindowEnabled(m_hWnd); }

void CWnd::MoveWindow(int x, int y, int width, int height, bool repaint) {
  host::ui::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(const RECT &rect, bool repaint) {
  MoveWindow(rect.left, rect.top, rect.width(), rect.height(), repaint);
}

void CWnd::GetWindowRect(RECT *rect) const { *rect = host::ui::GetWindowRect(m_hWnd); }

void CWnd::GetClientRect(RECT *rect) const { *rect = host::ui::GetClientRect(m_hWnd); }

// Takes the window's top-left corner as the origin: for a window at (100, 50), the point (120, 80)
// becomes (20, 30). ClientToScreen is the exact reverse.
void CWnd::ScreenToClient(RECT *rect) const {
  RECT origin = host::ui::GetWindowRect(m_hWnd);
  rect->left -= origin.left;
  rect->right -= origin.left;
  rect->top -= origin.top;
  rect->bottom -= origin.top;
}

void CWnd::ClientToScreen(RECT *rect) const {
  RECT origin = host::ui::GetWindowRect(m_hWnd);
  rect->left += origin.left;
  rect->right += origin.left;
  rect->top += origin.top;
  rect->bottom += origin.top;
}

void CWnd::UpdateWindow() { host::ui::UpdateWindow(m_hWnd); }

void CWnd::Invalidate(bool) {}

void CWnd::CenterWindow() {
  const RECT rect = host::ui::GetWindowPlacement(m_hWnd);
  // Only a child window is centred on its parent; a popup with an owner uses the screen. A 400 by
  // 300 child in a 1000 by 700 client area moves to (300, 200). A window larger than the area gets
  // a negative position.
  const HWND parent = (GetStyle() & WS_CHILD) ? host::ui::GetParent(m_hWnd) : 0;
  const RECT area = parent ? host::ui::GetClientRect(parent) : RECT{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
  MoveWindow((area.width() - rect.width()) / 2, (area.height() - rect.height()) / 2, rect.width(),
             rect.height());
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam) const {
  sendToDescendants(m_hWnd, message, wParam, lParam);
}

CWnd *CWnd::SetFocus() { return FromHandle(host::ui::SetFocus(m_hWnd)); }

CWnd *CWnd::GetFocus() { return FromHandle(host::ui::GetFocus()); }

CWnd *CWnd::GetParent() const { return FromHandle(host::ui::GetParent(m_hWnd)); }

CWnd *CWnd::GetOwner() const { return FromHandle(host::ui::GetOwner(m_hWnd)); }

int CWnd::GetDlgCtrlID() const { return host::ui::GetDlgCtrlID(m_hWnd); }

DWORD CWnd::GetStyle() const { return GetWindowStyle(m_hWnd); }

DWORD CWnd::GetExStyle() const { return GetWindowExStyle(m_hWnd); }

bool CWnd::ModifyStyle(DWORD remove, DWORD add) {
  const DWORD before = GetStyle();
  // Removal comes before addition, so a bit named in both ends up set: 0110 with remove 0010 and
  // add 0001 gives 0101.
  const DWORD after = (before & ~remove) | add;
  SetWindowStyle(m_hWnd, after);
  return before != after;
}

CWnd *CWnd::GetDlgItem(int id) const { return FromHandle(host::ui::GetDlgItem(m_hWnd, id)); }

void CWnd::SetDlgItemText(int id, const std::string &text) {
  host::ui::SetWindowText(host::ui::GetDlgItem(m_hWnd, id), text);
}

std::string CWnd::GetDlgItemText(int id) const {
  return host::ui::GetWindowTextString(host::ui::GetDlgItem(m_hWnd, id));
}

void CWnd::CheckDlgButton(int id, UINT check) {
  host::ui::SendMessage(host::ui::GetDlgItem(m_hWnd, id), BM_SETCHECK, check);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
  return static_cast<UINT>(host::ui::SendMessage(host::ui::GetDlgItem(m_hWnd, id), BM_GETCHECK));
}

// Goes by id range alone, among direct children. A check value outside the range clears all of
// them.
void CWnd::CheckRadioButton(int first, int last, int check) {
  for (HWND child : GetChildren(m_hWnd)) {
    int id = host::ui::GetDlgCtrlID(child);
    if (id >= first && id <= last)
      host::ui::SendMessage(child, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED);
  }
}

// The first match in child order wins. As 0 means none, a button with id 0 cannot be told apart
// from no choice.
int CWnd::GetCheckedRadioButton(int first, int last) const {
  for (HWND child : GetChildren(m_hWnd)) {
    int id = host::ui::GetDlgCtrlID(child);
    if (id >= first && id <= last &&
        host::ui::SendMessage(child, BM_GETCHECK) == static_cast<LRESULT>(BST_CHECKED))
      return id;
  }
  return 0;
}

} // namespace host::ui
