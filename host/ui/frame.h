// Frame windows: a top-level window with a menu, control bars along its edges (a toolbar, a
// status bar) and a client pane that holds a view or a splitter of views. The frame
// - is made from one resource id: the menu of that id (required), its accelerators and icon
//   when the resource library has them, and the string of that id (to a '\n') as its title;
// - routes every command it gets to its active view first, then to its own map; a frame with a
//   controller asks the controller before that by overriding OnCmdMsg;
// - brings its toolbar and status bar up to date in the idle pass that follows every dispatched
//   message, and a menu's items when the menu opens (WM_INITMENUPOPUP), through the same route:
//   with m_bAutoMenuEnable a command that nobody handles is disabled;
// - ignores a menu item's or an accelerator's command that its update handler disables;
// - shows status texts (WM_SETMESSAGESTRING) in its status bar's first pane;
// - owns itself: it is deleted when its window is destroyed, once its own handlers have all
//   returned, so a frame may be closed from inside its own WM_CLOSE by a controller that deletes
//   itself and destroys the frame. A frame whose window could not be made is left to its caller.
// Several frames live side by side; each keeps its own active view, bars and menu state.
#pragma once

#include "host/ui/accelerators.h"
#include "host/ui/control_bar.h"
#include "host/ui/images.h"
#include "host/ui/menu.h"
#include "host/ui/view.h"

#include <functional>
#include <string>

namespace host::ui {

// The title names the frame's document: the idle pass lets such a frame bring its title up to
// date (OnUpdateFrameTitle).
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
inline constexpr int FRAME_DEFAULT_WIDTH = 800;
inline constexpr int FRAME_DEFAULT_HEIGHT = 600;
// The word processor's own message (the application range, WM_APP), to each frame shown beside a
// document once it has had the frame read the document again (after Undo or Redo) and put the
// document's selection back: the frame shows what stands at that selection.
inline constexpr UINT WM_DOCUMENTREREAD = 0x8000;

class CFrameWnd : public CWnd {
public:
  bool LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd *parent = nullptr, CCreateContext *context = nullptr);
  // A frame without resources; the window is hidden until shown.
  bool Create(const std::string &title, DWORD style = WS_OVERLAPPEDWINDOW,
              const RECT &rect = {0, 0, FRAME_DEFAULT_WIDTH, FRAME_DEFAULT_HEIGHT},
              CWnd *parent = nullptr, CCreateContext *context = nullptr);
  // Why the last LoadFrame or Create failed.
  [[nodiscard]] const std::string &GetCreateError() const { return createError_; }

  // Lays the bars along their edges (in creation order) and the first pane over the rest.
  virtual void RecalcLayout();
  [[nodiscard]] CView *GetActiveView() const;
  // The view asked first for commands; both views hear of the change when `notify` is set.
  void SetActiveView(CView *view, bool notify = true);
  // Gives every view below the frame its first update, and shows the frame when asked.
  void InitialUpdateFrame(bool makeVisible);

  bool OnCmdMsg(UINT id, int code, void *extra, AFX_CMDHANDLERINFO *info) override;
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;

  // The prompt of a command: its string up to a '\n' (empty when it has none).
  virtual void GetMessageString(UINT id, std::string &text) const;
  // The tooltip of a command: its string after the '\n'.
  [[nodiscard]] virtual std::string GetToolTipText(UINT id) const;
  // Shows the text in the status bar's first pane.
  void SetMessageText(const std::string &text);
  [[nodiscard]] CWnd *GetMessageBar() const;
  [[nodiscard]] HACCEL GetAccelerators() const { return accelerators_; }
  // Turns a key press meant for a window of this frame into a command by the frame's
  // accelerators; true when it did (the key is then not dispatched).
  virtual bool PreTranslateMessage(MSG *message);

  bool m_bAutoMenuEnable = true;

  [[nodiscard]] const MessageMap *GetMessageMap() const override;

protected:
  // WM_CREATE: builds the client; a derived frame adds its bars after calling this. -1 fails
  // the creation.
  virtual int OnCreate(CCreateContext *context);
  // Makes the first pane: a view of the context's class, when it names one.
  virtual bool OnCreateClient(CCreateContext *context);
  // The close box: destroys the frame.
  virtual void OnClose();
  // WM_ACTIVATE: an activated frame gives the focus to its active view unless the focus is
  // already inside it. A derived frame that takes activation over skips this.
  virtual void OnActivate(UINT state, HWND other);
  // WM_DESTROY: the frame leaves the idle pass and drops its menu and accelerators.
  virtual void OnDestroy();
  // The idle pass of a frame made with FWS_ADDTOTITLE: the frame names its document as it is
  // now. Frames here have no documents of their own, so nothing changes unless a derived frame
  // knows one.
  virtual void OnUpdateFrameTitle(bool addToTitle);
  void PostNcDestroy() override;

  std::string createError_;

private:
  bool createWindow(const std::string &title, DWORD style, const RECT &rect, CWnd *parent,
                    CCreateContext *context);
  LRESULT onCreate(WPARAM, LPARAM);
  LRESULT onSize(WPARAM, LPARAM);
  LRESULT onClose(WPARAM, LPARAM);
  LRESULT onActivate(WPARAM, LPARAM);
  LRESULT onDestroy(WPARAM, LPARAM);
  LRESULT onIdleUpdateCmdUI(WPARAM, LPARAM);
  LRESULT onInitMenuPopup(WPARAM, LPARAM);
  LRESULT onSetMessageString(WPARAM, LPARAM);
  void updateMenu(HMENU menu);

  HMENU menu_ = 0;
  HACCEL accelerators_ = 0;
  HICON icon_ = 0;
  HWND activeView_ = 0;
  bool made_ = false; // the window was made: from now on the frame owns itself
};

// The nearest frame window above the window (a pop-up's owner counts); null when none.
[[nodiscard]] CFrameWnd *GetParentFrame(HWND window);

// Hears each command of a menu, key or toolbar a frame is about to carry out; one listener for
// the process (the host, which names a person's edit after the command), none to stop.
void SetFrameCommandListener(std::function<void(const CFrameWnd &frame, UINT id)> listener);

} // namespace host::ui
