/*
 * Edits a list of conditions, one per row, each with a left operand, an operator, a right operand
 * and, unless a setting hides it, a prompt mark. A click is first checked against the prompt rules
 * and then given to the base grid, which opens the cell's editor. The handlers for the trees, the
 * operator list and the literal box end the edit, and choices in the trees and the list are
 * reported to the parent window. Rows holding only placeholder text stand for conditions not yet
 * entered; they count as valid and can be removed together.
 */
#include "kivo/edit/condition_grid.h"

#include "host/ui/colours.h"
#include "host/ui/control_classes.h"
#include "host/ui/menu.h"
#include "host/ui/message_box.h"
#include "kivo/edit/editor_images.h"
#include "kivo/edit/editor_operators.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/settings_lookup.h"

using namespace host::ui;

namespace {

constexpr COLORREF kOperatorColour = rgb(191, 0, 0);
constexpr COLORREF kPromptColour = rgb(0, 191, 0);
constexpr COLORREF kTransparent = rgb(255, 255, 255);
constexpr int kOperandWidth = 145;

bool containsClickToAdd(const KivoString &text) {
  return text.str().find(kGridClickToAdd) != std::string::npos;
}

// Selections made by code carry another action value. They must not end an edit, which is why
// onTreeSelectionChanged asks this first.
bool fromPerson(const NMHDR *header) {
  const UINT action = reinterpret_cast<const NMTREEVIEW *>(header)->action;
  return action == TVC_BYMOUSE || action == TVC_BYKEYBOARD;
}

} // namespace

// The setting is read once, at construction. When it is "true" the prompt column is not created,
// so code that touches that column has to test promptHidden_ first.
KivoConditionGrid::KivoConditionGrid()
    : promptHidden_(lookupSetting("PlexdeckApplication") == KivoString("true")) {}

KivoConditionGrid::~KivoConditionGrid() = default;

void KivoConditionGrid::initColumns() {
  insertColumn(kLeftColumn, loadString(kMsgConditionAttributeTitle), LVCFMT_CENTER, kOperandWidth,
               kLeftColumn, KivoGridColumn::kTree, kBlack, kLeftTreeId, -1, -1);
  insertColumn(kOperatorColumn, loadString(kMsgConditionOperatorTitle), LVCFMT_CENTER, 0,
               kOperatorColumn, KivoGridColumn::kListBox, kOperatorColour, kOperatorListId, -1, -1);
  insertColumn(kRightColumn, loadString(kMsgConditionValueTitle), LVCFMT_CENTER, kOperandWidth,
               kRightColumn, KivoGridColumn::kTreeWithLiteral, kBlack, kRightTreeId, kLiteralEditId,
               -1);
  if (!promptHidden_)
    insertToggleColumn(kPromptColumn, loadString(kMsgConditionPromptColumn), LVCFMT_CENTER, 0,
                       kPromptColumn, KivoGridColumn::kToggle, kPromptColour, kPromptSetMark,
                       kPromptClearMark);
  // These are shortcuts to controls inside the columns, null when a column or its control is
  // missing. They hold only until deleteAllColumns.
  leftTree_ = gridColumn(kLeftColumn) ? gridColumn(kLeftColumn)->tree() : nullptr;
  operatorList_ = gridColumn(kOperatorColumn) ? gridColumn(kOperatorColumn)->listBox() : nullptr;
  rightTree_ = gridColumn(kRightColumn) ? gridColumn(kRightColumn)->tree() : nullptr;
  literalEdit_ = gridColumn(kRightColumn) ? gridColumn(kRightColumn)->editBox() : nullptr;
  // A missing picture only leaves the trees without images.
  if (leftTree_ != nullptr &&
      (leftImages_.GetSafeHandle() != 0 ||
       leftImages_.Create(kTreeBitmapId, kImageWidth, kImageGrowth, kTransparent)))
    leftTree_->SetImageList(&leftImages_, TVSIL_NORMAL);
  // An image list that already has a handle is used again when the columns are rebuilt; Create
  // runs only the first time or after a failure.
  if (rightTree_ != nullptr &&
      (rightImages_.GetSafeHandle() != 0 ||
       rightImages_.Create(kTreeBitmapId, kImageWidth, kImageGrowth, kTransparent)))
    rightTree_->SetImageList(&rightImages_, TVSIL_NORMAL);
  if (operatorList_ != nullptr)
    for (const char *text : kGridOperators)
      operatorList_->AddString(text);
  fitColumns();
}

