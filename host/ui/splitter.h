// Static splitters: a window cut into a fixed grid of panes (up to 16 by 16), each pane a child
// with the id AFX_IDW_PANE_FIRST + 16 * row + column that holds a view or another splitter.
// Rows and columns take their ideal sizes (never below their minimum) in order, the last one
// what is left; panes are SPLITTER_GAP pixels apart. Commands the splitter does not handle go
// on to its parent, so they reach the frame.
#pragma once

#include "host/ui/control_bar.h"
#include "host/ui/view.h"

#include <string>
#include <vector>

namespace host::ui {

inline constexpr int SPLITTER_GAP = 6;

class CSplitterWnd : public CWnd {
public:
  // False for counts outside 1 to 16 or when the window cannot be made.
  bool CreateStatic(CWnd *parent, int rows, int columns, DWORD style = WS_CHILD | WS_VISIBLE,
                    UINT id = AFX_IDW_PANE_FIRST);
  // Makes a view of the class in the pane; `size` gives the pane's row its ideal height and its
  // column its ideal width. False with GetCreateError when the view cannot be made.
  bool CreateView(int row, int column, const CRuntimeClass *viewClass, SIZE size,
                  CCreateContext *context);
  [[nodiscard]] CWnd *GetPane(int row, int column) const;
  [[nodiscard]] int IdFromRowCol(int row, int column) const;
  [[nodiscard]] int GetRowCount() const { return static_cast<int>(rows_.size()); }
  [[nodiscard]] int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  void SetRowInfo(int row, int ideal, int minimum);
  void SetColumnInfo(int column, int ideal, int minimum);
  // The size the row (column) has now and its minimum.
  void GetRowInfo(int row, int &current, int &minimum) const;
  void GetColumnInfo(int column, int &current, int &minimum) const;
  // Places the panes for the splitter's size.
  virtual void RecalcLayout();
  // Makes the pane's view the frame's active view (its window gets the focus otherwise).
  void SetActivePane(int row, int column);
  [[nodiscard]] const std::string &GetCreateError() const { return createError_; }

  bool OnCommand(WPARAM wParam, LPARAM lParam) override;
  [[nodiscard]] const MessageMap *GetMessageMap() const override;

private:
  struct Track {
    int ideal = 0;
    int minimum = 0;
    int current = 0;
  };
  static void place(std::vector<Track> &tracks, int room);
  LRESULT onSize(WPARAM, LPARAM);

  std::vector<Track> rows_;
  std::vector<Track> columns_;
  std::string createError_;
};

} // namespace host::ui
