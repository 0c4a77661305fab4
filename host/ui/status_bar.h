// Status bars: a row of text panes along the bottom of a frame. A separator pane (ID_SEPARATOR)
// stretches over the room the others leave and shows the frame's status texts; an indicator pane
// takes its text and width from the string of its id, and the idle pass asks the frame's command
// route whether it shows (a disabled indicator is blank) and what it reads.
#pragma once

#include "host/ui/control_bar.h"

#include <string>
#include <vector>

namespace host::ui {

inline constexpr UINT SB_SETTEXT = WM_USER + 1;
inline constexpr UINT SB_GETTEXT = WM_USER + 2;
inline constexpr UINT SB_GETTEXTLENGTH = WM_USER + 3;
// wParam the number of panes, lParam their right edges (int[]); -1 reaches the bar's end.
inline constexpr UINT SB_SETPARTS = WM_USER + 4;
inline constexpr UINT SB_GETPARTS = WM_USER + 6;

inline constexpr int STATUS_BAR_HEIGHT = ROW_HEIGHT + 4;

class CStatusBar : public CControlBar {
public:
  bool Create(CWnd *parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
              UINT id = AFX_IDW_STATUS_BAR);
  // One pane per id; false when an indicator's string is missing from the resource library.
  bool SetIndicators(const UINT *ids, int count);
  [[nodiscard]] int GetCount() const { return static_cast<int>(panes_.size()); }
  [[nodiscard]] UINT GetItemID(int index) const;
  [[nodiscard]] int CommandToIndex(UINT id) const;
  bool SetPaneText(int index, const std::string &text);
  [[nodiscard]] std::string GetPaneText(int index) const;

  [[nodiscard]] int CalcFixedHeight() const override { return STATUS_BAR_HEIGHT; }
  void OnUpdateCmdUI(CFrameWnd *target, bool disableIfNoHandler) override;
  [[nodiscard]] const MessageMap *GetMessageMap() const override;

private:
  struct Pane {
    UINT id = ID_SEPARATOR;
    int width = 0; // indicators only
    std::string text;
  };
  // Gives the panes their right edges for the bar's width.
  void layOut();
  LRESULT onSize(WPARAM wParam, LPARAM lParam);

  std::vector<Pane> panes_;
};

} // namespace host::ui
