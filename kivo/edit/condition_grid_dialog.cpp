/*
 * Puts the schema-tree dialog's condition operations into effect through one grid, its two operand
 * trees and an AND/OR box. DoDataExchange attaches the controls; initConditionGrid then fills the
 * box, builds the columns and borrows the operand trees from them. Row operations go straight to
 * the grid, while tree operations go through the borrowed pointers and check them for null first.
 * resetConditionGrid ends the loan, so the trees are out of reach until the next
 * initConditionGrid.
 */
#include "kivo/edit/condition_grid_dialog.h"

#include "host/ui/data_exchange.h"

using namespace host::ui;

KivoConditionGridDialog::KivoConditionGridDialog(UINT templateId, CWnd *parent)
    : KivoSchemaTreeDialog(templateId, parent), grid_(std::make_unique<KivoConditionGrid>()) {}

KivoConditionGridDialog::~KivoConditionGridDialog() = default;

void KivoConditionGridDialog::DoDataExchange(CDataExchange *exchange) {
  KivoSchemaTreeDialog::DoDataExchange(exchange);
  DDX_Control(exchange, kGridId, *grid_);
  DDX_Control(exchange, kCombinationId, combination_);
}

void KivoConditionGridDialog::initConditionGrid() {
  // The entries are added only to an empty box, so initialising again after a reset does not list
  // AND and OR twice.
  if (combination_.m_hWnd != 0 && combination_.GetCount() == 0) {
    combination_.AddString("AND");
    combination_.AddString("OR");
  }
  // Each initialisation goes back to AND, whatever was chosen before.
  selectCombination("AND");
  grid_->initColumns();
  // Columns 0 and 2 hold the left and right operands; column 1 between them is the operator. The
  // pointers taken here are not owned and last only as long as the columns.
  const KivoGridColumn *left = grid_->gridColumn(0);
  const KivoGridColumn *right = grid_->gridColumn(2);
  leftTree_ = left != nullptr ? left->tree() : nullptr;
  rightTree_ = right != nullptr ? right->tree() : nullptr;
}

// The trees go with the columns.
void KivoConditionGridDialog::resetConditionGrid() {
  // Cleared before the reset, so a tree operation that arrives while the columns are going finds
  // null and not a dangling pointer.
  leftTree_ = nullptr;
  rightTree_ = nullptr;
  grid_->reset();
}

void KivoConditionGridDialog::clearConditionGrid() { grid_->deleteAllRows(); }

void KivoConditionGridDialog::layoutConditionGrid() { grid_->fitColumns(); }

void KivoConditionGridDialog::selectCondition(int row) { grid_->selectRow(row); }

// The grid counts this row upwards from the bottom: with three rows, 0 reads the third and 2 the
// first. The answer -1 means that nothing was read.
int KivoConditionGridDialog::getCondition(int row, KivoString &left, KivoString &comparison,
                                          KivoString &right, bool &prompted) {
  return grid_->getConditionRow(row, left, comparison, right, prompted);
}

// A negative row is a special position: -1 to -4 ask for a blank row at the current row, after it,
// at the top or after the last row.
void KivoConditionGridDialog::putCondition(int row, const KivoString &left,
                                           const KivoString &comparison, const KivoString &right,
                                           bool prompted, int rowKind) {
  grid_->putConditionRow(row, left, comparison, right, prompted, rowKind);
}

bool KivoConditionGridDialog::isOperatorIs() { return grid_->isIsRow(); }

bool KivoConditionGridDialog::selectCombination(const KivoString &text) {
  if (combination_.m_hWnd == 0)
    return false;
  // The search covers the whole list and needs a whole entry to match, so "AN" finds nothing and
  // leaves the current choice as it was.
  const int found = combination_.FindStringExact(-1, text.str());
  if (found < 0)
    return false;
  combination_.SetCurSel(found);
  return true;
}

KivoString KivoConditionGridDialog::getCombination() {
  // A box without a window and a box without a choice both give -1 here, and so an empty string.
  const int chosen = combination_.m_hWnd == 0 ? -1 : combination_.GetCurSel();
  return chosen < 0 ? KivoString() : KivoString(combination_.GetLBText(chosen));
}

HTREEITEM KivoConditionGridDialog::insert(KivoSchemaTreeCtrl *tree, HTREEITEM parent,
                                          const KivoString &text, bool branch) {
  return tree == nullptr ? 0 : tree->insertItem(parent, text, branch);
}

void KivoConditionGridDialog::clearLeftTree() {
  if (leftTree_ != nullptr)
    leftTree_->DeleteAllItems();
}

HTREEITEM KivoConditionGridDialog::insertLeftBranch(HTREEITEM parent, const KivoString &text) {
  return insert(leftTree_, parent, text, true);
}

HTREEITEM KivoConditionGridDialog::insertLeftLeaf(HTREEITEM parent, const KivoString &text) {
  return insert(leftTree_, parent, text, false);
}

bool KivoConditionGridDialog::getLeftItemPath(std::vector<KivoString> &path, HTREEITEM item) {
  return leftTree_ != nullptr && leftTree_->getItemPath(path, item);
}

void KivoConditionGridDialog::selectLeftItem(HTREEITEM item) {
  if (leftTree_ != nullptr)
    leftTree_->SelectItem(item);
}

// The text goes out both ways, by reference and as the result. Without a tree the caller's string
// is emptied, so no earlier text is left in it.
KivoString KivoConditionGridDialog::getLeftItemText(KivoString &text, HTREEITEM item) {
  text = leftTree_ != nullptr ? KivoString(leftTree_->GetItemText(item)) : KivoString();
  return text;
}

void KivoConditionGridDialog::clearRightTree() {
  if (rightTree_ != nullptr)
    rightTree_->DeleteAllItems();
}

HTREEITEM KivoConditionGridDialog::insertRightBranch(HTREEITEM parent, const KivoString &text) {
  return insert(rightTree_, parent, text, true);
}

HTREEITEM KivoConditionGridDialog::insertRightLeaf(HTREEITEM parent, const KivoString &text) {
  return insert(rightTree_, parent, text, false);
}

bool KivoConditionGridDialog::getRightItemPath(std::vector<KivoString> &path, HTREEITEM item) {
  return rightTree_ != nullptr && rightTree_->getItemPath(path, item);
}

void KivoConditionGridDialog::selectRightItem(HTREEITEM item) {
  if (rightTree_ != nullptr)
    rightTree_->SelectItem(item);
}

KivoString KivoConditionGridDialog::getRightItemText(KivoString &text, HTREEITEM item) {
  text = rightTree_ != nullptr ? KivoString(rightTree_->GetItemText(item)) : KivoString();
  return text;
}
