// KivoGridColumn: one column of the editable grid, with the editor windows its kind calls for.
// The kind decides which windows the column owns, where the editor lies over a cell, how a
// cell's text is loaded into it when editing starts and how its value is written back:
//   1 read-only            2 edit box            3 list box            4 combo box
//   5 check box ("X")      6 schema tree         7 schema tree with literals in an edit box
//   8 edit box or tree by row kind (0 edit, 1 tree)
//   9 as 8, the tree as wide as the grid, row kind 2 as 0
//  10 neither loaded nor written                 11 edit box, with a Browse button (row kind 2)
//  12 toggle between two texts at each click     13 a bitmap in every non-empty cell
// Row kinds are kept for every row, however many there are.
#pragma once

#include "host/ui/images.h"
#include "host/ui/simple_controls.h"
#include "kivo/edit/schema_tree_ctrl.h"
#include "kivo/foundation/kivo_string.h"

#include <memory>
#include <vector>

class KivoGridCtrl;

// The grid's own texts: an unset tree cell or blank row, and the tree entry for a typed constant.
inline constexpr const char *kGridClickToAdd = "Click here to add";
inline constexpr const char *kGridLiteralItem = "Literal";
// The Browse button's width at the right of a kind-11 cell with row kind 2.
inline constexpr int kGridBrowseWidth = 42;

class KivoGridColumn {
public:
  enum Kind {
    kReadOnly = 1,
    kEditBox,
    kListBox,
    kComboBox,
    kCheckBox,
    kTree,
    kTreeWithLiteral,
    kEditOrTree,
    kEditOrWideTree,
    kUntouched,
    kEditWithBrowse,
    kToggle,
    kBitmap,
  };
  enum RowKind { kRowEdit = 0, kRowTree = 1, kRowBrowse = 2 };

  KivoGridColumn(KivoGridCtrl &grid, int columnIndex, int kind, host::ui::COLORREF textColour,
                 int format, int minimumWidth, int firstId, int secondId, int thirdId);
  virtual ~KivoGridColumn();
  KivoGridColumn(const KivoGridColumn &) = delete;
  KivoGridColumn &operator=(const KivoGridColumn &) = delete;

  // Makes the kind's editor windows (hidden children of the grid) or, for kind 13, loads the
  // bitmap; false when one cannot be made.
  bool create();
  // Places the editor over the edit row's cell and shows it, or hides it (SW_HIDE).
  void showEditor(int show);
  // Writes the editor's value into the edit row's cell (commit), or loads the cell into it.
  void transfer(bool commit);
  // Chooses the editor for kinds 8, 9 and 11: the edit box, or the tree for row kind 1.
  void setRowKind(int rowKind);

  [[nodiscard]] int kind() const { return kind_; }
  [[nodiscard]] int columnIndex() const { return columnIndex_; }
  [[nodiscard]] int format() const { return format_; }
  [[nodiscard]] int minimumWidth() const { return minimumWidth_; }
  [[nodiscard]] host::ui::COLORREF textColour() const { return textColour_; }
  [[nodiscard]] bool isAutoSize() const { return autoSize_; }
  void setAutoSize(bool autoSize) { autoSize_ = autoSize; }
  [[nodiscard]] int editRow() const { return editRow_; }
  void setEditRow(int row) { editRow_ = row; }
  [[nodiscard]] int rowKind(int row) const;
  void storeRowKind(int row, int rowKind);
  void setToggleTexts(const KivoString &first, const KivoString &second);
  [[nodiscard]] host::ui::HBITMAP bitmap() const { return bitmap_; }

  // The editor now in use (null for kinds without one) and the column's windows.
  [[nodiscard]] host::ui::CWnd *currentEditor() const { return currentEditor_; }
  [[nodiscard]] host::ui::CEdit *editBox() const { return editBox_.get(); }
  [[nodiscard]] host::ui::CButton *browseButton() const { return browseButton_.get(); }
  [[nodiscard]] host::ui::CListBox *listBox() const { return listBox_.get(); }
  [[nodiscard]] host::ui::CComboBox *comboBox() const { return comboBox_.get(); }
  [[nodiscard]] host::ui::CButton *checkBox() const { return checkBox_.get(); }
  [[nodiscard]] KivoSchemaTreeCtrl *tree() const { return tree_.get(); }

private:
  [[nodiscard]] bool hasRowKinds() const;
  [[nodiscard]] KivoString cellText() const;
  void setCellText(const KivoString &text);
  [[nodiscard]] host::ui::RECT cell() const;
  [[nodiscard]] host::ui::RECT treeArea(bool wholeWidth) const;
  void place(host::ui::CWnd &window, const host::ui::RECT &rect, int show);
  void hideAll();
  void showKindEditor(int show);
  void loadEdit(bool focus);
  void loadItemList();
  void commitItemList();
  void loadTree();
  void commitTree();
  void loadLiteral();
  void commitLiteral();
  void startLiteral();

  KivoGridCtrl &grid_;
  host::ui::CWnd *currentEditor_ = nullptr;
  std::unique_ptr<host::ui::CEdit> editBox_;
  std::unique_ptr<host::ui::CButton> browseButton_;
  std::unique_ptr<host::ui::CListBox> listBox_;
  std::unique_ptr<host::ui::CComboBox> comboBox_;
  std::unique_ptr<host::ui::CButton> checkBox_;
  std::unique_ptr<KivoSchemaTreeCtrl> tree_;
  host::ui::HBITMAP bitmap_ = 0;
  KivoString firstToggleText_;
  KivoString secondToggleText_;
  int format_;
  int minimumWidth_;
  int editRow_ = -1;
  int columnIndex_;
  int kind_;
  host::ui::COLORREF textColour_;
  int firstId_;
  int secondId_;
  int thirdId_;
  bool autoSize_ = true;
  std::vector<int> rowKinds_;
};
