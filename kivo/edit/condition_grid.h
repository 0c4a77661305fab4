// KivoConditionGrid: the grid in which the LIMIT and REPEAT dialogs show a command's condition,
// one comparison or class test per row: left operand, operator, right operand and a prompt mark.
// It keeps a blank row for adding a condition, checks rows, reads and writes whole rows for the
// predicate editor, ties the prompt mark to the operator and the value, and offers a context menu
// that inserts and deletes rows. Its operand trees' notices go on to the dialog.
#pragma once

#include "host/ui/images.h"
#include "kivo/edit/grid_ctrl.h"

class KivoConditionGrid : public KivoGridCtrl {
public:
  // The cell editors: operand trees, the operator list and the literal edit box.
  static constexpr int kLeftTreeId = 1682;
  static constexpr int kRightTreeId = 1683;
  static constexpr int kOperatorListId = 1684;
  static constexpr int kLiteralEditId = 1687;
  // What the grid tells its dialog.
  static constexpr host::ui::UINT kLeafSelectedMessage = host::ui::WM_USER + 11;
  static constexpr host::ui::UINT kExpandMessage = host::ui::WM_USER + 12;
  static constexpr host::ui::UINT kOperatorChosenMessage = host::ui::WM_USER + 30;
  // The context menu and its two commands.
  static constexpr host::ui::UINT kMenuId = 433;
  static constexpr host::ui::UINT kInsertRowCommand = 4000;
  static constexpr host::ui::UINT kDeleteRowCommand = 4001;
  static constexpr host::ui::UINT kTreeBitmapId = 422;
  // Special positions of putConditionRow: a blank row at the current row, after it, at the top
  // or after the last row.
  static constexpr int kBlankAtCurrent = -1;
  static constexpr int kBlankAfterCurrent = -2;
  static constexpr int kBlankAtTop = -3;
  static constexpr int kBlankAtEnd = -4;

  // Reads whether the prompt column is hidden ("PlexdeckApplication" is exactly "true").
  KivoConditionGrid();
  ~KivoConditionGrid() override;

  void initColumns() override;
  void deleteAllColumns() override;
  // Keeps one blank row at the end.
  void onCellCommitted() override;
  void editCell(int row, int column) override;
  bool isPlaceholderRow(int row) override;
  // Whether the row may be read as a condition.
  virtual bool checkRow(int row);

  // The row i places above the bottom row; -1 (nothing read) beyond the top or when the top row
  // is blank.
  int getConditionRow(int index, KivoString &left, KivoString &comparison, KivoString &right,
                      bool &prompted);
  void putConditionRow(int row, const KivoString &left, const KivoString &comparison,
                       const KivoString &right, bool prompted, int rowKind);
  // The first row of [first, end) that checkRow refuses (end 0: the row count), or -1.
  int firstInvalidRow(int first, int end);
  void removeBlankRows();
  // Closes an open literal (answering true); otherwise whether any cell editor is open.
  bool isEditing();
  // Whether the current row's operator is "IS".
  bool isIsRow();
  [[nodiscard]] bool hasPromptColumn() const { return !promptHidden_; }
  [[nodiscard]] bool isBlankRow(int row) const;

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  static constexpr int kLeftColumn = 0;
  static constexpr int kOperatorColumn = 1;
  static constexpr int kRightColumn = 2;
  static constexpr int kPromptColumn = 3;

  [[nodiscard]] bool isPrompted(int row) const;
  void insertBlankRow(int position);
  // Sends the dialog a notice about one of the operand trees.
  void notifyTree(host::ui::UINT message, host::ui::UINT id);
  void showMenu(host::ui::POINT screen);

  host::ui::LRESULT onLeftButtonDown(host::ui::WPARAM, host::ui::LPARAM);
  host::ui::LRESULT onContextMenu(host::ui::WPARAM, host::ui::LPARAM);
  void onOperatorChanged();
  void onOperatorLostFocus();
  void onLiteralLostFocus();
  void onTreeExpanding(host::ui::UINT id, host::ui::NMHDR *, host::ui::LRESULT *result);
  void onTreeSelectionChanged(host::ui::UINT id, host::ui::NMHDR *header,
                              host::ui::LRESULT *result);
  void onTreeDoubleClick(host::ui::UINT id, host::ui::NMHDR *, host::ui::LRESULT *result);
  void onTreeLostFocus(host::ui::UINT id, host::ui::NMHDR *, host::ui::LRESULT *result);
  void onInsertRow();
  void onDeleteRow();

  host::ui::CImageList leftImages_;
  host::ui::CImageList rightImages_;
  KivoSchemaTreeCtrl *leftTree_ = nullptr;
  host::ui::CListBox *operatorList_ = nullptr;
  KivoSchemaTreeCtrl *rightTree_ = nullptr;
  host::ui::CEdit *literalEdit_ = nullptr;
  bool promptHidden_ = false;
};
