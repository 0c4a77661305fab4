/*
 * Builds a top-level window around a menu, its control bars and one client pane, and passes
 * commands and state queries between them. LoadFrame and Create both end in createWindow, whose
 * window creation comes back through WM_CREATE to make the active view before the call returns.
 * From then on messages arrive through the map at the end: sizes lay out the bars, commands go to
 * the active view and then to the frame, and idle passes refresh the bars. Destruction releases
 * the menu and accelerators, then the object itself if its window was ever made.
 */
#include "host/ui/frame.h"

#include "host/ui/resource_fields.h"
#include "host/ui/status_bar.h"
#include "host/win32/string_resources.h"

#include <algorithm>

#include <utility>

namespace host::ui {
namespace {

// Asks only whether the command is enabled now.
class EnabledProbe : public CCmdUI {
public:
  // Only records the answer, as a probe has no menu item or button to change; if a handler calls
  // it twice, the last call counts.
  void Enable(bool on) override {
    m_bEnableChanged = true;
    enabled = on;
  }
  void SetCheck(int) override {}
  void SetText(const std::string &) override {}
  // Starts true, so a command without an update handler still runs.
  bool enabled = true;
};

// A function-local static, so the listener exists from the first use, whichever source asks first.
std::function<void(const CFrameWnd &, UINT)> &commandListener() {
  static std::function<void(const CFrameWnd &, UINT)> listener;
  return listener;
}

} // namespace

void SetFrameCommandListener(std::function<void(const CFrameWnd &frame, UINT id)> listener) {
  commandListener() = std::move(listener);
}

// The search starts at the parent, so a frame passed in is not its own answer.
CFrameWnd *GetParentFrame(HWND window) {
  for (HWND above = GetParent(window); above != 0; above = GetParent(above))
    if (auto *frame = dynamic_cast<CFrameWnd *>(GetWindowObject(above)))
      return frame;
  return nullptr;
}

// The menu is loaded first because it alone can stop the load here; accelerators and icon may stay
// 0. The handles must be in their fields before createWindow, since onCreate reads them while the
// window is being made.
bool CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd *parent, CCreateContext *context) {
  createError_.clear();
  const host::win32::HINSTANCE module = host::win32::GetResourceHandle();
  const HMENU menu = LoadMenu(module, resourceId);
  if (menu == 0) {
    createError_ = LastMenuError();
    return false;
  }
  menu_ = menu;
  accelerators_ = LoadAccelerators(module, resourceId);
  icon_ = LoadIcon(module, resourceId);
  std::string title = resourceString(resourceId);
  // Without a '\n', find gives npos and the whole string stays the title.
  title = title.substr(0, title.find('\n'));
  return createWindow(title, style, {0, 0, FRAME_DEFAULT_WIDTH, FRAME_DEFAULT_HEIGHT}, parent,
                      context);
}

bool CFrameWnd::Create(const std::string &title, DWORD style, const RECT &rect, CWnd *parent,
                       CCreateContext *context) {
  createError_.clear();
  return createWindow(title, style, rect, parent, context);
}

// Shared end of LoadFrame and Create. WS_VISIBLE is held back from the window and honoured only
// after the layout, so the frame is not shown with unplaced bars.
bool CFrameWnd::createWindow(const std::string &title, DWORD style, const RECT &rect, CWnd *parent,
                             CCreateContext *context) {
  // Ties the window about to be made to this object, so that its WM_CREATE can already reach
  // onCreate. The tie is undone right after the call, or a later window could be taken for this
  // frame.
  AttachToNextWindow(this);
  const HWND frame = CreateWindowEx(0, WC_FRAME, title, style & ~(WS_CHILD | WS_VISIBLE), rect.left,
                                    rect.top, rect.width(), rect.height(),
                                    parent ? parent->m_hWnd : 0, 0, context);
  AttachToNextWindow(nullptr);
  if (frame == 0) {
    // OnCreateClient may already have stored the view's own reason, which says more than the
    // general text.
    if (createError_.empty())
      createError_ = "the frame's window could not be made";
    // The menu went with the window, or was never given to it.
    if (IsMenu(menu_))
      DestroyMenu(menu_);
    menu_ = 0;
    return false;
  }
  // Set only on success: while it is false PostNcDestroy deletes nothing, so a failed creation
  // leaves the object to the caller.
  made_ = true;
  RecalcLayout();
  if (style & WS_VISIBLE)
    ShowWindow(SW_SHOW);
  return true;
}

// Runs inside CreateWindowEx, and lParam is the context given there. Menu and icon are in place
// before the virtual OnCreate, so a derived frame finds them set. A result of -1 fails the
// creation.
LRESULT CFrameWnd::onCreate(WPARAM, LPARAM lParam) {
  if (menu_ != 0)
    SetMenu(m_hWnd, menu_);
  if (icon_ != 0)
    SendMessage(WM_SETICON, ICON_BIG, static_cast<LPARAM>(icon_));
  SetIdleUpdates(m_hWnd, true);
  return OnCreate(reinterpret_cast<CCreateContext *>(lParam));
}

