// CWnd: the object the editors and wizards attach to a window. Messages reach its WindowProc
// first, which looks them up in the class's message map (by message, command id, control
// notification or WM_NOTIFY code), passes a control's notification back to the control's own
// map before the parent's (reflection: unless the control keeps it, the parent sees it too),
// and leaves the rest to the window class's procedure.
//
// An object may delete itself (or its window) inside one of its own handlers: after a handler
// returns, the dispatch touches neither the object nor its members. An object that owns itself
// (a frame, a view) may also defer its deletion until its own handlers have all returned.
#pragma once

#include "host/ui/command_target.h"
#include "host/ui/window_system.h"

#include <string>

namespace host::ui {

class CWnd : public CCmdTarget {
public:
  CWnd() = default;
  // Destroys a window the object still has.
  virtual ~CWnd();

  HWND m_hWnd = 0;

  [[nodiscard]] HWND GetSafeHwnd() const { return m_hWnd; }
  // The object attached to a window, or a temporary wrapper the toolkit keeps for it while the
  // window lives; null for no window.
  static CWnd *FromHandle(HWND window);
  bool Attach(HWND window);
  HWND Detach();
  // Attaches to an existing window so that its messages pass through this object's map first.
  bool SubclassWindow(HWND window);
  bool SubclassDlgItem(int id, CWnd *parent);
  HWND UnsubclassWindow();

  virtual bool CreateEx(DWORD exStyle, const std::string &className, const std::string &text,
                        DWORD style, const RECT &rect, CWnd *parent, UINT id);
  bool Create(const std::string &className, const std::string &text, DWORD style, const RECT &rect,
              CWnd *parent, UINT id) {
    return CreateEx(0, className, text, style, rect, parent, id);
  }
  virtual bool DestroyWindow();

  // Message handling, as the window system calls it.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result);
  // A control's notification goes to the control's own map first; the rest, commands included,
  // to OnCmdMsg, which routing windows (frames) extend.
  virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
  virtual bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT *result);
  // A message about a child control (WM_DRAWITEM) that its parent offers the control's own
  // object first; true when the control took it.
  virtual bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result);
  // The class procedure's answer to the message being handled.
  LRESULT Default();
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Called after the window is gone (WM_NCDESTROY); an object that owns itself deletes itself
  // here.
  virtual void PostNcDestroy() {}
  [[nodiscard]] const MessageMap *GetMessageMap() const override;
  // Deletes the object at once, or, while one of its own handlers is still running on this
  // thread, as soon as the outermost of them has returned (for objects that own themselves and
  // may be destroyed from inside their own handlers).
  void DeleteWhenHandlersReturn();

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  void SetWindowText(const std::string &text);
  void GetWindowText(std::string &text) const;
  [[nodiscard]] std::string GetWindowTextString() const;
  bool ShowWindow(int command);
  [[nodiscard]] bool IsWindowVisible() const;
  bool EnableWindow(bool enable = true);
  [[nodiscard]] bool IsWindowEnabled() const;
  void MoveWindow(int x, int y, int width, int height, bool repaint = true);
  void MoveWindow(const RECT &rect, bool repaint = true);
  void GetWindowRect(RECT *rect) const;
  void GetClientRect(RECT *rect) const;
  void ScreenToClient(RECT *rect) const;
  void ClientToScreen(RECT *rect) const;
  void UpdateWindow();
  // Centres a top-level window on the screen, or a child on its parent.
  void CenterWindow();
  // Sends the message to every window below this one, depth first.
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void Invalidate(bool erase = true);
  CWnd *SetFocus();
  static CWnd *GetFocus();
  [[nodiscard]] CWnd *GetParent() const;
  [[nodiscard]] CWnd *GetOwner() const;
  [[nodiscard]] int GetDlgCtrlID() const;
  [[nodiscard]] DWORD GetStyle() const;
  [[nodiscard]] DWORD GetExStyle() const;
  bool ModifyStyle(DWORD remove, DWORD add);
  [[nodiscard]] CWnd *GetDlgItem(int id) const;
  void SetDlgItemText(int id, const std::string &text);
  [[nodiscard]] std::string GetDlgItemText(int id) const;
  void CheckDlgButton(int id, UINT check);
  [[nodiscard]] UINT IsDlgButtonChecked(int id) const;
  // Checks `check` and unchecks the other radio buttons from `first` to `last`.
  void CheckRadioButton(int first, int last, int check);
  // The id of the checked radio button from `first` to `last`; 0 when none is.
  [[nodiscard]] int GetCheckedRadioButton(int first, int last) const;

protected:
  // Hands a control's notification to its own map first; true when the control keeps it.
  static bool ReflectCommand(HWND control, WORD code, WPARAM wParam, LPARAM lParam);
  static bool ReflectNotify(HWND control, WPARAM wParam, LPARAM lParam, LRESULT *result);

private:
  bool temporary_ = false; // a wrapper of FromHandle: it never owns or destroys its window
  friend class TemporaryWindows;
};

// Attaches `object` to the next window this thread creates, before its WM_CREATE.
void AttachToNextWindow(CWnd *object);

} // namespace host::ui
