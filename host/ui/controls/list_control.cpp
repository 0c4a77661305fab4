// The list control in report view, with its header.
#include "host/ui/control_classes.h"
#include "host/ui/list_control.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace host::ui {
namespace {

// Column order is display order: positions and hit tests add up the widths from the left, so an
// index here is also the sub-item number.
struct Column {
  std::string text;
  int width = 0;
  int format = LVCFMT_LEFT;
};

// Selection and focus are bits in `state`, not indexes kept elsewhere, so they travel with the row
// when others are inserted, deleted or sorted around it.
struct Row {
  std::vector<std::optional<std::string>> cells; // nothing: the parent gives the text
  UINT state = 0;
  LPARAM data = 0;
  int image = 0;
};

// The vertical scroll position is `top`, counted in rows. The horizontal one is counted in pixels
// and kept only in the window's scroll bar, read with GetScrollPos.
struct ListData : ClassData {
  std::vector<Column> columns;
  std::vector<Row> rows;
  HWND header = 0;
  int top = 0;
  // Indexed by the LVSIL_ number. Only the small list affects layout, by reserving room for an
  // icon in column 0.
  HIMAGELIST images[3] = {0, 0, 0};
  DWORD extended = 0;
  // What the last paint of an owner-drawn list produced; PaintRecords hands out a copy.
  std::vector<PaintRecord> painted;
};

// Null once the window is gone. A notice lets the parent run code that may destroy the list or
// change its rows, so functions that go on using the data after a notice fetch it again here.
ListData *listDataOf(HWND list) { return IsWindow(list) ? &ClassDataOf<ListData>(list) : nullptr; }

bool validRow(const ListData &data, int index) {
  return index >= 0 && index < static_cast<int>(data.rows.size());
}

int headerHeight(HWND list) {
  return (GetWindowStyle(list) & LVS_NOCOLUMNHEADER) ? 0 : LIST_HEADER_HEIGHT;
}

int totalWidth(const ListData &data) {
  int width = 0;
  for (const Column &column : data.columns)
    width += column.width;
  return width;
}

// `column` may be at most the number of columns. Widths 50, 0 and 70 put the columns at 0, 50 and
// 50.
int columnLeft(const ListData &data, int column) {
  int left = 0;
  for (int i = 0; i < column; ++i)
    left += data.columns[static_cast<std::size_t>(i)].width;
  return left;
}

// Counts whole rows only, so a row cut off at the bottom is left out. A client area shorter than
// the header gives 0 rather than a negative count.
int rowsPerPage(HWND list) {
  return std::max(0, static_cast<int>((GetClientRect(list).height() - headerHeight(list)) / ROW_HEIGHT));
}

// The farthest position puts the right edge of the last column at the right edge of the client
// area: columns of 500 in a client of 300 allow 0 to 200. Columns that all fit force 0.
void setScroll(HWND list, ListData &data, int position) {
  const int most = std::max(0, totalWidth(data) - static_cast<int>(GetClientRect(list).width()));
  SetScrollPos(list, SB_HORZ, std::clamp(position, 0, most));
}

std::string cellText(HWND list, int index, int column) {
  ListData *data = listDataOf(list);
  if (data == nullptr || !validRow(*data, index))
    return {};
  Row &row = data->rows[static_cast<std::size_t>(index)];
  if (column < 0 || column >= static_cast<int>(row.cells.size()))
    return {};
  // An empty string is a stored text and is returned as such; only a cell without a value goes on
  // to the parent.
  if (row.cells[static_cast<std::size_t>(column)])
    return *row.cells[static_cast<std::size_t>(column)];
  // The parent keeps this text; it is asked each time.
  char buffer[1024] = {};
  NMLVDISPINFO info;
  info.item.mask = LVIF_TEXT;
  info.item.iItem = index;
  info.item.iSubItem = column;
  info.item.lParam = row.data;
  // The parent may write into this buffer or point pszText at a text of its own, so the result is
  // read through pszText afterwards. The buffer starts zeroed, and a parent that does nothing
  // yields an empty text.
  info.item.pszText = buffer;
  info.item.cchTextMax = sizeof buffer;
  SendNotify(list, LVN_GETDISPINFO, info.hdr);
  if (info.item.pszText == nullptr || info.item.pszText == LPSTR_TEXTCALLBACK)
    return {};
  return info.item.pszText;
}

// Changes a row's state with the parent's leave; false when it refused.
bool changeState(HWND list, int index, UINT state, UINT mask) {
  ListData *data = listDataOf(list);
  if (data == nullptr || !validRow(*data, index))
    return false;
  Row &row = data->rows[static_cast<std::size_t>(index)];
  // Bits outside `mask` are kept. A focused row given LVIS_SELECTED with the mask LVIS_SELECTED
  // ends up with both bits.
  const UINT next = (row.state & ~mask) | (state & mask);
  // Nothing would change, so the parent gets no notice and the call counts as done.
  if (next == row.state)
    return true;
  NMLISTVIEW change;
  change.iItem = index;
  change.uOldState = row.state;
  change.uNewState = next;
  change.uChanged = LVIF_STATE;
  change.lParam = row.data;
  if (SendNotify(list, LVN_ITEMCHANGING, change.hdr) != 0)
    return false;
  // The parent may have deleted rows or the list itself while handling the notice, so both the
  // data and the index are checked again before the write.
  if (!(data = listDataOf(list)) || !validRow(*data, index))
    return false;
  data->rows[static_cast<std::size_t>(index)].state = next;
  SendNotify(list, LVN_ITEMCHANGED, change.hdr);
  return true;
}

// Index -1 means every row. The result for a single row tells only whether that row took the
// state; a parent's refusal to let another row lose its bit is not reported.
bool setState(HWND list, int index, UINT state, UINT mask) {
  ListData *data = listDataOf(list);
  if (data == nullptr)
    return false;
  if (index == -1) {
    bool all = true;
    // The call stands before `&& all` so that a refusal on one row does not stop the rest from
    // being changed.
    for (int i = 0; i < static_cast<int>(data->rows.size()); ++i)
      all = setState(list, i, state, mask) && all;
    return all;
  }
  // One selection and one focus at most in a single-selection list, and one focus always.
  const bool single = (GetWindowStyle(list) & LVS_SINGLESEL) != 0;
  // Only bits being switched on are exclusive. Setting selection and focus together in a
  // multiple-selection list takes just the focus from the other rows; a single-selection list
  // takes both.
  UINT exclusive = (mask & state & LVIS_FOCUSED) | (single ? (mask & state & LVIS_SELECTED) : 0);
  // The other rows give up their bits before the target gets them, so the parent sees the losses
  // first. The data is fetched anew on each round because those notices run the parent's code.
  if (exclusive != 0)
    for (int i = 0; data && i < static_cast<int>(data->rows.size()); ++i, data = listDataOf(list))
      if (i != index && (data->rows[static_cast<std::size_t>(i)].state & exclusive))
        changeState(list, i, 0, exclusive);
  return changeState(list, index, state, mask);
}

// Gives client coordinates without clipping. With `top` at 3, row 5 starts two row heights below
// the header and row 2 lies one row height above that start.
std::optional<RECT> rowRect(HWND list, ListData &data, int index) {
  if (!validRow(data, index))
    return std::nullopt;
  const int scroll = GetScrollPos(list, SB_HORZ);
  const LONG top = headerHeight(list) + (index - data.top) * ROW_HEIGHT;
  return RECT{-scroll, top, totalWidth(data) - scroll, top + ROW_HEIGHT};
}

std::optional<RECT> subItemRect(HWND list, ListData &data, int index, int column, int code) {
  std::optional<RECT> row = rowRect(list, data, index);
  if (!row || column < 0 || column >= static_cast<int>(data.columns.size()))
    return std::nullopt;
  RECT rect = *row;
  rect.left = row->left + columnLeft(data, column);
  rect.right = rect.left + data.columns[static_cast<std::size_t>(column)].width;
  // Without a small image list the icon part of column 0 has no width and the label covers the
  // whole cell. Other columns ignore the part asked for.
  const int icon = data.images[LVSIL_SMALL] ? 16 : 0;
  if (column == 0 && code == LVIR_ICON)
    rect.right = rect.left + icon;
  else if (column == 0 && code == LVIR_LABEL)
    rect.left += icon;
  return rect;
}

void hitTest(HWND list, ListData &data, LVHITTESTINFO &info) {
  info.iItem = -1;
  info.iSubItem = 0;
  const RECT client = GetClientRect(list);
  info.flags = 0;
  // The header counts as above the list. Directions combine, so a point can be both above and to
  // the left; any of them ends the test with no item.
  if (info.pt.y < headerHeight(list))
    info.flags |= LVHT_ABOVE;
  if (info.pt.y >= client.bottom)
    info.flags |= LVHT_BELOW;
  if (info.pt.x < 0)
    info.flags |= LVHT_TOLEFT;
  if (info.pt.x >= client.right)
    info.flags |= LVHT_TORIGHT;
  if (info.flags != 0)
    return;
  // The division drops the offset within a row: with `top` at 4, a point 2 row heights and 3
  // pixels below the header lies in row 6.
  const int index = data.top + (info.pt.y - headerHeight(list)) / ROW_HEIGHT;
  // From here on x counts from the left edge of column 0, even when that is scrolled out of view.
  const int x = info.pt.x + GetScrollPos(list, SB_HORZ);
  if (!validRow(data, index) || x >= totalWidth(data)) {
    info.flags = LVHT_NOWHERE;
    return;
  }
  info.iItem = index;
  // The last column starting at or before x wins. With widths 50, 0 and 70, x = 60 gives column 2,
  // so the empty column is passed over.
  for (int column = 0; column < static_cast<int>(data.columns.size()); ++column)
    if (x >= columnLeft(data, column))
      info.iSubItem = column;
  const bool onIcon = data.images[LVSIL_SMALL] && x < 16;
  info.flags = onIcon ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
}

// The rows of [first, last] that the list shows, drawn by its parent on recording contexts.
std::vector<PaintRecord> drawRows(HWND list, int first, int last) {
  ListData *data = listDataOf(list);
  std::vector<PaintRecord> painted;
  if (data == nullptr || !(GetWindowStyle(list) & LVS_OWNERDRAWFIXED))
    return painted;
  // Trims the request to the visible page: with `top` at 5, 10 rows per page and 100 rows, 0 to 99
  // becomes 5 to 14. An empty list makes `last` -1 and the loop does not run.
  first = std::max(first, data->top);
  last = std::min({last, data->top + rowsPerPage(list) - 1,
                   static_cast<int>(data->rows.size()) - 1});
  for (int index = first; index <= last && (data = listDataOf(list)); ++index) {
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_LISTVIEW;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(list));
    item.itemID = static_cast<UINT>(index);
    item.itemAction = ODA_DRAWENTIRE;
    const UINT state = data->rows[static_cast<std::size_t>(index)].state;
    // The focused row is drawn as focused only while the list itself has the keyboard focus.
    item.itemState = ((state & LVIS_SELECTED) ? ODS_SELECTED : 0) |
                     ((state & LVIS_FOCUSED) && GetFocus() == list ? ODS_FOCUS : 0);
    item.hwndItem = list;
    item.hDC = CreateRecordingDC();
    item.rcItem = *rowRect(list, *data, index);
    item.itemData = static_cast<std::uintptr_t>(data->rows[static_cast<std::size_t>(index)].data);
    if (HWND parent = GetParent(list))
      SendMessage(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    // The recording has to be read before the context is deleted.
    painted.push_back({item.itemID, item.itemState, item.rcItem, DrawnOn(item.hDC)});
    DeleteDC(item.hDC);
  }
  return painted;
}

void paint(HWND list, int first, int last) {
  std::vector<PaintRecord> painted = drawRows(list, first, last);
  // Drawing ran the parent's code, so the data is fetched again. The new records replace the old
  // ones entirely, even when only a few rows were redrawn.
  if (ListData *data = listDataOf(list); data && (GetWindowStyle(list) & LVS_OWNERDRAWFIXED))
    data->painted = std::move(painted);
}

int insertItem(HWND list, ListData &data, const LVITEM &item) {
  if (item.iItem < 0)
    return -1;
  Row row;
  // There is a cell even when the list has no columns yet, so the item text has a place to wait
  // for the first column.
  row.cells.resize(std::max<std::size_t>(data.columns.size(), 1));
  if (item.mask & LVIF_TEXT)
    row.cells[0] = item.pszText == LPSTR_TEXTCALLBACK
                       ? std::nullopt
                       : std::optional<std::string>(item.pszText ? item.pszText : "");
  else
    row.cells[0] = "";
  if (item.mask & LVIF_PARAM)
    row.data = item.lParam;
  if (item.mask & LVIF_IMAGE)
    row.image = item.iImage;
  // A position past the end appends: 9 in a list of 3 rows becomes 3.
  const int at = std::min(item.iItem, static_cast<int>(data.rows.size()));
  // The resize left these cells without a value, which would mean that the parent gives the text;
  // they have to be empty strings instead.
  for (std::size_t i = 1; i < row.cells.size(); ++i)
    row.cells[i] = "";
  data.rows.insert(data.rows.begin() + at, std::move(row));
  // State goes through setState once the row is in place, so the notices carry a valid index and
  // the exclusive bits leave the other rows.
  if (item.mask & LVIF_STATE)
    setState(list, at, item.state, item.stateMask);
  return at;
}

bool setItem(HWND list, ListData &data, const LVITEM &item) {
  // Sub-item 0 is accepted even without columns, matching the one cell that each row has then.
  if (!validRow(data, item.iItem) || item.iSubItem < 0 ||
      item.iSubItem >= std::max(static_cast<int>(data.columns.size()), 1))
    return false;
  Row &row = data.rows[static_cast<std::size_t>(item.iItem)];
  // The padding is an explicit empty string, because a cell without a value would be asked from
  // the parent.
  if (row.cells.size() <= static_cast<std::size_t>(item.iSubItem))
    row.cells.resize(static_cast<std::size_t>(item.iSubItem) + 1, std::string());
  if (item.mask & LVIF_TEXT)
    row.cells[static_cast<std::size_t>(item.iSubItem)] =
        item.pszText == LPSTR_TEXTCALLBACK
            ? std::nullopt
            : std::optional<std::string>(item.pszText ? item.pszText : "");
  if (item.mask & LVIF_PARAM)
    row.data = item.lParam;
  if (item.mask & LVIF_IMAGE)
    row.image = item.iImage;
  // Text, data and image are already stored here. If the parent refuses the state, the call fails
  // but those changes remain.
  if (item.mask & LVIF_STATE)
    return setState(list, item.iItem, item.state, item.stateMask);
  return true;
}

bool deleteItem(HWND list, int index) {
  ListData *data = listDataOf(list);
  if (data == nullptr || !validRow(*data, index))
    return false;
  NMLISTVIEW gone;
  gone.iItem = index;
  gone.lParam = data->rows[static_cast<std::size_t>(index)].data;
  // Sent while the row still exists, so the parent can read it and release what its item data
  // refers to.
  SendNotify(list, LVN_DELETEITEM, gone.hdr);
  if (!(data = listDataOf(list)) || !validRow(*data, index))
    return false;
  data->rows.erase(data->rows.begin() + index);
  // Keeps `top` on an existing row: deleting the last of 5 rows with `top` at 4 moves it to 3. An
  // empty list gets 0.
  data->top = std::clamp(data->top, 0, std::max(0, static_cast<int>(data->rows.size()) - 1));
  return true;
}

// Only a left click moves the focus and selection; a double or right click just reports the item
// under the point.
void activate(HWND list, POINT point, UINT code) {
  ListData *data = listDataOf(list);
  if (data == nullptr)
    return;
  LVHITTESTINFO info;
  info.pt = point;
  hitTest(list, *data, info);
  if (code == NM_CLICK) {
    SetFocus(list);
    if (info.iItem >= 0)
      setState(list, info.iItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    else
      setState(list, -1, 0, LVIS_SELECTED);
  }
  NMITEMACTIVATE activation;
  activation.iItem = info.iItem;
  activation.iSubItem = info.iSubItem;
  activation.ptAction = point;
  SendNotify(list, code, activation.hdr);
}

void keyDown(HWND list, WPARAM key) {
  ListData *data = listDataOf(list);
  if (data == nullptr || data->rows.empty())
    return;
  // With no focused row this stays -1, from which both Down and Up lead to row 0.
  int focused = -1;
  for (int i = 0; i < static_cast<int>(data->rows.size()); ++i)
    if (data->rows[static_cast<std::size_t>(i)].state & LVIS_FOCUSED)
      focused = i;
  int target = focused;
  if (key == VK_DOWN)
    target = std::min(focused + 1, static_cast<int>(data->rows.size()) - 1);
  else if (key == VK_UP)
    target = std::max(focused - 1, 0);
  else if (key == VK_HOME)
    target = 0;
  else if (key == VK_END)
    target = static_cast<int>(data->rows.size()) - 1;
  // Covers other keys as well as Up on the first row and Down on the last; the selection is then
  // left alone.
  if (target == focused || target < 0)
    return;
  // Setting the target would clear only the focus elsewhere in a multiple-selection list, so the
  // old selection is dropped explicitly. `data` is not used past this point, as the notices may
  // have made it stale.
  setState(list, -1, 0, LVIS_SELECTED);
  setState(list, target, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SendMessage(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(target), 0);
}

// The widest text plus 12 pixels to spare: cells of 40 and 65 under a heading of 80 give 92 with
// the header and 77 without. Cells whose text the parent keeps cost one request per row.
int autoWidth(HWND list, ListData &data, int column, bool withHeader) {
  int width = withHeader ? TextWidth(data.columns[static_cast<std::size_t>(column)].text) : 0;
  for (int i = 0; i < static_cast<int>(data.rows.size()); ++i)
    width = std::max(width, TextWidth(cellText(list, i, column)));
  return width + 12;
}

} // namespace

// Draws afresh and returns the result without storing it, so PaintRecords still shows the last
// real paint.
std::vector<PaintRecord> DrawVisibleRows(HWND list) {
  const auto rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT));
  return drawRows(list, 0, rows - 1);
}

