// KivoConditionGridDialog: what the LIMIT and REPEAT dialogs share of the schema-tree dialog's
// operations: the condition grid (control 1666, made with the dialog and owned by it), the
// combination box (control 1686) and the grid's two operand trees, found once the grid's columns
// exist. Until then the tree operations do nothing and answer null or 0.
#pragma once

#include "host/ui/simple_controls.h"
#include "kivo/edit/condition_grid.h"
#include "kivo/edit/schema_tree_dialog.h"

#include <memory>

class KivoConditionGridDialog : public KivoSchemaTreeDialog {
public:
  static constexpr int kGridId = 1666;
  static constexpr int kCombinationId = 1686;

  // The grid is made here, so it reads its setting when the dialog is made.
  KivoConditionGridDialog(host::ui::UINT templateId, host::ui::CWnd *parent);
  ~KivoConditionGridDialog() override;

  void DoDataExchange(host::ui::CDataExchange *exchange) override;

  void initConditionGrid() override;
  void resetConditionGrid() override;
  void clearConditionGrid() override;
  void layoutConditionGrid() override;
  void selectCondition(int row) override;
  int getCondition(int row, KivoString &left, KivoString &comparison, KivoString &right,
                   bool &prompted) override;
  void putCondition(int row, const KivoString &left, const KivoString &comparison,
                    const KivoString &right, bool prompted, int rowKind) override;
  bool isOperatorIs() override;
  bool selectCombination(const KivoString &text) override;
  KivoString getCombination() override;

  void clearLeftTree() override;
  host::ui::HTREEITEM insertLeftBranch(host::ui::HTREEITEM parent, const KivoString &text) override;
  host::ui::HTREEITEM insertLeftLeaf(host::ui::HTREEITEM parent, const KivoString &text) override;
  bool getLeftItemPath(std::vector<KivoString> &path, host::ui::HTREEITEM item) override;
  void selectLeftItem(host::ui::HTREEITEM item) override;
  KivoString getLeftItemText(KivoString &text, host::ui::HTREEITEM item) override;
  void clearRightTree() override;
  host::ui::HTREEITEM insertRightBranch(host::ui::HTREEITEM parent,
                                        const KivoString &text) override;
  host::ui::HTREEITEM insertRightLeaf(host::ui::HTREEITEM parent, const KivoString &text) override;
  bool getRightItemPath(std::vector<KivoString> &path, host::ui::HTREEITEM item) override;
  void selectRightItem(host::ui::HTREEITEM item) override;
  KivoString getRightItemText(KivoString &text, host::ui::HTREEITEM item) override;

  [[nodiscard]] KivoConditionGrid &conditionGrid() { return *grid_; }
  [[nodiscard]] KivoSchemaTreeCtrl *leftTree() const { return leftTree_; }
  [[nodiscard]] KivoSchemaTreeCtrl *rightTree() const { return rightTree_; }

protected:
  host::ui::CComboBox combination_;

private:
  static host::ui::HTREEITEM insert(KivoSchemaTreeCtrl *tree, host::ui::HTREEITEM parent,
                                    const KivoString &text, bool branch);

  std::unique_ptr<KivoConditionGrid> grid_;
  KivoSchemaTreeCtrl *leftTree_ = nullptr;
  KivoSchemaTreeCtrl *rightTree_ = nullptr;
};
