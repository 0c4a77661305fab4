// KivoSchemaTreeDialog: the base of the dialogs that edit a condition (LIMIT and REPEAT). It
// declares how the condition editor drives such a dialog, its condition grid, the combination
// box and the grid's two operand trees, so that one editor serves both dialogs. A click on the
// dialog's own surface takes the focus from any cell editor open in the grid.
//
// The tree operations are meant for use once initConditionGrid has found the trees; before that
// they do nothing and answer null or 0.
#pragma once

#include "host/ui/tree_control.h"
#include "kivo/edit/kivo_dialog.h"

#include <vector>

class KivoSchemaTreeDialog : public KivoDialog {
public:
  // The operand trees of the condition grid.
  static constexpr int kLeftTreeId = 1682;
  static constexpr int kRightTreeId = 1683;

  KivoSchemaTreeDialog(host::ui::UINT templateId, host::ui::CWnd *parent)
      : KivoDialog(templateId, parent) {}

  // Selects "AND", sets up the grid's columns and finds its two operand trees.
  virtual void initConditionGrid() = 0;
  // Removes the grid's rows and columns.
  virtual void resetConditionGrid() = 0;
  // Removes the grid's rows; the columns stay.
  virtual void clearConditionGrid() = 0;
  virtual void layoutConditionGrid() = 0;
  virtual void selectCondition(int row) = 0;
  // The row's texts and prompt flag; -1 when there is no such row.
  virtual int getCondition(int row, KivoString &left, KivoString &comparison, KivoString &right,
                           bool &prompted) = 0;
  // Writes a condition row at the row, or a blank row at a special (negative) position.
  virtual void putCondition(int row, const KivoString &left, const KivoString &comparison,
                            const KivoString &right, bool prompted, int rowKind) = 0;
  // Whether the current row's operator is "IS".
  virtual bool isOperatorIs() = 0;
  // False when the combination box has no such entry.
  virtual bool selectCombination(const KivoString &text) = 0;
  virtual KivoString getCombination() = 0;

  virtual void clearLeftTree() = 0;
  virtual host::ui::HTREEITEM insertLeftBranch(host::ui::HTREEITEM parent,
                                               const KivoString &text) = 0;
  virtual host::ui::HTREEITEM insertLeftLeaf(host::ui::HTREEITEM parent,
                                             const KivoString &text) = 0;
  virtual bool getLeftItemPath(std::vector<KivoString> &path, host::ui::HTREEITEM item) = 0;
  // Makes the item the left tree's caret item, with the usual selection notices.
  virtual void selectLeftItem(host::ui::HTREEITEM item) = 0;
  virtual KivoString getLeftItemText(KivoString &text, host::ui::HTREEITEM item) = 0;
  virtual void clearRightTree() = 0;
  virtual host::ui::HTREEITEM insertRightBranch(host::ui::HTREEITEM parent,
                                                const KivoString &text) = 0;
  virtual host::ui::HTREEITEM insertRightLeaf(host::ui::HTREEITEM parent,
                                              const KivoString &text) = 0;
  virtual bool getRightItemPath(std::vector<KivoString> &path, host::ui::HTREEITEM item) = 0;
  virtual void selectRightItem(host::ui::HTREEITEM item) = 0;
  virtual KivoString getRightItemText(KivoString &text, host::ui::HTREEITEM item) = 0;

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  host::ui::LRESULT onLeftButtonDown(host::ui::WPARAM, host::ui::LPARAM);
};
