/*
 * Gives the grid tests a live grid: SetUp makes a visible host window, creates a report list as
 * its child and subclasses that list, so grid_ receives the list's messages. The host maps the
 * grid's cell-editor message to a handler that notes the row in editorNotices, which the tests
 * compare. Columns have to be added before rows, because addRows addresses cells by column index
 * and fits the widths at the end. Clicks then go to the grid as button-down messages at client
 * coordinates.
 */
#include "kivo/edit/grid_fixture.h"

#include "kivo/foundation/string_arrays.h"

namespace kivo_test {

using namespace host::ui;

LRESULT GridHost::onCellEditor(WPARAM wParam, LPARAM) {
  // The row travels as an unsigned WPARAM; going through intptr_t brings a closing notice back as
  // -1.
  editorNotices.push_back(static_cast<int>(static_cast<std::intptr_t>(wParam)));
  return 0;
}

const MessageMap *GridHost::GetMessageMap() const {
  static const MessageMap map = MessageMap(CWnd::GetMessageMap())
                                    .on(KivoGridCtrl::kCellEditorMessage, &GridHost::onCellEditor);
  return &map;
}

void GridTest::SetUp() {
  EditTest::SetUp();
  ASSERT_TRUE(
      host_.CreateEx(0, "", "host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 600, 400}, nullptr, 0));
  // Attached to the list the dialog layout made, as data exchange attaches it.
  const HWND list = CreateWindowEx(0, WC_LISTVIEW, "",
                                   WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED |
                                       LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                                   0, 0, kWidth, kHeight, host_.m_hWnd, 1666);
  ASSERT_TRUE(grid_.SubclassWindow(list));
}

int GridTest::addColumn(int kind, const char *title, int minimumWidth, COLORREF colour) {
  // Two ids are used up per column whatever its kind: 1001 and 1002 for the first, 1003 and 1004
  // for the second.
  const int first = nextId_++;
  const int second = nextId_++;
  return grid_.insertColumn(grid_.columnCount(), title, LVCFMT_CENTER, minimumWidth,
                            grid_.columnCount(), kind, colour, first, second, -1);
}

void GridTest::addRows(const std::vector<std::vector<std::string>> &rows, int rowKind) {
  for (const auto &cells : rows) {
    // Equal to the row count, so setting column 0 creates the row and the other cells join it.
    const int row = grid_.GetItemCount();
    for (std::size_t column = 0; column < cells.size(); ++column)
      grid_.setCell(row, static_cast<int>(column), cells[column], rowKind);
  }
  grid_.fitColumns();
}

std::vector<std::string> GridTest::column(int index) const {
  std::vector<std::string> cells;
  for (int row = 0; row < grid_.GetItemCount(); ++row)
    cells.push_back(grid_.cellText(row, index).str());
  return cells;
}

POINT GridTest::centreOf(int row, int column) const {
  const RECT cell = grid_.cellRect(row, column);
  return POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
}

void GridTest::click(POINT point) {
  grid_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                    MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

void GridTest::fillTree(
    KivoSchemaTreeCtrl &tree,
    const std::vector<std::pair<std::string, std::vector<std::string>>> &roots) {
  for (const auto &[root, leaves] : roots) {
    if (leaves.empty()) {
      tree.insertItem(0, root, false);
      continue;
    }
    const HTREEITEM branch = tree.insertItem(0, root, true);
    for (const std::string &leaf : leaves)
      tree.insertItem(branch, leaf, false);
  }
}

std::string GridTest::path(const std::vector<std::string> &names) {
  KivoString text;
  joinStrings(std::vector<KivoString>(names.begin(), names.end()), text,
              KivoSchemaTreeCtrl::pathSeparator());
  return text.str();
}

bool GridTest::visible(const CWnd *window) {
  // A null window, as from a column without that editor, counts as not visible.
  return window != nullptr && window->IsWindowVisible();
}

RECT GridTest::placeOf(const CWnd *window) { return GetWindowPlacement(window->m_hWnd); }

} // namespace kivo_test
