/*
 * Cuts a window into a fixed grid and keeps at most one child window per pane. CreateStatic fixes
 * the grid and has to come before CreateView, which refuses a pane outside it. Each row and column
 * has a Track: callers give the ideal and minimum, and RecalcLayout works out the current size
 * through place and then moves the children. Panes are not stored but found by a child id computed
 * from row and column.
 */
#include "host/ui/splitter.h"

#include "host/ui/frame.h"

#include <algorithm>

namespace host::ui {

// Also the id stride from one row to the next, so a full grid uses ids 0 to 255 above the first.
inline constexpr int MAX_SPLITTER_PANES = 16;

bool CSplitterWnd::CreateStatic(CWnd *parent, int rows, int columns, DWORD style, UINT id) {
  createError_.clear();
  if (parent == nullptr || rows < 1 || rows > MAX_SPLITTER_PANES || columns < 1 ||
      columns > MAX_SPLITTER_PANES) {
    createError_ = "a splitter has 1 to 16 rows and columns under a parent";
    return false;
  }
  // The tracks are set before the window is made, so a WM_SIZE during creation finds a grid to lay
  // out.
  rows_.assign(static_cast<std::size_t>(rows), Track{});
  columns_.assign(static_cast<std::size_t>(columns), Track{});
  return CWnd::Create(WC_SPLITTER, "", style | WS_CHILD, host::ui::GetClientRect(parent->m_hWnd),
                      parent, id);
}

bool CSplitterWnd::CreateView(int row, int column, const CRuntimeClass *viewClass, SIZE size,
                              CCreateContext *context) {
  createError_.clear();
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) {
    createError_ = "no pane " + std::to_string(row) + ", " + std::to_string(column);
    return false;
  }
  if (GetPane(row, column) != nullptr) {
    createError_ = "pane " + std::to_string(row) + ", " + std::to_string(column) + " is taken";
    return false;
  }
  CView *view = viewClass ? viewClass->CreateObject() : nullptr;
  if (view == nullptr) {
    createError_ = "no view class";
    return false;
  }
  // The size counts for the whole row and column, and the latest view wins: heights 50 and then 80
  // in row 0 leave its ideal at 80.
  rows_[static_cast<std::size_t>(row)].ideal = size.cy;
  columns_[static_cast<std::size_t>(column)].ideal = size.cx;
  if (!view->Create(WS_CHILD | WS_VISIBLE, {0, 0, size.cx, size.cy}, this,
                    static_cast<UINT>(IdFromRowCol(row, column)), context)) {
    // The error is copied before the view that holds it is deleted.
    createError_ = view->GetCreateError();
    delete view;
    return false;
  }
  RecalcLayout();
  return true;
}

CWnd *CSplitterWnd::GetPane(int row, int column) const {
  // Without this check a bad column would name another pane: row 0, column 16 has the id of row 1,
  // column 0.
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount())
    return nullptr;
  return GetDlgItem(IdFromRowCol(row, column));
}

int CSplitterWnd::IdFromRowCol(int row, int column) const {
  return static_cast<int>(AFX_IDW_PANE_FIRST) + row * MAX_SPLITTER_PANES + column;
}

// Keeps the current size; the new ideal takes effect at the next RecalcLayout.
void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum) {
  if (row >= 0 && row < GetRowCount())
    rows_[static_cast<std::size_t>(row)] = {ideal, minimum, rows_[static_cast<std::size_t>(row)].current};
}

void CSplitterWnd::SetColumnInfo(int column, int ideal, int minimum) {
  if (column >= 0 && column < GetColumnCount())
    columns_[static_cast<std::size_t>(column)] = {ideal, minimum,
                                                  columns_[static_cast<std::size_t>(column)].current};
}

void CSplitterWnd::GetRowInfo(int row, int &current, int &minimum) const {
  const Track track = row >= 0 && row < GetRowCount() ? rows_[static_cast<std::size_t>(row)] : Track{};
  current = track.current;
  minimum = track.minimum;
}

void CSplitterWnd::GetColumnInfo(int column, int &current, int &minimum) const {
  const Track track =
      column >= 0 && column < GetColumnCount() ? columns_[static_cast<std::size_t>(column)] : Track{};
  current = track.current;
  minimum = track.minimum;
}

// The last track ignores its ideal and minimum and takes the rest. With room 300 and ideals 100
// and 50 before it, the sizes are 100, 50 and 300 - 106 - 56 = 138. With room 80 the first is cut
// to 80, `left` drops to -6, and the others get 0.
void CSplitterWnd::place(std::vector<Track> &tracks, int room) {
  int left = room;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    Track &track = tracks[i];
    const bool last = i + 1 == tracks.size();
    track.current = last ? std::max(left, 0)
                         : std::clamp(std::max(track.ideal, track.minimum), 0, std::max(left, 0));
    left -= track.current + SPLITTER_GAP;
  }
}

void CSplitterWnd::RecalcLayout() {
  const RECT client = host::ui::GetClientRect(m_hWnd);
  place(rows_, client.height());
  place(columns_, client.width());
  int top = 0;
  for (int row = 0; row < GetRowCount(); ++row) {
    const int height = rows_[static_cast<std::size_t>(row)].current;
    int left = 0;
    for (int column = 0; column < GetColumnCount(); ++column) {
      const int width = columns_[static_cast<std::size_t>(column)].current;
      // An empty pane has nothing to move but still takes up its room.
      if (HWND pane = host::ui::GetDlgItem(m_hWnd, IdFromRowCol(row, column)))
        host::ui::MoveWindow(pane, left, top, width, height);
      left += width + SPLITTER_GAP;
    }
    top += height + SPLITTER_GAP;
  }
}

void CSplitterWnd::SetActivePane(int row, int column) {
  CWnd *pane = GetPane(row, column);
  if (pane == nullptr)
    return;
  CFrameWnd *frame = host::ui::GetParentFrame(m_hWnd);
  // A pane that is no view, such as a nested splitter, or a view outside a frame gets the focus
  // itself.
  if (auto *view = dynamic_cast<CView *>(pane); view != nullptr && frame != nullptr)
    frame->SetActiveView(view);
  else
    pane->SetFocus();
}

bool CSplitterWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam))
    return true;
  const HWND parent = host::ui::GetParent(m_hWnd);
  if (parent == 0)
    return false;
  // The parent's answer is dropped: once passed on, the command counts as handled here.
  host::ui::SendMessage(parent, WM_COMMAND, wParam, lParam);
  return true;
}

LRESULT CSplitterWnd::onSize(WPARAM, LPARAM) {
  RecalcLayout();
  return 0;
}

const MessageMap *CSplitterWnd::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(CWnd::GetMessageMap()).on(WM_SIZE, &CSplitterWnd::onSize);
  return &map;
}

} // namespace host::ui