int CFrameWnd::OnCreate(CCreateContext *context) { return OnCreateClient(context) ? 0 : -1; }

bool CFrameWnd::OnCreateClient(CCreateContext *context) {
  if (context == nullptr || context->m_pNewViewClass == nullptr)
    return true;
  // The frame holds no pointer to the view, only its window handle. On failure the reason is
  // copied before the view is deleted.
  CView *view = context->m_pNewViewClass->CreateObject();
  if (view == nullptr)
    return false;
  if (!view->Create(WS_CHILD | WS_VISIBLE, {}, this, AFX_IDW_PANE_FIRST, context)) {
    createError_ = view->GetCreateError();
    delete view;
    return false;
  }
  SetActiveView(view, false);
  return true;
}

// Bars eat into the client area from both ends. In a client 600 high, a 28-high top bar and a
// 20-high bottom bar go to 0 and 580, and the pane gets 28 to 580, a height of 552. Hidden bars
// take no room, and a second bottom bar lands above the first.
void CFrameWnd::RecalcLayout() {
  const RECT client = host::ui::GetClientRect(m_hWnd);
  const int width = client.width();
  int top = 0;
  int bottom = client.height();
  for (HWND child : GetChildren(m_hWnd)) {
    auto *bar = dynamic_cast<CControlBar *>(GetWindowObject(child));
    if (bar == nullptr || !(GetWindowStyle(child) & WS_VISIBLE))
      continue;
    const int height = bar->CalcFixedHeight();
    if (bar->GetBarStyle() & CBRS_ALIGN_BOTTOM) {
      bottom -= height;
      host::ui::MoveWindow(child, 0, bottom, width, height);
    } else {
      host::ui::MoveWindow(child, 0, top, width, height);
      top += height;
    }
  }
  if (HWND pane = host::ui::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
    host::ui::MoveWindow(pane, 0, top, width, std::max(bottom - top, 0));
}

// Looks the handle up on each call; the result is null when there is no active view, so callers
// must check.
CView *CFrameWnd::GetActiveView() const {
  return dynamic_cast<CView *>(GetWindowObject(activeView_));
}

// The new view is stored before anyone is told, so handlers that ask for the active view get the
// new one.
void CFrameWnd::SetActiveView(CView *view, bool notify) {
  CView *previous = GetActiveView();
  activeView_ = view ? view->m_hWnd : 0;
  if (!notify || previous == view)
    return;
  if (previous != nullptr)
    previous->OnActivateView(false, view, previous);
  // The previous view's handler may have chosen yet another view; this one is then not told that
  // it is active.
  if (view != nullptr && view == GetActiveView())
    view->OnActivateView(true, view, previous);
}

void CFrameWnd::InitialUpdateFrame(bool makeVisible) {
  SendMessageToDescendants(WM_INITIALUPDATE);
  if (makeVisible && IsWindow(m_hWnd))
    ShowWindow(SW_SHOW);
}

bool CFrameWnd::OnCmdMsg(UINT id, int code, void *extra, AFX_CMDHANDLERINFO *info) {
  if (CView *view = GetActiveView(); view != nullptr && view->OnCmdMsg(id, code, extra, info))
    return true;
  return CWnd::OnCmdMsg(id, code, extra, info);
}

// A command with lParam 0 comes from a menu (high word 0) or an accelerator (1), and is first
// probed through the same route that will carry it out. Commands from a control skip the probe.
// The listener hears a command just before it runs, and not when the probe stopped it.
bool CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The state may have changed since the menu or the key's command was last shown: a command
  // disabled by now does nothing.
  if (lParam == 0 && HIWORD(wParam) <= 1) {
    EnabledProbe probe;
    probe.m_nID = LOWORD(wParam);
    OnCmdMsg(probe.m_nID, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    if (!probe.enabled)
      return true;
  }
  if (HIWORD(wParam) <= 1 && commandListener())
    commandListener()(*this, LOWORD(wParam));
  return CWnd::OnCommand(wParam, lParam);
}

// For "Save the file\nSave" this gives "Save the file", and GetToolTipText gives "Save".
void CFrameWnd::GetMessageString(UINT id, std::string &text) const {
  text = resourceString(id);
  text = text.substr(0, text.find('\n'));
}

std::string CFrameWnd::GetToolTipText(UINT id) const {
  const std::string text = resourceString(id);
  const std::size_t mark = text.find('\n');
  return mark == std::string::npos ? std::string() : text.substr(mark + 1);
}

void CFrameWnd::SetMessageText(const std::string &text) {
  if (CWnd *bar = GetMessageBar())
    bar->SendMessage(SB_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

CWnd *CFrameWnd::GetMessageBar() const { return GetDlgItem(AFX_IDW_STATUS_BAR); }

// Keys for windows outside this frame are left alone, so with several frames open each translates
// only its own.
bool CFrameWnd::PreTranslateMessage(MSG *message) {
  return accelerators_ != 0 && message != nullptr && IsChildOrSelf(m_hWnd, message->hwnd) &&
         TranslateAccelerator(m_hWnd, accelerators_, *message);
}

void CFrameWnd::OnClose() { DestroyWindow(); }

// Deletion waits for running handlers, which may still use this object further up the stack.
void CFrameWnd::PostNcDestroy() {
  if (made_)
    DeleteWhenHandlersReturn();
}

LRESULT CFrameWnd::onSize(WPARAM, LPARAM) {
  RecalcLayout();
  return 0;
}

LRESULT CFrameWnd::onActivate(WPARAM wParam, LPARAM lParam) {
  OnActivate(LOWORD(wParam), static_cast<HWND>(lParam));
  return 0;
}

// Focus already inside the frame, say in a toolbar's box, is left where it is.
void CFrameWnd::OnActivate(UINT state, HWND) {
  CView *view = GetActiveView();
  if (state != WA_INACTIVE && view != nullptr && !IsChildOrSelf(m_hWnd, host::ui::GetFocus()))
    view->SetFocus();
}

LRESULT CFrameWnd::onClose(WPARAM, LPARAM) {
  OnClose();
  return 0;
}

LRESULT CFrameWnd::onDestroy(WPARAM, LPARAM) {
  OnDestroy();
  return 0;
}

// A derived frame that overrides this must call it, or the frame stays in the idle pass. The
// handles are zeroed so that nothing later uses or frees them again; the menu is checked first
// because it may already be gone.
void CFrameWnd::OnDestroy() {
  SetIdleUpdates(m_hWnd, false);
  if (accelerators_ != 0)
    DestroyAcceleratorTable(std::exchange(accelerators_, 0));
  if (IsMenu(menu_))
    DestroyMenu(menu_);
  menu_ = 0;
}

void CFrameWnd::OnUpdateFrameTitle(bool) {}

LRESULT CFrameWnd::onIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  if (GetWindowStyle(m_hWnd) & FWS_ADDTOTITLE)
    OnUpdateFrameTitle(true);
  // The bars (and whatever else below the frame keeps command states) bring themselves up to date.
  if (IsWindow(m_hWnd))
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, wParam, lParam);
  return 0;
}

// Goes down into submenus, whose entries have no command of their own, and gives each item a fresh
// CCmdUI. The window is checked on every round because an update handler may destroy it.
void CFrameWnd::updateMenu(HMENU menu) {
  const int count = GetMenuItemCount(menu);
  for (int index = 0; index < count && IsWindow(m_hWnd); ++index) {
    if (HMENU popup = GetSubMenu(menu, index)) {
      updateMenu(popup);
      continue;
    }
    CCmdUI state;
    state.m_hMenu = menu;
    state.m_nIndex = static_cast<UINT>(index);
    state.m_nID = GetMenuItemID(menu, index);
    state.DoUpdate(this, m_bAutoMenuEnable);
  }
}

LRESULT CFrameWnd::onInitMenuPopup(WPARAM wParam, LPARAM lParam) {
  // The system menu keeps its own states.
  if (HIWORD(static_cast<std::uintptr_t>(lParam)) == 0)
    updateMenu(static_cast<HMENU>(wParam));
  return 0;
}

// A text in lParam wins over a string id in wParam; with both 0 the pane is cleared.
LRESULT CFrameWnd::onSetMessageString(WPARAM wParam, LPARAM lParam) {
  std::string text;
  if (lParam != 0)
    text = reinterpret_cast<const char *>(lParam);
  else if (wParam != 0)
    GetMessageString(static_cast<UINT>(wParam), text);
  SetMessageText(text);
  return 0;
}

// Built once, on the first call, from a copy of the base map, so messages not listed here still
// find CWnd's handlers.
const MessageMap *CFrameWnd::GetMessageMap() const {
  static const MessageMap map = MessageMap(CWnd::GetMessageMap())
                                    .on(WM_CREATE, &CFrameWnd::onCreate)
                                    .on(WM_SIZE, &CFrameWnd::onSize)
                                    .on(WM_CLOSE, &CFrameWnd::onClose)
                                    .on(WM_ACTIVATE, &CFrameWnd::onActivate)
                                    .on(WM_DESTROY, &CFrameWnd::onDestroy)
                                    .on(WM_IDLEUPDATECMDUI, &CFrameWnd::onIdleUpdateCmdUI)
                                    .on(WM_INITMENUPOPUP, &CFrameWnd::onInitMenuPopup)
                                    .on(WM_SETMESSAGESTRING, &CFrameWnd::onSetMessageString);
  return &map;
}

} // namespace host::ui