std::vector<PaintRecord> PaintRecords(HWND list) {
  std::vector<PaintRecord> records;
  // The copy is made on the window's own thread, where the list changes its data. The lambda
  // writes to a local by reference, so it must have finished by the time this call returns.
  RunOnWindowThread(list, [&] {
    if (ListData *data = listDataOf(list))
      records = data->painted;
  });
  return records;
}

// The header keeps no columns of its own; it reads those of its parent list, and its positions
// follow the list's horizontal scrolling.
LRESULT HeaderProc(HWND header, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND list = GetParent(header);
  switch (message) {
  case HDM_GETITEMCOUNT:
    return static_cast<LRESULT>(listDataOf(list) ? listDataOf(list)->columns.size() : 0);
  case HDM_GETITEMRECT: {
    ListData *data = listDataOf(list);
    auto *rect = reinterpret_cast<RECT *>(lParam);
    const int column = static_cast<int>(wParam);
    if (data == nullptr || rect == nullptr || column < 0 ||
        column >= static_cast<int>(data->columns.size()))
      return 0;
    const int left = columnLeft(*data, column) - GetScrollPos(list, SB_HORZ);
    *rect = {left, 0, left + data->columns[static_cast<std::size_t>(column)].width,
             LIST_HEADER_HEIGHT};
    return 1;
  }
  case WM_LBUTTONDOWN: {
    // A disabled header, or a list without sort headers, takes no clicks.
    ListData *data = listDataOf(list);
    if (data == nullptr || !IsWindowEnabled(header) || (GetWindowStyle(list) & LVS_NOSORTHEADER))
      return 0;
    const int x = PointOf(lParam).x + GetScrollPos(list, SB_HORZ);
    // Going from the right, the first column starting at or before x is the one clicked. The total
    // width shuts out the blank part of the header behind the last column.
    for (int column = static_cast<int>(data->columns.size()) - 1; column >= 0; --column) {
      if (x >= columnLeft(*data, column) && x < totalWidth(*data)) {
        NMLISTVIEW click;
        click.iSubItem = column;
        // The notice goes out in the list's name, so the list's parent receives it rather than the
        // list.
        SendNotify(list, LVN_COLUMNCLICK, click.hdr);
        break;
      }
    }
    return 0;
  }
  default:
    return DefWindowProc(header, message, wParam, lParam);
  }
}

