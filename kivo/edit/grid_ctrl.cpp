/*
 * Draws a list view row by row and lets its cells be edited in place through the editor windows of
 * its columns. A click is turned into a row and column, the column's editor is laid over that cell
 * and loaded, and ending the edit writes the value into the current row and fits the column's
 * width. The texts live in the list view itself; the column objects hold only kinds, colours,
 * widths and editors, and share their index with the list view's columns. Column positions are
 * summed from the widths without scrolling, so the code converts by the horizontal scroll position
 * wherever it deals with client coordinates.
 */
#include "kivo/edit/grid_ctrl.h"

#include "host/ui/colours.h"
#include "host/ui/control_classes.h"
#include "host/ui/images.h"
#include "host/ui/menu.h"

#include <algorithm>

using namespace host::ui;

namespace {

constexpr COLORREF kSelectedFill = rgb(0, 127, 127);
constexpr COLORREF kEvenRowFill = rgb(243, 243, 243);
// The list's own change of a row's selection only.
constexpr UINT kDrawSelect = 0x0002;
// Between a row's image and the text of the first column.
constexpr int kImageGap = 4;

} // namespace

KivoGridCtrl::KivoGridCtrl() = default;

// The columns' editor windows go while the grid can still hear from them.
KivoGridCtrl::~KivoGridCtrl() { columns_.clear(); }

// Gives null for an index out of range, which the methods taking a column number rely on to do
// nothing for a column that does not exist.
KivoGridColumn *KivoGridCtrl::gridColumn(int column) const {
  return column >= 0 && column < columnCount() ? columns_[static_cast<std::size_t>(column)].get()
                                               : nullptr;
}

KivoString KivoGridCtrl::cellText(int row, int column) const {
  return KivoString(GetItemText(row, column));
}

int KivoGridCtrl::scrollPosition() const { return GetScrollPos(m_hWnd, SB_HORZ); }

void KivoGridCtrl::DrawItem(DRAWITEMSTRUCT *item) {
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const bool entire = (item->itemAction & ODA_DRAWENTIRE) != 0;
  if (selected && (entire || (item->itemAction & kDrawSelect))) {
    FillSolidRect(item->hDC, item->rcItem, kSelectedFill);
  } else if (entire) {
    // Rows are striped by index: 0, 2 and 4 are grey, 1 and 3 white.
    FillSolidRect(item->hDC, item->rcItem, item->itemID % 2 == 0 ? kEvenRowFill : kWhite);
  } else {
    // A focus change alone, or a selection lost without a full redraw, paints nothing here.
    return;
  }
  const int row = static_cast<int>(item->itemID);
  const int scroll = scrollPosition();
  for (int column = 0; column < columnCount(); ++column) {
    const KivoGridColumn &kept = *gridColumn(column);
    RECT cell{columnLeft(column) - scroll, item->rcItem.top, columnRight(column) - scroll,
              item->rcItem.bottom};
    const KivoString text = cellText(row, column);
    if (kept.kind() == KivoGridColumn::kBitmap) {
      if (!text.isEmpty()) {
        const ImageSize size = GetBitmapSize(kept.bitmap()).value_or(ImageSize{});
        // Drawn no larger than the cell: a bitmap 32 wide in a column 20 wide gets a width of 20.
        DrawImage(item->hDC, static_cast<int>(GetImageResourceId(kept.bitmap())),
                  POINT{cell.left, cell.top}, std::min<int>(size.width, cell.width()),
                  std::min<int>(size.height, cell.height()));
      }
      continue;
    }
    SetTextColor(item->hDC, selected ? kWhite : kept.textColour());
    DrawText(item->hDC, text.str(), &cell, DT_CENTER | DT_VCENTER);
  }
}

void KivoGridCtrl::fitColumns() {
  for (int column = 0; column < columnCount(); ++column)
    if (isAutoSize(column))
      setColumnWidth(column, contentWidth(column));
  // A disabled header takes no mouse input, so the user cannot drag the columns to other widths.
  if (CWnd *header = GetHeaderCtrl())
    header->EnableWindow(false);
}

void KivoGridCtrl::reset() {
  deleteAllRows();
  deleteAllColumns();
}

void KivoGridCtrl::deleteAllColumns() {
  // Goes from last to first because the list view renumbers the columns after a deleted one. Each
  // column object, with its editor windows, goes before the list view's column.
  for (int column = columnCount() - 1; column >= 0; --column) {
    columns_[static_cast<std::size_t>(column)].reset();
    DeleteColumn(column);
  }
  columns_.clear();
}

void KivoGridCtrl::deleteAllRows() { DeleteAllItems(); }

