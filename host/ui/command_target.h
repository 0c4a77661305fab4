// Command targets: objects with a message map of command handlers (windows, and controllers that
// are no window), asked in turn by a route of targets until one handles the command; and the
// command-state update (CCmdUI) that lets the route enable, check and name a menu item, a toolbar
// button or a status pane before the user can reach it.
#pragma once

#include "host/ui/menu.h"
#include "host/ui/message_map.h"

#include <string>

namespace host::ui {

// OnCmdMsg codes besides a control's notification code: the command itself (menu, accelerator,
// button click) and the question of its state.
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

class CCmdTarget;

// Filled by OnCmdMsg instead of running the handler: who would handle the command.
struct AFX_CMDHANDLERINFO {
  CCmdTarget *pTarget = nullptr;
};

class CCmdTarget {
public:
  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget &) = delete;
  CCmdTarget &operator=(const CCmdTarget &) = delete;
  virtual ~CCmdTarget() = default;

  // Runs this target's handler of the command (code CN_COMMAND or a notification code) or of its
  // state update (CN_UPDATE_COMMAND_UI, `extra` the CCmdUI); with `info` it only says whether
  // there is a handler. True when this target took it. Routing targets pass on what they miss.
  virtual bool OnCmdMsg(UINT id, int code, void *extra, AFX_CMDHANDLERINFO *info);
  [[nodiscard]] virtual const MessageMap *GetMessageMap() const;
};

// The state of one user-interface item that carries a command id. The base class updates a menu
// item (m_hMenu) or a window such as a button (m_pOther); bars derive their own.
class CCmdUI {
public:
  virtual ~CCmdUI() = default;

  UINT m_nID = 0;
  UINT m_nIndex = 0;
  HMENU m_hMenu = 0;
  HWND m_pOther = 0;
  // Whether a handler set the enabled state (otherwise "no handler" may disable the item).
  bool m_bEnableChanged = false;
  // A handler that calls ContinueRouting lets targets later on the route answer too.
  bool m_bContinueRouting = false;

  virtual void Enable(bool on = true);
  virtual void SetCheck(int check = 1);
  void SetRadio(bool on = true) { SetCheck(on ? 1 : 0); }
  virtual void SetText(const std::string &text);
  void ContinueRouting() { m_bContinueRouting = true; }

  // Asks the target's route for the item's state. When nobody answers and
  // `disableIfNoHandler` is set, the item is enabled exactly when someone handles the command
  // itself. Answers whether an update handler answered.
  bool DoUpdate(CCmdTarget *target, bool disableIfNoHandler);
};

} // namespace host::ui
