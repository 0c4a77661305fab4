/*
 * Splits the styles given to a new control bar between the bar and its window, and turns the idle
 * message into a state update aimed at the parent frame.
 */
#include "host/ui/control_bar.h"

#include "host/ui/frame.h"

namespace host::ui {

CFrameWnd *CControlBar::GetParentFrame() const { return host::ui::GetParentFrame(m_hWnd); }

bool CControlBar::CreateBar(const char *className, CWnd *parent, DWORD style, UINT id,
                            int height) {
  if (parent == nullptr)
    return false;
  // CBRS_ALL covers the low 16 bits: CBRS_TOP (0x2800) stays here, while WS_ styles in the high
  // word reach the window.
  barStyle_ = style & CBRS_ALL;
  const int width = host::ui::GetClientRect(parent->m_hWnd).width();
  return CWnd::Create(className, "", (style & ~CBRS_ALL) | WS_CHILD, RECT{0, 0, width, height},
                      parent, id);
}

LRESULT CControlBar::onIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  // A hidden bar shows nothing to bring up to date.
  if (CFrameWnd *frame = GetParentFrame(); frame != nullptr && (GetStyle() & WS_VISIBLE))
    OnUpdateCmdUI(frame, wParam != 0);
  return 0;
}

const MessageMap *CControlBar::GetMessageMap() const {
  static const MessageMap map = MessageMap(CWnd::GetMessageMap())
                                    .on(WM_IDLEUPDATECMDUI, &CControlBar::onIdleUpdateCmdUI);
  return &map;
}

} // namespace host::ui