// Answers true for every row; with this answer selectRow() selects a row without making it the
// current one.
bool KivoGridCtrl::isPlaceholderRow(int) { return true; }

// Row -1 closes the column's editor without writing its value; any other row opens the editor on
// that cell. The parent gets kCellEditorMessage in both cases, with the row in wParam, but on
// opening only if the column has an editor window.
void KivoGridCtrl::editCell(int row, int column) {
  KivoGridColumn *kept = gridColumn(column);
  if (kept == nullptr)
    return;
  if (row == -1) {
    kept->showEditor(SW_HIDE);
    notifyParent(kCellEditorMessage, static_cast<WPARAM>(-1), static_cast<LPARAM>(m_hWnd));
    return;
  }
  if (kept->currentEditor() != nullptr) {
    // Comes before the editor is shown, since the editor is placed by the scroll position of that
    // moment.
    scrollIntoView(column);
    notifyParent(kCellEditorMessage, static_cast<WPARAM>(row), static_cast<LPARAM>(m_hWnd));
  }
  // showEditor() and transfer() both work on the column's edit row, so it has to be set first. A
  // toggle column shows nothing, and its text changes in the transfer.
  kept->setEditRow(row);
  kept->showEditor(SW_SHOW);
  kept->transfer(false);
  fitColumns();
}

// The least scroll that shows the column, its left edge first when it is wider than the grid.
void KivoGridCtrl::scrollIntoView(int column) {
  const RECT client = host::ui::GetClientRect(m_hWnd);
  const int left = columnLeft(column) - scrollPosition();
  const int right = columnRight(column) - scrollPosition();
  int shift = 0;
  // In a client area 300 wide, a column from 280 to 360 scrolls by 60. One from 280 to 700 would
  // need 400, which puts its left edge at -120, so the next test cuts the shift back to 280.
  if (right > client.right)
    shift = right - client.right;
  if (left - shift < client.left)
    shift = left - client.left;
  if (shift != 0)
    Scroll(shift, 0);
}

// The column object goes to the end of columns_ whatever position is asked for, so columns have to
// be added from left to right for the two indexes to agree. If its editor cannot be made, nothing
// is added and the result is -1.
int KivoGridCtrl::insertColumn(int column, const KivoString &title, int format, int minimumWidth,
                               int subItem, int kind, COLORREF textColour, int firstId,
                               int secondId, int thirdId) {
  auto made = std::make_unique<KivoGridColumn>(*this, columnCount(), kind, textColour, format,
                                               minimumWidth, firstId, secondId, thirdId);
  if (!made->create())
    return -1;
  made->setAutoSize(true);
  columns_.push_back(std::move(made));
  return InsertColumn(column, title.str(), format, minimumWidth, subItem);
}

int KivoGridCtrl::insertToggleColumn(int column, const KivoString &title, int format,
                                     int minimumWidth, int subItem, int kind, COLORREF textColour,
                                     const KivoString &firstText, const KivoString &secondText) {
  const int index =
      insertColumn(column, title, format, minimumWidth, subItem, kind, textColour, -1, -1, -1);
  if (index >= 0)
    columns_.back()->setToggleTexts(firstText, secondText);
  return index;
}

// Column 0 inserts a new row and the other columns write into an existing one, so a row is built
// from column 0 onwards. The result is the new row's index for column 0, and otherwise 1 or 0 for
// success or failure. A negative row kind leaves the stored one unchanged.
int KivoGridCtrl::setCell(int row, int column, const KivoString &text, int rowKind) {
  if (rowKind >= 0)
    setRowKind(row, column, rowKind);
  int result = 0;
  if (column == 0) {
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = row;
    item.pszText = const_cast<char *>(text.c_str());
    item.iImage = 2;
    item.lParam = 0;
    result = InsertItem(&item);
  } else {
    result = SetItemText(row, column, text.str()) ? 1 : 0;
  }
  // For column 0 the index the list view returned counts, not the one asked for: inserting at 10
  // into a list of three rows appends at 3.
  EnsureVisible(column == 0 ? result : row, false);
  return result;
}