// The shortcuts are cleared before the columns go, so a handler that runs during the base call
// finds null instead of a control being destroyed.
void KivoConditionGrid::deleteAllColumns() {
  leftTree_ = nullptr;
  operatorList_ = nullptr;
  rightTree_ = nullptr;
  literalEdit_ = nullptr;
  KivoGridCtrl::deleteAllColumns();
}

void KivoConditionGrid::onCellCommitted() {
  // Keeps a blank row at the end for the next condition. The test for 0 comes first so that row -1
  // is not looked up in an empty grid.
  const int count = GetItemCount();
  if (count == 0 || !isBlankRow(count - 1))
    insertBlankRow(kBlankAtEnd);
}

void KivoConditionGrid::editCell(int row, int column) {
  hideEditors();
  KivoGridCtrl::editCell(row, column);
}

// The operator counts as well: a row with both placeholders but "<" instead of "=" is not blank,
// and checkRow then refuses it for its missing left operand.
bool KivoConditionGrid::isBlankRow(int row) const {
  return containsClickToAdd(cellText(row, kLeftColumn)) &&
         containsClickToAdd(cellText(row, kRightColumn)) &&
         cellText(row, kOperatorColumn) == KivoString("=");
}

bool KivoConditionGrid::isPlaceholderRow(int row) { return isBlankRow(row); }

bool KivoConditionGrid::isPrompted(int row) const {
  return !promptHidden_ && cellText(row, kPromptColumn) == KivoString(kPromptSetMark);
}

// A blank row passes, a row without a left operand fails, and a prompted row needs no value.
// Otherwise the right cell must differ from the placeholder: "price", "=" and the placeholder
// fail, but pass once the prompt mark is set. An empty right cell passes, since only the
// placeholder text is compared.
bool KivoConditionGrid::checkRow(int row) {
  if (isBlankRow(row))
    return true;
  if (cellText(row, kLeftColumn) == KivoString(kGridClickToAdd))
    return false;
  if (!promptHidden_ && !cellText(row, kPromptColumn).isEmpty())
    return true;
  return cellText(row, kRightColumn) != KivoString(kGridClickToAdd);
}

// Counts from the bottom: with 4 rows, index 0 is row 3 and index 3 is row 0, while index 4 gives
// row -1 and the answer -1. A blank first row ends the reading for each index. A blank row
// elsewhere is handed out like a condition, placeholders included, unless removeBlankRows ran
// before. On -1 the output arguments are left unchanged.
int KivoConditionGrid::getConditionRow(int index, KivoString &left, KivoString &comparison,
                                       KivoString &right, bool &prompted) {
  const int count = GetItemCount();
  const int row = count - 1 - index;
  if (index < 0 || row < 0 || isBlankRow(0))
    return -1;
  left = cellText(row, kLeftColumn);
  comparison = cellText(row, kOperatorColumn);
  right = cellText(row, kRightColumn);
  prompted = isPrompted(row);
  return index;
}

void KivoConditionGrid::putConditionRow(int row, const KivoString &left,
                                        const KivoString &comparison, const KivoString &right,
                                        bool prompted, int rowKind) {
  // A negative row is a position code for insertBlankRow; the given texts, prompt flag and row
  // kind are then ignored.
  if (row < 0) {
    insertBlankRow(row);
    return;
  }
  // The remaining cells go to the row that setCell answers, which need not be taken as equal to
  // the row asked for.
  const int at = setCell(row, kLeftColumn, left, rowKind);
  setCell(at, kOperatorColumn, comparison, rowKind);
  setCell(at, kRightColumn, prompted ? KivoString() : right, rowKind);
  if (!promptHidden_)
    setCell(at, kPromptColumn, prompted ? KivoString(kPromptSetMark) : KivoString(), rowKind);
}

