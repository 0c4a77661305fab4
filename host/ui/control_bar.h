// Control bars: the toolbar and the status bar a frame lays out along its edges. Each keeps its
// bar styles (which edge, tooltips, fly-by status texts) apart from its window style, and brings
// its items' states up to date when the idle pass reaches it (WM_IDLEUPDATECMDUI), asking the
// frame's command route.
#pragma once

#include "host/ui/cwnd.h"

namespace host::ui {

class CFrameWnd;

// Bar styles, given with the window style to Create and kept by the bar.
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0040;
inline constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
inline constexpr DWORD CBRS_BORDER_TOP = 0x0200;
inline constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
inline constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
inline constexpr DWORD CBRS_ALL = 0xFFFF;

// The frame's own ids: its bars, its first pane, the status text it shows when idle.
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;
inline constexpr UINT ID_SEPARATOR = 0;

class CControlBar : public CWnd {
public:
  [[nodiscard]] DWORD GetBarStyle() const { return barStyle_; }
  virtual void SetBarStyle(DWORD style) { barStyle_ = style & CBRS_ALL; }
  // The bar's height along its edge.
  [[nodiscard]] virtual int CalcFixedHeight() const = 0;
  // Asks the target's route for the state of every item; with `disableIfNoHandler` an item
  // whose command nobody handles is disabled.
  virtual void OnUpdateCmdUI(CFrameWnd *target, bool disableIfNoHandler) = 0;
  // The frame the bar belongs to.
  [[nodiscard]] CFrameWnd *GetParentFrame() const;

  [[nodiscard]] const MessageMap *GetMessageMap() const override;

protected:
  // Makes the bar's window: the bar styles in `style` are kept, the rest is the window's.
  bool CreateBar(const char *className, CWnd *parent, DWORD style, UINT id, int height);

private:
  LRESULT onIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

  DWORD barStyle_ = 0;
};

} // namespace host::ui
