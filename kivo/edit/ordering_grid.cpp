/*
 * Keeps sort keys as the texts of grid rows: putRow turns the flags into loaded strings, and
 * getRow compares the cells with the same strings to get the flags back. When a cell is committed,
 * onCellCommitted sees that a blank row ends the list. Paths are checked against a tree borrowed
 * from the attribute column, so initColumns must run before a strict check can accept an unquoted
 * path. Tree events end the cell edit and pass the tree's handle on to the parent.
 */
#include "kivo/edit/ordering_grid.h"

#include "host/ui/colours.h"
#include "host/ui/control_classes.h"
#include "host/ui/menu.h"
#include "kivo/edit/editor_images.h"
#include "kivo/foundation/messages.h"

#include <algorithm>

using namespace host::ui;

namespace {

constexpr COLORREF kBlue = rgb(0, 0, 191);
constexpr COLORREF kDarkBlue = rgb(0, 0, 127);
constexpr UINT kImagesBitmap = 422;
constexpr int kAttributeWidth = 145;

enum Column { kAttribute = 0, kOrder, kDescending, kIgnoreCase };

// The cells hold these texts as their state, so writers and comparisons must load the same
// strings; a differing text would make a toggled cell read as false.
KivoString textOrderText() { return loadString(kMsgSortTextOrder); }
KivoString numericOrderText() { return loadString(kMsgSortNumericOrder); }
KivoString yesText() { return loadString(kMsgGridYes); }
KivoString noText() { return loadString(kMsgGridNo); }

} // namespace

KivoOrderingGrid::KivoOrderingGrid() {
  if (!images_.Create(kImagesBitmap, kImageWidth, kImageGrowth, kWhite))
    images_.DeleteImageList();
}

KivoOrderingGrid::~KivoOrderingGrid() = default;

void KivoOrderingGrid::initColumns() {
  KivoGridCtrl::initColumns();
  insertColumn(kAttribute, loadString(kMsgSortAttributeTitle), LVCFMT_CENTER, kAttributeWidth,
               kAttribute, KivoGridColumn::kTree, kBlack, kAttributeTreeId, -1, -1);
  insertToggleColumn(kOrder, loadString(kMsgSortTextOrder), LVCFMT_CENTER, 0, kOrder,
                     KivoGridColumn::kToggle, kBlue, textOrderText(), numericOrderText());
  insertToggleColumn(kDescending, loadString(kMsgSortDescendingTitle), LVCFMT_CENTER, 0,
                     kDescending, KivoGridColumn::kToggle, kDarkBlue, yesText(), noText());
  insertToggleColumn(kIgnoreCase, loadString(kMsgSortIgnoreCaseTitle), LVCFMT_CENTER, 0,
                     kIgnoreCase, KivoGridColumn::kToggle, kBlue, yesText(), noText());
  const KivoGridColumn *attribute = gridColumn(kAttribute);
  tree_ = attribute != nullptr ? attribute->tree() : nullptr;
  if (tree_ != nullptr && images_.GetSafeHandle() != 0)
    tree_->SetImageList(&images_, TVSIL_NORMAL);
  fitColumns();
}

void KivoOrderingGrid::deleteAllColumns() {
  // Cleared before the base class removes the column that owns the tree, so later checks meet null
  // and not a dead pointer.
  tree_ = nullptr;
  KivoGridCtrl::deleteAllColumns();
}

// Blank means the add text together with the default toggles. A row with the add text but, say,
// descending switched on is not blank, and checkRow reports it as invalid.
bool KivoOrderingGrid::isBlankRow(int row) const {
  return cellText(row, kAttribute).find(kGridClickToAdd) >= 0 &&
         cellText(row, kOrder) == textOrderText() && cellText(row, kDescending) == noText() &&
         cellText(row, kIgnoreCase) == yesText();
}

bool KivoOrderingGrid::isPlaceholderRow(int row) { return isBlankRow(row); }

void KivoOrderingGrid::onCellCommitted() {
  const int count = GetItemCount();
  // A filled last row gets a new blank row after it. An existing blank row is selected only when
  // no row fails the strict check, so the selection is not pulled away from an unfinished key.
  if (count == 0 || !isBlankRow(count - 1))
    putRow(kAtEnd, KivoString(), false, false, false);
  else if (firstInvalidRow(0, 0) == -1)
    selectRow(count - 1);
}

int KivoOrderingGrid::getRow(int row, KivoString &path, bool &textOrder, bool &descending,
                             bool &ignoreCase) {
  if (row < 0 || row >= GetItemCount() || isBlankRow(0))
    return -1;
  path = cellText(row, kAttribute);
  textOrder = cellText(row, kOrder) == textOrderText();
  descending = cellText(row, kDescending) == yesText();
  ignoreCase = cellText(row, kIgnoreCase) == yesText();
  return row;
}

void KivoOrderingGrid::setRowTexts(int row, const KivoString &path, const KivoString &order,
                                   const KivoString &descending, const KivoString &ignoreCase) {
  // The other cells use the row that the first setCell returns, which keeps the key in one row
  // even if that differs from the row asked for.
  const int inserted = setCell(row, kAttribute, path, -1);
  setCell(inserted, kOrder, order, -1);
  setCell(inserted, kDescending, descending, -1);
  setCell(inserted, kIgnoreCase, ignoreCase, -1);
}