void KivoConditionGrid::insertBlankRow(int position) {
  const int count = GetItemCount();
  // The current row is held to the last existing one. With 3 rows and row 1 current, "after
  // current" gives 2 and the default gives 1; with no current row (-1) both give 0.
  const int current = std::min(currentRow(), count - 1);
  int at = 0;
  switch (position) {
  case kBlankAtEnd:
    at = count;
    break;
  case kBlankAfterCurrent:
    at = count == 0 ? 0 : current + 1;
    break;
  case kBlankAtTop:
    at = 0;
    break;
  default:
    at = count == 0 ? 0 : std::max(current, 0);
    break;
  }
  // Tested before the new row goes in. If an existing row is incomplete, the selection stays where
  // it is instead of moving to the blank row.
  const bool allValid = firstInvalidRow(0, 0) == -1;
  at = setCell(at, kLeftColumn, kGridClickToAdd, -1);
  setCell(at, kOperatorColumn, "=", -1);
  setCell(at, kRightColumn, kGridClickToAdd, -1);
  RedrawItems(0, GetItemCount() - 1);
  if (allValid)
    selectRow(at);
}

// The end is exclusive and 0 stands for the row count, so (0, 0) checks the whole grid and (2, 3)
// checks row 2 alone. The answer is -1 when no row fails, as in an empty grid.
int KivoConditionGrid::firstInvalidRow(int first, int end) {
  if (end == 0)
    end = GetItemCount();
  for (int row = std::max(first, 0); row < end; ++row)
    if (!checkRow(row))
      return row;
  return -1;
}

void KivoConditionGrid::removeBlankRows() {
  // Runs from the bottom up, because deleting a row moves the rows below it and a forward loop
  // would skip one.
  for (int row = GetItemCount() - 1; row >= 0; --row)
    if (isBlankRow(row))
      DeleteItem(row);
}

// More than a question: an open literal is ended and the focus returns to the grid, yet the answer
// is still true for that call. An open tree or operator list is only reported and stays open.
bool KivoConditionGrid::isEditing() {
  if (literalEdit_ != nullptr && literalEdit_->IsWindowVisible()) {
    endEdit(kRightColumn);
    SetFocus();
    return true;
  }
  for (const CWnd *editor :
       {static_cast<const CWnd *>(leftTree_), static_cast<const CWnd *>(operatorList_),
        static_cast<const CWnd *>(rightTree_)})
    if (editor != nullptr && editor->IsWindowVisible())
      return true;
  return false;
}

bool KivoConditionGrid::isIsRow() {
  const int row = currentRow();
  return row >= 0 && row < GetItemCount() && cellText(row, kOperatorColumn) == KivoString("IS");
}

// The parent gets the tree's window handle with the message, or 0 when there is no such tree.
void KivoConditionGrid::notifyTree(UINT message, UINT id) {
  const KivoSchemaTreeCtrl *tree = id == kLeftTreeId ? leftTree_ : rightTree_;
  notifyParent(message, id, static_cast<LPARAM>(tree != nullptr ? tree->m_hWnd : 0));
}