LRESULT ListViewProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  ListData &data = ClassDataOf<ListData>(list);
  // Many messages carry a row or column in wParam, and -1 survives the cast. LVM_GETITEM,
  // LVM_SETITEM and LVM_INSERTITEM take the row from the LVITEM instead.
  const int index = static_cast<int>(wParam);
  switch (message) {
  case WM_CREATE: {
    const RECT client = GetClientRect(list);
    // The header window is created even for a list without one, only hidden, so resizing and
    // LVM_GETHEADER need no special case.
    DWORD style = WS_CHILD | ((GetWindowStyle(list) & LVS_NOCOLUMNHEADER) ? 0 : WS_VISIBLE);
    data.header = CreateWindowEx(0, WC_HEADER, "", style, 0, 0, client.width(),
                                 LIST_HEADER_HEIGHT, list, 0);
    return 0;
  }
  case WM_SIZE:
    MoveWindow(data.header, 0, 0, GetClientRect(list).width(), LIST_HEADER_HEIGHT, false);
    return 0;
  case LVM_INSERTCOLUMN: {
    const auto *column = reinterpret_cast<const LVCOLUMN *>(lParam);
    if (column == nullptr || index < 0)
      return -1;
    const int at = std::min(index, static_cast<int>(data.columns.size()));
    Column made;
    if ((column->mask & LVCF_TEXT) && column->pszText)
      made.text = column->pszText;
    if (column->mask & LVCF_WIDTH)
      made.width = std::max(column->cx, 0);
    if (column->mask & LVCF_FMT)
      made.format = column->fmt;
    data.columns.insert(data.columns.begin() + at, made);
    // The first column takes over the cell that rows already have; only later columns add one.
    // This keeps a row at one cell per column, and never below one.
    for (Row &row : data.rows)
      if (data.columns.size() > 1)
        row.cells.insert(row.cells.begin() + std::min<std::ptrdiff_t>(at, static_cast<std::ptrdiff_t>(row.cells.size())), std::string());
    return at;
  }
  case LVM_DELETECOLUMN: {
    if (index < 0 || index >= static_cast<int>(data.columns.size()))
      return 0;
    data.columns.erase(data.columns.begin() + index);
    // The mirror of inserting: the last cell stays when the last column goes.
    for (Row &row : data.rows)
      if (row.cells.size() > 1 && index < static_cast<int>(row.cells.size()))
        row.cells.erase(row.cells.begin() + index);
    // Less width may leave the scroll position too far right; setting it again clamps it. In a
    // client of 300, shrinking from 500 to 350 brings 200 back to 50.
    setScroll(list, data, GetScrollPos(list, SB_HORZ));
    return 1;
  }
  case LVM_GETCOLUMN:
  case LVM_SETCOLUMN: {
    auto *column = reinterpret_cast<LVCOLUMN *>(lParam);
    if (column == nullptr || index < 0 || index >= static_cast<int>(data.columns.size()))
      return 0;
    Column &kept = data.columns[static_cast<std::size_t>(index)];
    if (message == LVM_GETCOLUMN) {
      if (column->mask & LVCF_TEXT)
        CopyText(kept.text, column->pszText, column->cchTextMax);
      // Width and format are filled in whatever the mask says; only the text depends on it.
      column->cx = kept.width;
      column->fmt = kept.format;
      column->iSubItem = index;
      return 1;
    }
    if ((column->mask & LVCF_TEXT) && column->pszText)
      kept.text = column->pszText;
    if (column->mask & LVCF_WIDTH)
      kept.width = std::max(column->cx, 0);
    if (column->mask & LVCF_FMT)
      kept.format = column->fmt;
    return 1;
  }
  case LVM_GETCOLUMNWIDTH:
    return index >= 0 && index < static_cast<int>(data.columns.size())
               ? data.columns[static_cast<std::size_t>(index)].width
               : 0;
  case LVM_SETCOLUMNWIDTH: {
    if (index < 0 || index >= static_cast<int>(data.columns.size()))
      return 0;
    int width = static_cast<int>(lParam);
    if (width == LVSCW_AUTOSIZE_USEHEADER && index + 1 == static_cast<int>(data.columns.size())) {
      // The last column fills what is left of the client area, as on Windows.
      width = std::max(autoWidth(list, data, index, true),
                       static_cast<int>(GetClientRect(list).width()) - columnLeft(data, index));
    } else if (width < 0) {
      // Negative widths ask for automatic sizing; the heading counts only with
      // LVSCW_AUTOSIZE_USEHEADER.
      width = autoWidth(list, data, index, width == LVSCW_AUTOSIZE_USEHEADER);
    }
    data.columns[static_cast<std::size_t>(index)].width = width;
    setScroll(list, data, GetScrollPos(list, SB_HORZ));
    return 1;
  }
  case LVM_GETHEADER:
    return static_cast<LRESULT>(data.header);
  case LVM_INSERTITEM:
    return lParam ? insertItem(list, data, *reinterpret_cast<const LVITEM *>(lParam)) : -1;
  case LVM_SETITEM:
    return lParam && setItem(list, data, *reinterpret_cast<const LVITEM *>(lParam));
  case LVM_GETITEM: {
    auto *item = reinterpret_cast<LVITEM *>(lParam);
    if (item == nullptr || !validRow(data, item->iItem))
      return 0;
    const Row &row = data.rows[static_cast<std::size_t>(item->iItem)];
    if (item->mask & LVIF_PARAM)
      item->lParam = row.data;
    if (item->mask & LVIF_IMAGE)
      item->iImage = row.image;
    if (item->mask & LVIF_STATE)
      item->state = row.state & item->stateMask;
    if (item->mask & LVIF_TEXT)
      CopyText(cellText(list, item->iItem, item->iSubItem), item->pszText, item->cchTextMax);
    return 1;
  }
  case LVM_GETITEMTEXT: {
    auto *item = reinterpret_cast<LVITEM *>(lParam);
    if (item == nullptr || !validRow(data, index))
      return 0;
    const std::string text = cellText(list, index, item->iSubItem);
    CopyText(text, item->pszText, item->cchTextMax);
    // The length that fits in front of the terminator: a text of 20 in a buffer of 10 reports 9,
    // and a buffer of 0 reports 0.
    return static_cast<LRESULT>(std::min(text.size(), static_cast<std::size_t>(std::max(item->cchTextMax - 1, 0))));
  }
  case LVM_SETITEMTEXT: {
    auto *item = reinterpret_cast<LVITEM *>(lParam);
    if (item == nullptr)
      return 0;
    // Works on a copy, since the row comes in wParam and the caller's mask and index should stay
    // untouched.
    LVITEM text = *item;
    text.mask = LVIF_TEXT;
    text.iItem = index;
    return setItem(list, data, text);
  }
  case LVM_SETITEMSTATE: {
    const auto *item = reinterpret_cast<const LVITEM *>(lParam);
    return item && setState(list, index, item->state, item->stateMask);
  }
  case LVM_GETITEMSTATE:
    return validRow(data, index) ? data.rows[static_cast<std::size_t>(index)].state &
                                       static_cast<UINT>(lParam)
                                 : 0;
  case LVM_GETITEMCOUNT:
    return static_cast<LRESULT>(data.rows.size());
  case LVM_GETSELECTEDCOUNT:
    return std::count_if(data.rows.begin(), data.rows.end(),
                         [](const Row &row) { return (row.state & LVIS_SELECTED) != 0; });
  case LVM_GETNEXTITEM: {
    // Other flags in lParam are dropped. With neither of these two set, the next row matches
    // whatever its state.
    const UINT wanted = static_cast<UINT>(lParam) & (LVNI_SELECTED | LVNI_FOCUSED);
    // The starting row itself is skipped, so -1 begins at row 0 and passing each result back in
    // walks through all matches.
    for (int i = index + 1; i < static_cast<int>(data.rows.size()); ++i)
      if ((data.rows[static_cast<std::size_t>(i)].state & wanted) == wanted)
        return i;
    return -1;
  }
  case LVM_DELETEITEM:
    return deleteItem(list, index);
  case LVM_DELETEALLITEMS: {
    NMLISTVIEW all;
    // A parent that answers nonzero wants no notice per item.
    const bool quiet = SendNotify(list, LVN_DELETEALLITEMS, all.hdr) != 0;
    ListData *kept = listDataOf(list);
    // Rows go from the end, so the indexes in the notices stay right for the rows that remain. The
    // data is fetched again each time in case the parent destroyed the list.
    while (kept && !kept->rows.empty()) {
      if (quiet)
        kept->rows.clear();
      else
        deleteItem(list, static_cast<int>(kept->rows.size()) - 1);
      kept = listDataOf(list);
    }
    if (kept)
      kept->top = 0;
    return 1;
  }
  case LVM_GETITEMRECT: {
    auto *rect = reinterpret_cast<RECT *>(lParam);
    if (rect == nullptr)
      return 0;
    // The caller puts the wanted part in `left`, which the answer then overwrites. On failure the
    // rectangle is left as it came.
    std::optional<RECT> found = rect->left == LVIR_BOUNDS
                                    ? rowRect(list, data, index)
                                    : subItemRect(list, data, index, 0, rect->left);
    if (!found)
      return 0;
    *rect = *found;
    return 1;
  }
  case LVM_GETSUBITEMRECT: {
    auto *rect = reinterpret_cast<RECT *>(lParam);
    if (rect == nullptr)
      return 0;
    // Here `top` brings the column and `left` the part, both read before the answer replaces them.
    std::optional<RECT> found = subItemRect(list, data, index, rect->top, rect->left);
    if (!found)
      return 0;
    *rect = *found;
    return 1;
  }
  case LVM_HITTEST:
  case LVM_SUBITEMHITTEST: {
    auto *info = reinterpret_cast<LVHITTESTINFO *>(lParam);
    if (info == nullptr)
      return -1;
    hitTest(list, data, *info);
    return info->iItem;
  }
  case LVM_SCROLL: {
    setScroll(list, data, GetScrollPos(list, SB_HORZ) + static_cast<int>(wParam));
    // The vertical distance comes in pixels but the list moves by whole rows, so a distance
    // shorter than one row does nothing.
    const int rows = static_cast<int>(lParam) / ROW_HEIGHT;
    data.top = std::clamp(data.top + rows, 0,
                          std::max(0, static_cast<int>(data.rows.size()) - rowsPerPage(list)));
    return 1;
  }
  case WM_HSCROLL: {
    const int position = GetScrollPos(list, SB_HORZ);
    const int page = static_cast<int>(GetClientRect(list).width());
    switch (LOWORD(wParam)) {
    case SB_LINELEFT:
      setScroll(list, data, position - CHARACTER_WIDTH);
      break;
    case SB_LINERIGHT:
      setScroll(list, data, position + CHARACTER_WIDTH);
      break;
    case SB_PAGELEFT:
      setScroll(list, data, position - page);
      break;
    case SB_PAGERIGHT:
      setScroll(list, data, position + page);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // The thumb position is a signed 16-bit value; setScroll brings it into range.
      setScroll(list, data, static_cast<short>(HIWORD(wParam)));
      break;
    default:
      break;
    }
    return 0;
  }
  case WM_VSCROLL: {
    // At least 1, so paging still moves in a window too low for a whole row.
    const int page = std::max(rowsPerPage(list), 1);
    const int last = std::max(0, static_cast<int>(data.rows.size()) - page);
    int top = data.top;
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
      --top;
      break;
    case SB_LINEDOWN:
      ++top;
      break;
    case SB_PAGEUP:
      top -= page;
      break;
    case SB_PAGEDOWN:
      top += page;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      top = static_cast<short>(HIWORD(wParam));
      break;
    case SB_TOP:
      top = 0;
      break;
    case SB_BOTTOM:
      top = last;
      break;
    default:
      break;
    }
    // The steps above may overshoot freely, as this is the one place that limits them: 50 rows at
    // 10 per page stop at 40.
    data.top = std::clamp(top, 0, last);
    return 0;
  }
  case LVM_ENSUREVISIBLE: {
    if (!validRow(data, index))
      return 0;
    const int rows = std::max(rowsPerPage(list), 1);
    // Scrolls no farther than needed. With 10 rows per page and `top` at 0, row 12 sets `top` to
    // 3, making it the last visible row, and row 7 changes nothing.
    if (index < data.top)
      data.top = index;
    else if (index >= data.top + rows)
      data.top = index - rows + 1;
    return 1;
  }
  case LVM_GETTOPINDEX:
    return data.top;
  case LVM_GETCOUNTPERPAGE:
    return rowsPerPage(list);
  case LVM_SORTITEMS: {
    auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
    if (compare == nullptr)
      return 0;
    // The callback gets the two item data values, not indexes or texts. Rows that compare equal
    // keep their order.
    std::stable_sort(data.rows.begin(), data.rows.end(), [&](const Row &a, const Row &b) {
      return compare(a.data, b.data, static_cast<LPARAM>(wParam)) < 0;
    });
    return 1;
  }
  case LVM_SETIMAGELIST:
    if (wParam > LVSIL_STATE)
      return 0;
    // The previous handle goes back to the caller; the list does not destroy it.
    return std::exchange(data.images[wParam], static_cast<HIMAGELIST>(lParam));
  case LVM_GETIMAGELIST:
    return wParam <= LVSIL_STATE ? data.images[wParam] : 0;
  case LVM_SETEXTENDEDLISTVIEWSTYLE: {
    // A mask of 0 means all bits. With 0x21 set, mask 0x20 and value 0 leave 0x01.
    const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
    const DWORD before = data.extended;
    data.extended = (data.extended & ~mask) | (static_cast<DWORD>(lParam) & mask);
    return before;
  }
  case LVM_GETEXTENDEDLISTVIEWSTYLE:
    return data.extended;
  case LVM_REDRAWITEMS:
    paint(list, static_cast<int>(wParam), static_cast<int>(lParam));
    return 1;
  case WM_PAINT:
    paint(list, 0, static_cast<int>(data.rows.size()) - 1);
    return 0;
  case WM_GETDLGCODE:
    // Makes a dialog pass arrow keys on to the list instead of using them to move between
    // controls; keyDown depends on it.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
  case WM_KEYDOWN:
    keyDown(list, wParam);
    return 0;
  case WM_LBUTTONDOWN:
    activate(list, PointOf(lParam), NM_CLICK);
    return 0;
  case WM_LBUTTONDBLCLK:
    activate(list, PointOf(lParam), NM_DBLCLK);
    return 0;
  case WM_RBUTTONDOWN:
    activate(list, PointOf(lParam), NM_RCLICK);
    return 0;
  default:
    return DefWindowProc(list, message, wParam, lParam);
  }
}