// Open editors are closed without being written.
void KivoGridCtrl::selectRow(int row) {
  hideEditors();
  if (!isPlaceholderRow(row))
    currentRow_ = row;
  EnsureVisible(row, false);
  SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

// An open editor forbids deletion, because endEdit() writes into the current row, which after a
// deletion would be a different one.
bool KivoGridCtrl::canDeleteRow() const {
  for (const auto &column : columns_)
    if (CWnd *editor = column->currentEditor(); editor != nullptr && editor->IsWindowVisible())
      return false;
  return GetSelectedCount() > 0;
}

bool KivoGridCtrl::deleteCurrentRow() {
  if (!canDeleteRow() || !DeleteItem(currentRow_))
    return false;
  const int count = GetItemCount();
  // The row selected now is the current row, so that the next deletion takes the row shown.
  currentRow_ = std::min(currentRow_, count - 1);
  // After deleting the last of five rows, index 4, row 3 is selected. After deleting the only row
  // the index is -1 and nothing is.
  if (currentRow_ >= 0)
    SetItemState(currentRow_, LVIS_SELECTED, LVIS_SELECTED);
  // The rows below the deleted one have moved up by one, so their stripe colours change and they
  // need repainting.
  RedrawItems(0, count - 1);
  return true;
}

// The widest of the minimum width, the title and every row's text, without the margin that
// setColumnWidth() adds. In the first column, a text of 80 beside an image of 16 needs 80 + 16 + 4
// = 100.
int KivoGridCtrl::contentWidth(int column) const {
  char title[256] = {};
  LVCOLUMN heading;
  heading.mask = LVCF_TEXT;
  heading.pszText = title;
  heading.cchTextMax = sizeof title;
  GetColumn(column, &heading);
  int width = std::max(minWidth(column), TextWidth(title));
  // The rows' image stands before the first column's text, as a list view draws it.
  int image = 0;
  int imageHeight = 0;
  if (column == 0 && ImageList_GetIconSize(GetImageList(LVSIL_SMALL), &image, &imageHeight))
    image += kImageGap;
  for (int row = 0; row < GetItemCount(); ++row)
    width = std::max(width, image + TextWidth(GetItemText(row, column)));
  return width;
}

void KivoGridCtrl::setColumnWidth(int column, int width) {
  // Also turns away a column that does not exist, so gridColumn() below is not null.
  if (!isAutoSize(column))
    return;
  LVCOLUMN record;
  record.mask = LVCF_WIDTH | LVCF_FMT;
  record.cx = width + kColumnMargin;
  record.fmt = gridColumn(column)->format();
  SendMessage(LVM_SETCOLUMN, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&record));
}

// Measured from the left end of the unscrolled row: with widths 50, 80 and 40, column 2 runs from
// 130 to 170.
int KivoGridCtrl::columnLeft(int column) const {
  int left = 0;
  for (int before = 0; before < column; ++before)
    left += GetColumnWidth(before);
  return left;
}

int KivoGridCtrl::columnRight(int column) const {
  return columnLeft(column) + GetColumnWidth(column);
}

// Row kind -1 asks for the editor now in use, and a given row kind for the window that serves it.
// The result is null when the column has no such window.
CWnd *KivoGridCtrl::editorWindow(int column, int rowKind) const {
  const KivoGridColumn *kept = gridColumn(column);
  if (kept == nullptr)
    return nullptr;
  switch (rowKind) {
  case -1:
    return kept->currentEditor();
  case KivoGridColumn::kRowEdit:
  case KivoGridColumn::kRowBrowse:
    return kept->editBox();
  case KivoGridColumn::kRowTree:
    return kept->tree();
  default:
    return nullptr;
  }
}

void KivoGridCtrl::transferCell(int column, int row, bool commit) {
  KivoGridColumn *kept = gridColumn(column);
  if (kept == nullptr)
    return;
  kept->setEditRow(row);
  kept->transfer(commit);
  setColumnWidth(column, contentWidth(column));
}

void KivoGridCtrl::endEdit(int column) {
  // Hiding has to come before the commit: committing the "Literal" entry of a kind-7 column opens
  // the edit box for typing, and hiding afterwards would close it again.
  editCell(-1, column);
  transferCell(column, currentRow_, true);
  EnsureVisible(currentRow_, false);
  onCellCommitted();
}

// Also makes the row the column's edit row and switches its current editor at once, without
// showing it.
void KivoGridCtrl::setRowKind(int row, int column, int rowKind) {
  KivoGridColumn *kept = gridColumn(column);
  if (kept == nullptr)
    return;
  kept->setEditRow(row);
  kept->storeRowKind(row, rowKind);
  kept->setRowKind(rowKind);
}

int KivoGridCtrl::getRowKind(int row, int column) const {
  const KivoGridColumn *kept = gridColumn(column);
  return kept == nullptr ? 0 : kept->rowKind(row);
}

void KivoGridCtrl::setAutoSize(int column, bool autoSize) {
  if (KivoGridColumn *kept = gridColumn(column))
    kept->setAutoSize(autoSize);
}

bool KivoGridCtrl::isAutoSize(int column) const {
  const KivoGridColumn *kept = gridColumn(column);
  return kept != nullptr && kept->isAutoSize();
}