// The prompt rules come before the grid's own click: a prompted row cannot take "IS" and its
// value is asked for at generation, and an IS row cannot be prompted.
LRESULT KivoConditionGrid::onLeftButtonDown(WPARAM wParam, LPARAM lParam) {
  const POINT point = PointOf(lParam);
  int row = -1;
  int column = -1;
  if (hitTest(point.x, point.y, row, column)) {
    // One list box serves the operator cells of all rows, so "IS" is taken out or put back for the
    // clicked row before the list opens. The exact search keeps it from being removed or added
    // twice.
    if (column == kOperatorColumn && operatorList_ != nullptr) {
      const int is = operatorList_->FindStringExact(-1, "IS");
      if (isPrompted(row)) {
        if (is >= 0)
          operatorList_->DeleteString(is);
      } else if (is < 0) {
        operatorList_->AddString("IS");
      }
    } else if (column == kRightColumn && isPrompted(row)) {
      // Returning here keeps the click from the base grid, so no editor opens on the value.
      showMessage(kMsgPromptedValueNotEdited, MB_OK, 0);
      return 0;
    } else if (column == kPromptColumn && !promptHidden_) {
      if (cellText(row, kOperatorColumn) == KivoString("IS")) {
        showMessage(kMsgIsRowNotPrompted, MB_OK, 0);
        return 0;
      }
      // An empty mark means the row is not prompted yet. Its value is cleared before the grid
      // handles the click, matching putConditionRow, which stores no value for a prompted row.
      if (cellText(row, kPromptColumn).isEmpty())
        SetItemText(row, kRightColumn, "");
    }
  }
  LRESULT result = 0;
  // The grid's own click handler is looked up in the base class's map; a search in this class's
  // map would find this method again and recurse.
  const MessageMap *base = KivoGridCtrl::GetMessageMap();
  if (const MessageMapEntry *entry =
          base->find(MessageMapEntry::Kind::Message, WM_LBUTTONDOWN, 0, 0))
    entry->handler(*this, 0, wParam, lParam, result);
  return result;
}

LRESULT KivoConditionGrid::onContextMenu(WPARAM, LPARAM lParam) {
  // Unlike isBlankRow, this test ignores the operator and wants the exact placeholder in both
  // operand cells.
  showRowMenu(PointOf(lParam), kMenuId, [this](int row) {
    return cellText(row, kLeftColumn) == KivoString(kGridClickToAdd) &&
           cellText(row, kRightColumn) == KivoString(kGridClickToAdd);
  });
  return 0;
}

void KivoConditionGrid::onOperatorChanged() {
  // The edit ends first, so the parent can read the chosen operator from the cell when the message
  // arrives.
  endEdit(kOperatorColumn);
  notifyParent(kOperatorChosenMessage, static_cast<WPARAM>(currentRow()), 0);
}

void KivoConditionGrid::onOperatorLostFocus() {
  // A hidden list means its edit has already ended, for instance through onOperatorChanged, and
  // must not be ended again.
  if (operatorList_ != nullptr && operatorList_->IsWindowVisible())
    endEdit(kOperatorColumn);
}

// The literal stays open while the focus only passes to its own tree.
void KivoConditionGrid::onLiteralLostFocus() {
  if (literalEdit_ == nullptr || !literalEdit_->IsWindowVisible())
    return;
  const CWnd *focus = CWnd::GetFocus();
  if (focus != nullptr && rightTree_ != nullptr && focus->m_hWnd == rightTree_->m_hWnd)
    literalEdit_->SetFocus();
  else
    endEdit(kRightColumn);
}

void KivoConditionGrid::onTreeExpanding(UINT id, NMHDR *, LRESULT *result) {
  *result = 0;
  // The result 0 lets the expansion go on. The parent is told only while the tree has a pending
  // item, so it can supply the children.
  const KivoSchemaTreeCtrl *tree = id == kLeftTreeId ? leftTree_ : rightTree_;
  if (tree != nullptr && tree->pendingItem() != 0)
    notifyTree(kExpandMessage, id);
}

void KivoConditionGrid::onTreeSelectionChanged(UINT id, NMHDR *header, LRESULT *result) {
  *result = 0;
  KivoSchemaTreeCtrl *tree = id == kLeftTreeId ? leftTree_ : rightTree_;
  const HTREEITEM item = reinterpret_cast<const NMTREEVIEW *>(header)->itemNew.hItem;
  // Choosing a branch only moves through the tree; a value comes from a leaf.
  if (tree == nullptr || item == 0 || tree->isBranch(item))
    return;
  // A person's choice closes the cell, except that the literal item in the right tree turns the
  // cell over to the edit box. A selection made by code closes nothing, but the parent still hears
  // of the leaf below.
  if (fromPerson(header)) {
    if (id == kLeftTreeId)
      endEdit(kLeftColumn);
    else if (tree->GetItemText(item) == kGridLiteralItem)
      transferCell(kRightColumn, currentRow(), true);
    else
      endEdit(kRightColumn);
  }
  notifyTree(kLeafSelectedMessage, id);
}

