// The editable grid's tests: a grid attached to a report list of a host window that writes down
// what the grid tells it, and clicks on cells as the mouse gives them.
#pragma once

#include "host/ui/window_system.h"
#include "kivo/edit/edit_fixture.h"
#include "kivo/edit/grid_ctrl.h"

#include <string>
#include <vector>

namespace kivo_test {

// The grid's parent: every cell-editor notice's row (-1 when an editor closed).
class GridHost : public host::ui::CWnd {
public:
  std::vector<int> editorNotices;
  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  host::ui::LRESULT onCellEditor(host::ui::WPARAM wParam, host::ui::LPARAM lParam);
};

class TestGrid : public KivoGridCtrl {
public:
  int commits = 0;
  void onCellCommitted() override { ++commits; }
};

class GridTest : public EditTest {
protected:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 200;

  void SetUp() override;

  // A column of the kind, its editors numbered from 1001 up.
  int addColumn(int kind, const char *title = "Column", int minimumWidth = 40,
                host::ui::COLORREF colour = 0);
  // Rows of cells, each row added as the dialogs add them: column 0 first.
  void addRows(const std::vector<std::vector<std::string>> &rows, int rowKind = -1);
  [[nodiscard]] std::vector<std::string> column(int index) const;
  [[nodiscard]] host::ui::POINT centreOf(int row, int column) const;
  void click(host::ui::POINT point);
  void click(int row, int column) { click(centreOf(row, column)); }
  // The root branches and their leaves, in order.
  static void fillTree(KivoSchemaTreeCtrl &tree,
                       const std::vector<std::pair<std::string, std::vector<std::string>>> &roots);
  [[nodiscard]] static std::string path(const std::vector<std::string> &names);
  [[nodiscard]] static bool visible(const host::ui::CWnd *window);
  [[nodiscard]] static host::ui::RECT placeOf(const host::ui::CWnd *window);

  GridHost host_;
  TestGrid grid_;

private:
  int nextId_ = 1001;
};

} // namespace kivo_test