void KivoOrderingGrid::putRow(int row, const KivoString &path, bool textOrder, bool descending,
                              bool ignoreCase) {
  // A negative row uses neither the path nor the flags: the false values passed by onInsertRow
  // never show, as a blank row has ignore case on.
  if (row >= 0) {
    setRowTexts(row, path, textOrder ? textOrderText() : numericOrderText(),
                descending ? yesText() : noText(), ignoreCase ? yesText() : noText());
    return;
  }
  insertBlankRow(row);
}

void KivoOrderingGrid::insertBlankRow(int position) {
  const int count = GetItemCount();
  int row = 0;
  switch (position) {
  case kAtEnd:
    row = count;
    break;
  case kAfterCurrentRow:
    row = count == 0 ? 0 : currentRow() + 1;
    break;
  case kAtTop:
    row = 0;
    break;
  default:
    row = count == 0 ? 0 : currentRow();
    break;
  }
  // With three rows, kAtEnd gives 3, the place after the last row, and a current row of -1 becomes
  // 0.
  row = std::clamp(row, 0, count);
  // Checked before the insertion, and not without effect: the strict check can reset an unknown
  // path to the add text.
  const bool allValid = firstInvalidRow(0, 0) == -1;
  setRowTexts(row, kGridClickToAdd, textOrderText(), noText(), yesText());
  RedrawItems(0, GetItemCount() - 1);
  if (allValid)
    selectRow(row);
}

bool KivoOrderingGrid::checkRow(int row, bool strict) {
  if (isBlankRow(row))
    return true;
  const KivoString path = cellText(row, kAttribute);
  if (path == kGridClickToAdd)
    return false;
  // A path with a double quote is accepted without a lookup. Any other path needs the tree, so
  // without a tree it is reset and the row fails.
  if (strict && path.find('"') < 0 &&
      (tree_ == nullptr || !tree_->selectPathText(path))) {
    SetItemText(row, kAttribute, kGridClickToAdd);
    return false;
  }
  return true;
}

int KivoOrderingGrid::firstInvalidRow(int first, int end) {
  const int last = end == 0 ? GetItemCount() : end;
  for (int row = first; row < last; ++row)
    if (!checkRow(row, true))
      return row;
  return -1;
}

void KivoOrderingGrid::removeBlankRows() {
  // Runs from the bottom up because a deletion shifts the rows below it, while the indexes still
  // to be visited stay valid.
  for (int row = GetItemCount() - 1; row >= 0; --row)
    if (isBlankRow(row))
      DeleteItem(row);
}

bool KivoOrderingGrid::isAttributeTreeShown() const {
  return tree_ != nullptr && tree_->IsWindowVisible();
}

void KivoOrderingGrid::onTreeDoubleClick(NMHDR *, LRESULT *) { endEdit(kAttribute); }

void KivoOrderingGrid::onTreeLostFocus(NMHDR *, LRESULT *) {
  if (isAttributeTreeShown())
    endEdit(kAttribute);
}

void KivoOrderingGrid::onTreeExpanding(NMHDR *, LRESULT *) {
  if (tree_ != nullptr && tree_->pendingItem() != 0)
    notifyParent(kTreeExpandMessage, kAttributeTreeId, static_cast<LPARAM>(tree_->m_hWnd));
}

void KivoOrderingGrid::onTreeSelectionChanged(NMHDR *header, LRESULT *) {
  if (tree_ == nullptr || tree_->selectedLeaf() == 0)
    return;
  const UINT action = reinterpret_cast<const NMTREEVIEW *>(header)->action;
  // A selection made by code carries another action and leaves the edit open, but the parent is
  // told of the leaf either way.
  if (action == TVC_BYMOUSE || action == TVC_BYKEYBOARD)
    endEdit(kAttribute);
  notifyParent(kTreeLeafMessage, kAttributeTreeId, static_cast<LPARAM>(tree_->m_hWnd));
}

LRESULT KivoOrderingGrid::onContextMenu(WPARAM, LPARAM lParam) {
  showRowMenu(PointOf(lParam), kMenuId,
              [this](int row) { return cellText(row, kAttribute) == kGridClickToAdd; });
  return 0;
}

void KivoOrderingGrid::onInsertRow() { putRow(kAtCurrentRow, KivoString(), false, false, false); }

void KivoOrderingGrid::onDeleteRow() {
  deleteCurrentRow();
  // Deleting the last remaining row would leave nothing to click for a new key, so a blank row is
  // put back.
  if (GetItemCount() == 0)
    putRow(kAtCurrentRow, KivoString(), false, false, false);
}

const MessageMap *KivoOrderingGrid::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(KivoGridCtrl::GetMessageMap())
          .notify(NM_DBLCLK, kAttributeTreeId, &KivoOrderingGrid::onTreeDoubleClick)
          .notify(NM_KILLFOCUS, kAttributeTreeId, &KivoOrderingGrid::onTreeLostFocus)
          .notify(TVN_ITEMEXPANDING, kAttributeTreeId, &KivoOrderingGrid::onTreeExpanding)
          .notify(TVN_ITEMEXPANDINGW, kAttributeTreeId, &KivoOrderingGrid::onTreeExpanding)
          .notify(TVN_SELCHANGED, kAttributeTreeId, &KivoOrderingGrid::onTreeSelectionChanged)
          .notify(TVN_SELCHANGEDW, kAttributeTreeId, &KivoOrderingGrid::onTreeSelectionChanged)
          .on(WM_CONTEXTMENU, &KivoOrderingGrid::onContextMenu)
          .command(kInsertCommand, &KivoOrderingGrid::onInsertRow)
          .command(kDeleteCommand, &KivoOrderingGrid::onDeleteRow);
  return &map;
}