// A double-click on "Literal" opens the literal, as choosing it does: ending the edit would
// write an empty literal, since "Literal" is already chosen when the cell opens on a literal.
// The double-click that follows a click which already closed the tree is stale.
void KivoConditionGrid::onTreeDoubleClick(UINT id, NMHDR *, LRESULT *) {
  const KivoSchemaTreeCtrl *tree = id == kLeftTreeId ? leftTree_ : rightTree_;
  if (tree == nullptr || !tree->IsWindowVisible())
    return;
  if (id == kRightTreeId && rightTree_->selectedLeaf() != 0 &&
      rightTree_->GetItemText(rightTree_->selectedLeaf()) == kGridLiteralItem) {
    transferCell(kRightColumn, currentRow(), true);
    return;
  }
  endEdit(id == kLeftTreeId ? kLeftColumn : kRightColumn);
}

void KivoConditionGrid::onTreeLostFocus(UINT id, NMHDR *, LRESULT *) {
  const KivoSchemaTreeCtrl *tree = id == kLeftTreeId ? leftTree_ : rightTree_;
  // Ending an edit hides the tree and may itself move the focus, so only a tree still visible is
  // handled.
  if (tree != nullptr && tree->IsWindowVisible())
    endEdit(id == kLeftTreeId ? kLeftColumn : kRightColumn);
}

void KivoConditionGrid::onInsertRow() { putConditionRow(kBlankAtCurrent, "", "", "", false, -1); }

// Deleting the last row puts a new one in, so there is still a row to click.
void KivoConditionGrid::onDeleteRow() {
  deleteCurrentRow();
  if (GetItemCount() == 0)
    putConditionRow(kBlankAtCurrent, "", "", "", false, -1);
}

// Built once on top of the base grid's map. Tree notices are listed in both their ANSI and Unicode
// forms, because the control may send either. The ranges run from the left tree's id to the right
// one's, and the handlers treat an id other than the left as the right tree, so no other control
// should get an id between them.
const MessageMap *KivoConditionGrid::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(KivoGridCtrl::GetMessageMap())
          .on(WM_LBUTTONDOWN, &KivoConditionGrid::onLeftButtonDown)
          .on(WM_CONTEXTMENU, &KivoConditionGrid::onContextMenu)
          .command(kInsertRowCommand, &KivoConditionGrid::onInsertRow)
          .command(kDeleteRowCommand, &KivoConditionGrid::onDeleteRow)
          .control(LBN_SELCHANGE, kOperatorListId, &KivoConditionGrid::onOperatorChanged)
          .control(LBN_KILLFOCUS, kOperatorListId, &KivoConditionGrid::onOperatorLostFocus)
          .control(EN_KILLFOCUS, kLiteralEditId, &KivoConditionGrid::onLiteralLostFocus)
          .notifyRange(TVN_ITEMEXPANDING, kLeftTreeId, kRightTreeId,
                       &KivoConditionGrid::onTreeExpanding)
          .notifyRange(TVN_ITEMEXPANDINGW, kLeftTreeId, kRightTreeId,
                       &KivoConditionGrid::onTreeExpanding)
          .notifyRange(TVN_SELCHANGED, kLeftTreeId, kRightTreeId,
                       &KivoConditionGrid::onTreeSelectionChanged)
          .notifyRange(TVN_SELCHANGEDW, kLeftTreeId, kRightTreeId,
                       &KivoConditionGrid::onTreeSelectionChanged)
          .notifyRange(NM_DBLCLK, kLeftTreeId, kRightTreeId, &KivoConditionGrid::onTreeDoubleClick)
          .notifyRange(NM_KILLFOCUS, kLeftTreeId, kRightTreeId,
                       &KivoConditionGrid::onTreeLostFocus);
  return &map;
}