// Turns the draw request meant for the parent into a call of DrawItem on the control's own class;
// false leaves other messages unhandled.
bool CListCtrl::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT *result) {
  if (message != WM_DRAWITEM)
    return false;
  DrawItem(reinterpret_cast<DRAWITEMSTRUCT *>(lParam));
  *result = 1;
  return true;
}

int CListCtrl::InsertColumn(int column, const std::string &heading, int format, int width,
                            int subItem) {
  LVCOLUMN record;
  // A negative width or sub-item means not given. Without LVCF_WIDTH the list makes the column 0
  // wide.
  record.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0) |
                (subItem >= 0 ? LVCF_SUBITEM : 0);
  // The cast only satisfies the field's type: inserting copies the text and does not write to it.
  record.pszText = const_cast<char *>(heading.c_str());
  record.fmt = format;
  record.cx = width;
  record.iSubItem = subItem;
  return static_cast<int>(
      SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&record)));
}

int CListCtrl::InsertItem(int index, const std::string &text, int image) {
  LVITEM item;
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = index;
  item.pszText = const_cast<char *>(text.c_str());
  item.iImage = image;
  return InsertItem(&item);
}

std::string GetListItemText(HWND list, int row, int column) {
  // Zeroed, so a row that does not exist, for which the list writes nothing, reads as an empty
  // text.
  std::vector<char> buffer(4096, '\0');
  LVITEM item;
  item.iSubItem = column;
  item.pszText = buffer.data();
  item.cchTextMax = static_cast<int>(buffer.size());
  SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return buffer.data();
}

