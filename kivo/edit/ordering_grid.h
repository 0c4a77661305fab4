// KivoOrderingGrid: the sort keys of a REPEAT, one key a row: the sort attribute, chosen in a
// schema tree, and three cells toggled by a click: text or numeric order, descending, ignore
// case. The last row is kept blank, for adding a key; a context menu inserts and deletes rows.
// The tree's expansions and chosen leaves go to the parent dialog, which fills the tree.
#pragma once

#include "host/ui/images.h"
#include "kivo/edit/grid_ctrl.h"

class KivoOrderingGrid : public KivoGridCtrl {
public:
  static constexpr int kAttributeTreeId = 1685;
  static constexpr host::ui::UINT kTreeLeafMessage = host::ui::WM_USER + 11;
  static constexpr host::ui::UINT kTreeExpandMessage = host::ui::WM_USER + 12;
  static constexpr host::ui::UINT kMenuId = 433;
  static constexpr host::ui::UINT kInsertCommand = 4000;
  static constexpr host::ui::UINT kDeleteCommand = 4001;
  // The special positions of putRow: at the current row, after it, at the top, after the last.
  static constexpr int kAtCurrentRow = -1;
  static constexpr int kAfterCurrentRow = -2;
  static constexpr int kAtTop = -3;
  static constexpr int kAtEnd = -4;

  KivoOrderingGrid();
  ~KivoOrderingGrid() override;

  void initColumns() override;
  // The attribute tree goes with its column.
  void deleteAllColumns() override;
  // Keeps a blank row last.
  void onCellCommitted() override;
  bool isPlaceholderRow(int row) override;

  // The row's values; -1, reading nothing, past the last row or when the first row is blank.
  int getRow(int row, KivoString &path, bool &textOrder, bool &descending, bool &ignoreCase);
  // A key at a row of 0 or more; a negative row inserts a blank row at that special position.
  void putRow(int row, const KivoString &path, bool textOrder, bool descending, bool ignoreCase);
  // Strict: an attribute path the tree does not know becomes "Click here to add".
  bool checkRow(int row, bool strict);
  // End row 0 means the row count.
  int firstInvalidRow(int first, int end);
  void removeBlankRows();
  [[nodiscard]] bool isAttributeTreeShown() const;
  [[nodiscard]] KivoSchemaTreeCtrl *attributeTree() const { return tree_; }
  [[nodiscard]] bool isBlankRow(int row) const;

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  void insertBlankRow(int position);
  void setRowTexts(int row, const KivoString &path, const KivoString &order,
                   const KivoString &descending, const KivoString &ignoreCase);
  void onTreeDoubleClick(host::ui::NMHDR *, host::ui::LRESULT *);
  void onTreeLostFocus(host::ui::NMHDR *, host::ui::LRESULT *);
  void onTreeExpanding(host::ui::NMHDR *, host::ui::LRESULT *);
  void onTreeSelectionChanged(host::ui::NMHDR *header, host::ui::LRESULT *);
  host::ui::LRESULT onContextMenu(host::ui::WPARAM, host::ui::LPARAM lParam);
  void onInsertRow();
  void onDeleteRow();

  host::ui::CImageList images_;
  KivoSchemaTreeCtrl *tree_ = nullptr;
};
