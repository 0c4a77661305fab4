// KivoGridCtrl: the table control of the command dialogs. A report list whose rows it paints
// itself, in which the user changes one cell at a time through an editor window laid over the
// cell. The grid defines no columns: its subclasses do, in initColumns, each column with a kind
// (KivoGridColumn) that owns its editors. Cell values are plain texts.
//
// A click on a cell opens its editor (editCell); endEdit writes the editor's value back, and
// editCell with row -1, hideEditors, selectRow or scrolling close it without writing.
// The parent hears WM_USER+20 when an editor opens (wParam the row) or closes (wParam -1).
#pragma once

#include "host/ui/list_control.h"
#include "kivo/edit/grid_column.h"

#include <functional>
#include <memory>
#include <vector>

class KivoGridCtrl : public host::ui::CListCtrl {
public:
  static constexpr host::ui::UINT kCellEditorMessage = host::ui::WM_USER + 20;
  // Columns are fitted to their content with this much room to spare.
  static constexpr int kColumnMargin = 16;

  KivoGridCtrl();
  ~KivoGridCtrl() override;

  void DrawItem(host::ui::DRAWITEMSTRUCT *item) override;

  // Subclasses insert their columns here and end with fitColumns.
  virtual void initColumns() {}
  // Widens every auto-sized column to its content and locks the header: columns can be neither
  // resized nor clicked.
  virtual void fitColumns();
  virtual void reset();
  virtual void deleteAllColumns();
  virtual void deleteAllRows();
  // Called once endEdit has written a cell.
  virtual void onCellCommitted() {}
  // Opens the column's editor on the row, or closes it for row -1 (nothing is written).
  virtual void editCell(int row, int column);
  // Whether the row stands for adding a row rather than for data; selectRow never makes such a
  // row the current row.
  virtual bool isPlaceholderRow(int row);

  // Answers the list's new column index, or -1 (nothing added) when the column's editor windows
  // or its bitmap cannot be made.
  int insertColumn(int column, const KivoString &title, int format, int minimumWidth, int subItem,
                   int kind, host::ui::COLORREF textColour, int firstId, int secondId, int thirdId);
  int insertToggleColumn(int column, const KivoString &title, int format, int minimumWidth,
                         int subItem, int kind, host::ui::COLORREF textColour,
                         const KivoString &firstText, const KivoString &secondText);
  [[nodiscard]] int columnCount() const { return static_cast<int>(columns_.size()); }
  [[nodiscard]] KivoGridColumn *gridColumn(int column) const;
  // Column 0 inserts a new row at the index, other columns set the row's cell; a row kind of 0 or
  // more is stored for the row in the column. Answers the list's answer (the row for column 0).
  int setCell(int row, int column, const KivoString &text, int rowKind);
  [[nodiscard]] KivoString cellText(int row, int column) const;
  void selectRow(int row);
  [[nodiscard]] int currentRow() const { return currentRow_; }
  [[nodiscard]] bool canDeleteRow() const;
  // Deletes the current row and selects the row now at its place (the new last row when it was
  // the last); false while an editor is open or no row is selected.
  bool deleteCurrentRow();
  [[nodiscard]] int contentWidth(int column) const;
  // For an auto-sized column: its width becomes the width and kColumnMargin.
  void setColumnWidth(int column, int width);
  [[nodiscard]] int columnLeft(int column) const;
  [[nodiscard]] int columnRight(int column) const;
  // -1 the editor in use; 0 or 2 the edit box; 1 the tree.
  [[nodiscard]] host::ui::CWnd *editorWindow(int column, int rowKind) const;
  void transferCell(int column, int row, bool commit);
  // Closes the column's editor, writes its value into the current row's cell and tells
  // onCellCommitted.
  void endEdit(int column);
  void setRowKind(int row, int column, int rowKind);
  [[nodiscard]] int getRowKind(int row, int column) const;
  void setAutoSize(int column, bool autoSize);
  [[nodiscard]] bool isAutoSize(int column) const;
  [[nodiscard]] host::ui::RECT cellRect(int row, int column) const;
  host::ui::LRESULT notifyParent(host::ui::UINT message, host::ui::WPARAM wParam,
                                 host::ui::LPARAM lParam);
  void hideEditors();
  // The cell strictly inside whose borders the point lies; false on a border or outside.
  bool hitTest(int x, int y, int &row, int &column) const;
  [[nodiscard]] int minWidth(int column) const;
  [[nodiscard]] int scrollPosition() const;

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

protected:
  void setCurrentRow(int row) { currentRow_ = row; }
  // The row menu at a point of the screen: its first pop-up on a row, its second on an empty
  // grid or on the grid's one blank row. The row clicked becomes the current and selected row.
  void showRowMenu(host::ui::POINT screen, host::ui::UINT menuId,
                   const std::function<bool(int row)> &isBlankRow);

private:
  host::ui::LRESULT onLeftButtonDown(host::ui::WPARAM, host::ui::LPARAM);
  host::ui::LRESULT onScroll(host::ui::WPARAM, host::ui::LPARAM);
  void scrollIntoView(int column);

  int currentRow_ = -1;
  std::vector<std::unique_ptr<KivoGridColumn>> columns_;
};