bool CListCtrl::SetItemText(int index, int subItem, const char *text) {
  LVITEM item;
  item.iSubItem = subItem;
  // The pointer is passed on as it is, so LPSTR_TEXTCALLBACK makes the parent supply this cell
  // from now on, and null stores an empty text.
  item.pszText = const_cast<char *>(text);
  return SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item)) != 0;
}

LPARAM CListCtrl::GetItemData(int index) const {
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = index;
  // A missing row gives 0, which cannot be told from an item whose data is 0.
  return GetItem(&item) ? item.lParam : 0;
}

bool CListCtrl::SetItemData(int index, LPARAM data) {
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = index;
  item.lParam = data;
  return SetItem(&item);
}

// Index -1 applies the change to all rows; the result is then false if the parent refused on any
// of them.
bool CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  LVITEM item;
  item.state = state;
  item.stateMask = mask;
  return SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item)) != 0;
}

bool CListCtrl::GetItemRect(int index, RECT *rect, int code) const {
  // `rect` carries the request as well as the answer, so it must not be null, and after a failure
  // `left` still holds the code.
  rect->left = code;
  return SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)) !=
         0;
}

bool CListCtrl::GetSubItemRect(int index, int subItem, int code, RECT *rect) const {
  rect->top = subItem;
  rect->left = code;
  return SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(rect)) != 0;
}

int CListCtrl::HitTest(POINT point, UINT *flags) const {
  LVHITTESTINFO info;
  info.pt = point;
  SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
  // The flags tell why there is no item when the result is -1: outside the client area on some
  // side, or on blank space within it.
  if (flags != nullptr)
    *flags = info.flags;
  return info.iItem;
}

} // namespace host::ui