RECT KivoGridCtrl::cellRect(int row, int column) const {
  RECT bounds;
  // A row that is not in the list gives a rectangle of no height, with left and right still those
  // of the column.
  if (!GetItemRect(row, &bounds, LVIR_BOUNDS))
    bounds = RECT{};
  const int scroll = scrollPosition();
  return RECT{columnLeft(column) - scroll, bounds.top, columnRight(column) - scroll, bounds.bottom};
}

LRESULT KivoGridCtrl::notifyParent(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND parent = host::ui::GetParent(m_hWnd);
  return parent == 0 ? 0 : host::ui::SendMessage(parent, message, wParam, lParam);
}

void KivoGridCtrl::hideEditors() {
  for (const auto &column : columns_)
    column->showEditor(SW_HIDE);
}

// Both outputs start at -1, and one of them may be set even when the result is false, so they
// count only after true. The search starts at the first row shown and stops at a row that begins
// below the point.
bool KivoGridCtrl::hitTest(int x, int y, int &row, int &column) const {
  row = -1;
  column = -1;
  const int count = GetItemCount();
  for (int candidate = GetTopIndex(); candidate < count; ++candidate) {
    RECT bounds;
    if (!GetItemRect(candidate, &bounds, LVIR_BOUNDS) || bounds.top >= y)
      break;
    if (y < bounds.bottom) {
      row = candidate;
      break;
    }
  }
  // Turns the client position into an unscrolled one, to match columnLeft(): x = 30 with the grid
  // scrolled by 100 is compared as 130.
  const int shifted = x + scrollPosition();
  for (int candidate = 0; candidate < columnCount(); ++candidate)
    if (columnLeft(candidate) < shifted && shifted < columnRight(candidate))
      column = candidate;
  return row >= 0 && column >= 0;
}

int KivoGridCtrl::minWidth(int column) const {
  const KivoGridColumn *kept = gridColumn(column);
  return kept == nullptr ? 0 : kept->minimumWidth();
}

// A click on a cell selects its row, makes it the current row and opens the cell's editor; a
// click beside every cell only takes the focus.
LRESULT KivoGridCtrl::onLeftButtonDown(WPARAM, LPARAM lParam) {
  const POINT point = PointOf(lParam);
  int row = -1;
  int column = -1;
  if (!hitTest(point.x, point.y, row, column)) {
    SetFocus();
    return 0;
  }
  // The list view's own handling selects the row, so it has to run before the selected rows are
  // counted; the editor opens only if a selection remains.
  Default();
  currentRow_ = row;
  if (GetSelectedCount() > 0)
    editCell(row, column);
  fitColumns();
  return 0;
}

// Scrolling closes every editor without writing it: an editor left open would stay where its
// cell was, over another row once the rows have moved up or down.
LRESULT KivoGridCtrl::onScroll(WPARAM, LPARAM) {
  // Comes before Default(), which does the actual scrolling.
  hideEditors();
  RedrawItems(0, GetItemCount() - 1);
  return Default();
}

const MessageMap *KivoGridCtrl::GetMessageMap() const {
  // Starts from the list control's own map, so messages not named here still reach its handlers.
  // Being static, the map is built once and the returned pointer stays valid.
  static const MessageMap map = MessageMap(CListCtrl::GetMessageMap())
                                    .on(WM_LBUTTONDOWN, &KivoGridCtrl::onLeftButtonDown)
                                    .on(WM_HSCROLL, &KivoGridCtrl::onScroll)
                                    .on(WM_VSCROLL, &KivoGridCtrl::onScroll);
  return &map;
}

// Takes the menu's first popup for an ordinary row, and the second for an empty grid or one whose
// only row is blank. A point beside the cells of a grid that has rows opens nothing.
void KivoGridCtrl::showRowMenu(POINT screen, UINT menuId,
                               const std::function<bool(int row)> &isBlankRow) {
  CMenu menu;
  if (!menu.LoadMenu(menuId))
    return;
  RECT at{screen.x, screen.y, screen.x, screen.y};
  ScreenToClient(&at);
  int row = -1;
  int column = -1;
  int position = 0;
  if (hitTest(at.left, at.top, row, column)) {
    // Selected as well, as a right click selects a list's row, so that Delete takes it.
    setCurrentRow(row);
    SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    if (GetItemCount() == 1 && isBlankRow(row))
      position = 1;
  } else if (GetItemCount() == 0) {
    // An empty grid has no row to hit, so row 0, where the first row will stand, becomes the
    // current one.
    setCurrentRow(0);
    position = 1;
  } else {
    return;
  }
  // The popup is placed in screen coordinates, so it takes the original point and not the
  // converted one; its commands go to the grid's window.
  if (CMenu *popup = menu.GetSubMenu(position))
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_hWnd);
}
