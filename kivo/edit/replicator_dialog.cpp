/*
 * Drives the window in which a REPEAT is composed: an object tree with a class list, a condition
 * grid, an ordering grid and a recursion mode that reuses the same window. The dialog handles
 * layout and control state, passes the user's choices to the editor and takes tree items through
 * its insert methods. Branches are filled on demand, when an expand notification is handed to the
 * editor. Opening a cell editor enlarges its grid over the other one, and putGridsBack restores
 * both. OK and Cancel look at recursionMode_ first, since in that mode they leave it and not the
 * dialog.
 */
#include "kivo/edit/replicator_dialog.h"

#include "host/ui/colours.h"
#include "host/ui/data_exchange.h"
#include "host/ui/wait_cursor.h"
#include "host/ui/window_system.h"
#include "kivo/edit/editor_images.h"
#include "kivo/edit/replicator_editor.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/services/word_window_lock.h"

using namespace host::ui;

namespace {

constexpr UINT kTreeLeafMessage = WM_USER + 11;
constexpr UINT kTreeExpandMessage = WM_USER + 12;
constexpr UINT kOperatorMessage = WM_USER + 30;
constexpr UINT kObjectImages = 413;

// Measured once from the template's layout: the margin below the recursion text, how far the
// condition grid grows down to the ordering grid's bottom, how far the ordering grid moves up to
// the condition grid's top, and the height of the recursion part.
struct Sizes {
  bool measured = false;
  int margin = 0;
  int conditionGain = 0;
  int orderingGain = 0;
  int recursionPart = 0;
};
// One set is kept for the whole run of the program: the first dialog measures, and later ones
// reuse the values.
Sizes &sizes() {
  static Sizes kept;
  return kept;
}

} // namespace

KivoReplicatorDialog::KivoReplicatorDialog(KivoReplicatorEditor &editor, CWnd *parent)
    : KivoConditionGridDialog(kTemplateId, parent), editor_(editor),
      orderingGrid_(std::make_unique<KivoOrderingGrid>()) {}

KivoReplicatorDialog::~KivoReplicatorDialog() = default;

void KivoReplicatorDialog::DoDataExchange(CDataExchange *exchange) {
  KivoConditionGridDialog::DoDataExchange(exchange);
  DDX_Control(exchange, kObjectTree, objectTree_);
  DDX_Control(exchange, kClassList, classList_);
  DDX_Control(exchange, kOrderingGridId, *orderingGrid_);
}

RECT KivoReplicatorDialog::placeOf(int id) const {
  const CWnd *control = GetDlgItem(id);
  return control != nullptr ? GetWindowPlacement(control->m_hWnd) : RECT{};
}

void KivoReplicatorDialog::moveControl(int id, const RECT &rect) {
  if (CWnd *control = GetDlgItem(id))
    control->MoveWindow(rect);
}

void KivoReplicatorDialog::showControl(int id, bool show) {
  if (CWnd *control = GetDlgItem(id))
    control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void KivoReplicatorDialog::enableChoice(bool on) {
  for (const int id : {static_cast<int>(IDOK), kConditionsBox})
    if (CWnd *control = GetDlgItem(id))
      control->EnableWindow(on);
}

void KivoReplicatorDialog::measure() {
  Sizes &kept = sizes();
  if (kept.measured)
    return;
  kept.measured = true;
  // If the client bottom is 400, the recursion text ends at 390 and its label starts at 340, the
  // margin is 10 and the recursion part 60. With the condition grid from 100 to 200 and the
  // ordering grid from 220 to 320, both gains are 120.
  const RECT client = host::ui::GetClientRect(m_hWnd);
  const RECT recursion = placeOf(kRecursionText);
  const RECT conditions = placeOf(kConditionGridId);
  const RECT ordering = placeOf(kOrderingGridId);
  kept.margin = client.bottom - recursion.bottom;
  kept.conditionGain = ordering.bottom - conditions.bottom;
  kept.orderingGain = ordering.top - conditions.top;
  kept.recursionPart = recursion.bottom - placeOf(kRecursionLabel).top + kept.margin;
}

bool KivoReplicatorDialog::OnInitDialog() {
  CWaitCursor wait;
  // The platform's initialisation only: the caption below is the dialog's own.
  CDialog::OnInitDialog();
  // Noted before anything below can change the lock, so that restoreWordWindow can return to it.
  lockAtOpen_ = isWordWindowLocked();
  // Hidden until it is filled; showConditions below relies on this too, as it swaps the Word
  // window lock only for a visible window.
  ShowWindow(SW_HIDE);
  SetWindowText("REPEAT Command");
  // Measured and noted before showConditions(false) below shortens the window, since the sizes and
  // places must be those of the full template.
  measure();
  conditionPlace_ = placeOf(kConditionGridId);
  orderingPlace_ = placeOf(kOrderingGridId);
  sortLabelPlace_ = placeOf(kSortLabel);
  uniquePlace_ = placeOf(kUniqueBox);
  enableChoice(false);
  if (images_.GetSafeHandle() != 0 || images_.Create(kObjectImages, kImageWidth, kImageGrowth, kWhite))
    objectTree_.SetImageList(&images_, TVSIL_NORMAL);
  classList_.ResetContent();
  CenterWindow();
  showConditions(false);
  if (CWnd *q = GetDlgItem(kQBox))
    q->EnableWindow(true);
  CheckDlgButton(kQBox, BST_UNCHECKED);
  editor_.startEditing();
  // startEditing may have ended the dialog, and its controls must not be touched then.
  if (!IsWindow(m_hWnd))
    return true;
  conditionGrid().ShowWindow(SW_SHOW);
  orderingGrid_->ShowWindow(SW_SHOW);
  ShowWindow(SW_SHOW);
  return true;
}

void KivoReplicatorDialog::restoreWordWindow() const { enableWordWindowUpdates(lockAtOpen_ ? 0 : 1); }

// ---- the conditions part ----

void KivoReplicatorDialog::setBottom(int bottom) {
  // bottom is a client coordinate, so the title and borders are added: a window 430 high with a
  // client area of 400 has a frame of 30, and a bottom of 300 gives a height of 330.
  const RECT window = host::ui::GetWindowRect(m_hWnd);
  const RECT client = host::ui::GetClientRect(m_hWnd);
  const int frame = (window.bottom - window.top) - (client.bottom - client.top);
  MoveWindow(window.left, window.top, window.right - window.left, bottom + frame);
}

void KivoReplicatorDialog::showConditions(bool on) {
  CheckDlgButton(kConditionsBox, on ? BST_CHECKED : BST_UNCHECKED);
  const Sizes &kept = sizes();
  // In recursion mode the window is already shorter by this part; with the text ending at 390, a
  // margin of 10 and a part of 60, the new bottom is 340 and not 400.
  const int part = recursionMode_ ? kept.recursionPart : 0;
  if (on) {
    setBottom(placeOf(kRecursionText).bottom + kept.margin - part);
    conditionGrid().onCellCommitted();
    orderingGrid_->onCellCommitted();
  } else {
    // The window ends just below the object tree, so the grids stay in place beyond its edge.
    setBottom(placeOf(kObjectTree).bottom + kept.margin);
    conditionGrid().removeBlankRows();
    orderingGrid_->removeBlankRows();
  }
  conditionGrid().fitColumns();
  orderingGrid_->fitColumns();
  if (IsWindowVisible())
    swapWordWindowLock(on ? 0 : 1);
  for (const int id : {kConditionLabel, kJoinerLabel, kJoiner})
    showControl(id, on);
}

bool KivoReplicatorDialog::isConditionsTicked() const {
  return IsDlgButtonChecked(kConditionsBox) == BST_CHECKED;
}

void KivoReplicatorDialog::onConditionsClicked() { showConditions(isConditionsTicked()); }

void KivoReplicatorDialog::growConditionGrid() {
  // Starts from the saved place and not the present one, so opening a second cell does not make
  // the grid grow again.
  RECT grown = conditionPlace_;
  grown.bottom += sizes().conditionGain;
  conditionGrid().MoveWindow(grown);
  orderingGrid_->ShowWindow(SW_HIDE);
  showControl(kSortLabel, false);
  showControl(kUniqueBox, false);
  grown_ = Grown::conditions;
}

void KivoReplicatorDialog::growOrderingGrid() {
  const int shift = sizes().orderingGain;
  RECT grown = orderingPlace_;
  grown.top -= shift;
  orderingGrid_->MoveWindow(grown);
  conditionGrid().ShowWindow(SW_HIDE);
  for (const int id : {kConditionLabel, kJoinerLabel, kJoiner})
    showControl(id, false);
  // The label and the box go up by the same shift as the grid's top, so they keep their distance
  // from it.
  for (const auto &[id, place] : {std::pair{kSortLabel, sortLabelPlace_}, {kUniqueBox, uniquePlace_}})
    moveControl(id, RECT{place.left, place.top - shift, place.right, place.bottom - shift});
  grown_ = Grown::ordering;
}

void KivoReplicatorDialog::putGridsBack() {
  if (grown_ == Grown::none)
    return;
  conditionGrid().MoveWindow(conditionPlace_);
  orderingGrid_->MoveWindow(orderingPlace_);
  moveControl(kSortLabel, sortLabelPlace_);
  moveControl(kUniqueBox, uniquePlace_);
  conditionGrid().ShowWindow(SW_SHOW);
  orderingGrid_->ShowWindow(SW_SHOW);
  for (const int id : {kSortLabel, kUniqueBox})
    showControl(id, true);
  // These three belong to the conditions part, so they return only if it is open.
  const bool on = isConditionsTicked();
  for (const int id : {kConditionLabel, kJoinerLabel, kJoiner})
    showControl(id, on);
  grown_ = Grown::none;
}

LRESULT KivoReplicatorDialog::onCellEditor(WPARAM row, LPARAM grid) {
  // A negative row means the editor has closed. It arrives in an unsigned WPARAM, so the signed
  // cast is needed for -1 to test as less than zero.
  const int opened = static_cast<int>(static_cast<std::intptr_t>(row));
  const auto from = static_cast<HWND>(grid);
  if (from == conditionGrid().m_hWnd) {
    if (opened < 0) {
      putGridsBack();
      return 0;
    }
    editor_.conditionRowSelected(conditionGrid().cellText(opened, 0));
    growConditionGrid();
  } else if (from == orderingGrid_->m_hWnd) {
    if (opened < 0) {
      putGridsBack();
      return 0;
    }
    editor_.orderingEditor().resetSortTree();
    growOrderingGrid();
  }
  return 0;
}

// ---- recursion ----

void KivoReplicatorDialog::setRecursionMode(bool on) {
  // The height is changed by a difference, so a repeated call with the same mode has to stop here:
  // with a part of 60 it would cut another 60.
  if (on == recursionMode_)
    return;
  recursionMode_ = on;
  swapWordWindowLock(on ? 1 : 0);
  const RECT window = host::ui::GetWindowRect(m_hWnd);
  const int part = sizes().recursionPart;
  MoveWindow(window.left, window.top, window.right - window.left,
             window.bottom - window.top + (on ? -part : part));
  showControl(kRemoveRecursion, on);
  for (const int id : {kRecursionButton, kRecursionText, kRecursionLabel, kNameLabel, kNameEdit,
                       kConditionsBox, kQBox})
    showControl(id, !on);
  if (CWnd *ok = GetDlgItem(IDOK))
    ok->SetWindowText(on ? "&Accept" : "&OK");
  SetDlgItemText(kHeading, on ? "Select recursive relationships" : "Select objects to REPEAT");
  SetWindowText(on ? "REPEAT Command: Recursion" : "REPEAT Command");
}

void KivoReplicatorDialog::setRecursionText(const KivoString &text) {
  SetDlgItemText(kRecursionText, text.str());
  if (CWnd *button = GetDlgItem(kRecursionButton))
    button->SetWindowText(text.isEmpty() ? "Add" : "Modify");
}

KivoString KivoReplicatorDialog::getRecursionText() const {
  return KivoString(GetDlgItemText(kRecursionText));
}

void KivoReplicatorDialog::onRecursionClicked() {
  if (!checkRows())
    return;
  editor_.beginRecursion();
  // Recursion mode also after a failure, which Cancel leaves again.
  setRecursionMode(true);
}

void KivoReplicatorDialog::onRemoveRecursion() {
  if (!recursionMode_)
    return;
  setRecursionMode(false);
  editor_.removeRecursion();
}

// ---- OK, Cancel, Help ----

bool KivoReplicatorDialog::checkRows() {
  // The row is sought before blank rows are removed, so its number still fits the grid when it is
  // selected.
  int row = conditionGrid().firstInvalidRow(0, 0);
  if (row >= 0) {
    conditionGrid().selectRow(row);
    warningMessage(kMsgConditionRowIncomplete);
    return false;
  }
  conditionGrid().removeBlankRows();
  row = orderingGrid_->firstInvalidRow(0, 0);
  if (row >= 0) {
    orderingGrid_->selectRow(row);
    warningMessage(kMsgSortRowIncomplete);
    return false;
  }
  orderingGrid_->removeBlankRows();
  return true;
}

void KivoReplicatorDialog::OnOK() {
  if (recursionMode_) {
    if (!checkRows())
      return;
    setRecursionMode(false);
    editor_.acceptRecursion();
    return;
  }
  const bool ticked = isConditionsTicked();
  // While a cell is being edited OK does nothing, so a half-entered row is not accepted. With the
  // box unticked the grids are out of sight, and neither this test nor checkRows applies.
  if (ticked && (conditionGrid().isEditing() || orderingGrid_->isAttributeTreeShown()))
    return;
  if (getName().isEmpty()) {
    warningMessage(kMsgLimitNameMissing);
    if (CWnd *name = GetDlgItem(kNameEdit))
      name->SetFocus();
    return;
  }
  if (ticked && !checkRows())
    return;
  putGridsBack();
  swapWordWindowLock(0);
  editor_.accept();
  if (success_)
    EndDialog(IDOK);
}

void KivoReplicatorDialog::OnCancel() {
  // In recursion mode Cancel ends only that mode and goes back to the object choice; the dialog
  // itself stays open until Cancel is pressed again.
  if (recursionMode_) {
    setRecursionMode(false);
    editor_.cancelRecursion();
    return;
  }
  putGridsBack();
  swapWordWindowLock(0);
  EndDialog(IDCANCEL);
}

int KivoReplicatorDialog::onHelp() {
  putGridsBack();
  swapWordWindowLock(0);
  editor_.showHelp();
  return KivoDialog::onHelp();
}

// ---- the object tree and the class list ----

void KivoReplicatorDialog::onObjectSelected(NMHDR *, LRESULT *) {
  const HTREEITEM leaf = objectTree_.selectedLeaf();
  // Only a leaf can be repeated. Anything else empties the name and the classes and turns off OK
  // and the conditions box, so no earlier choice is left to accept.
  if (leaf != 0) {
    enableChoice(true);
    editor_.selectRelationship(leaf);
    return;
  }
  setName(KivoString());
  enableChoice(false);
  clearClasses();
}

void KivoReplicatorDialog::onObjectExpanding(NMHDR *, LRESULT *) {
  // Filling happens here, as the branch opens; an item without a parent is expanded as an object,
  // any other as a relationship.
  const HTREEITEM item = objectTree_.pendingItem();
  if (item == 0)
    return;
  if (objectTree_.GetParentItem(item) == 0)
    editor_.expandObjectItem(item);
  else
    editor_.expandRelationshipItem(item);
}

void KivoReplicatorDialog::clearObjectTree() { objectTree_.DeleteAllItems(); }

HTREEITEM KivoReplicatorDialog::insertObjectItem(HTREEITEM parent, const KivoString &text,
                                                 bool hasChildren) {
  return objectTree_.insertItem(parent, text, hasChildren);
}

std::vector<KivoString> KivoReplicatorDialog::objectPathBelowTop(HTREEITEM item) const {
  std::vector<KivoString> path;
  objectTree_.getItemPath(path, item);
  // The top item is given separately by topLevelText; the check keeps erase away from an empty
  // vector.
  if (!path.empty())
    path.erase(path.begin());
  return path;
}

KivoString KivoReplicatorDialog::topLevelText(HTREEITEM item) const {
  const HTREEITEM top = objectTree_.rootItemOf(item);
  return top == 0 ? KivoString() : KivoString(objectTree_.GetItemText(top));
}

HTREEITEM KivoReplicatorDialog::findObjectItem(HTREEITEM parent, const KivoString &text) const {
  return parent == 0 ? objectTree_.findItem(0, text) : objectTree_.findChildItem(parent, text);
}

void KivoReplicatorDialog::expandObjectItem(HTREEITEM item) { objectTree_.Expand(item, TVE_EXPAND); }

void KivoReplicatorDialog::selectObjectItem(HTREEITEM item) { objectTree_.SelectItem(item); }

void KivoReplicatorDialog::selectFirstObject() {
  const HTREEITEM first = objectTree_.GetRootItem();
  if (first == 0)
    return;
  // Expanded before a child is asked for, because onObjectExpanding has to have the children put
  // in first.
  objectTree_.Expand(first, TVE_EXPAND);
  if (const HTREEITEM child = objectTree_.GetChildItem(first))
    objectTree_.SelectItem(child);
}

void KivoReplicatorDialog::clearClasses() { classList_.ResetContent(); }

void KivoReplicatorDialog::addClass(const KivoString &alias) { classList_.AddString(alias.str()); }

bool KivoReplicatorDialog::selectClass(const KivoString &alias) {
  // The first match wins, and without one the present selection stays and the answer is false.
  for (int index = 0; index < classList_.GetCount(); ++index) {
    if (classList_.GetLBText(index) == alias.str()) {
      classList_.SetCurSel(index);
      return true;
    }
  }
  return false;
}

KivoString KivoReplicatorDialog::selectedClass() const {
  const int chosen = classList_.GetCurSel();
  return chosen < 0 ? KivoString() : KivoString(classList_.GetLBText(chosen));
}

void KivoReplicatorDialog::onClassChanged() { editor_.selectClass(); }

KivoString KivoReplicatorDialog::getName() const { return KivoString(GetDlgItemText(kNameEdit)); }

void KivoReplicatorDialog::setName(const KivoString &name) { SetDlgItemText(kNameEdit, name.str()); }

bool KivoReplicatorDialog::isQ() const { return IsDlgButtonChecked(kQBox) == BST_CHECKED; }

void KivoReplicatorDialog::setQ(bool on) { CheckDlgButton(kQBox, on ? BST_CHECKED : BST_UNCHECKED); }

bool KivoReplicatorDialog::isUnique() const {
  return IsDlgButtonChecked(kUniqueBox) == BST_CHECKED;
}

void KivoReplicatorDialog::setUnique(bool on) {
  CheckDlgButton(kUniqueBox, on ? BST_CHECKED : BST_UNCHECKED);
}

// ---- the ordering grid ----

void KivoReplicatorDialog::resetOrderingGrid() {
  // The tree belongs to the grid. The pointer is dropped first, so none is left to a tree that the
  // reset may destroy.
  sortTree_ = nullptr;
  orderingGrid_->reset();
}

void KivoReplicatorDialog::initOrderingGrid() {
  orderingGrid_->initColumns();
  setUnique(true);
  // Until this is set, the sort tree methods do nothing and return 0 or an empty path.
  sortTree_ = orderingGrid_->attributeTree();
}

void KivoReplicatorDialog::clearSortTree() {
  if (sortTree_ != nullptr)
    sortTree_->DeleteAllItems();
}

HTREEITEM KivoReplicatorDialog::insertSortItem(HTREEITEM parent, const KivoString &text,
                                               bool hasChildren) {
  return sortTree_ == nullptr ? 0 : sortTree_->insertItem(parent, text, hasChildren);
}

std::vector<KivoString> KivoReplicatorDialog::sortItemPath(HTREEITEM item) const {
  std::vector<KivoString> path;
  if (sortTree_ != nullptr)
    sortTree_->getItemPath(path, item);
  return path;
}

// ---- what the grids' trees report ----

LRESULT KivoReplicatorDialog::onTreeExpand(WPARAM id, LPARAM) {
  // One message serves three trees, told apart by the id; a tree that does not exist yet is passed
  // over.
  switch (static_cast<int>(id)) {
  case KivoSchemaTreeDialog::kLeftTreeId:
    if (leftTree() != nullptr)
      editor_.expandLeftOperand(leftTree()->pendingItem());
    break;
  case KivoSchemaTreeDialog::kRightTreeId:
    if (rightTree() != nullptr)
      editor_.expandRightOperand(rightTree()->pendingItem());
    break;
  case KivoOrderingGrid::kAttributeTreeId:
    if (sortTree_ != nullptr)
      editor_.orderingEditor().expandSortItem(sortTree_->pendingItem());
    break;
  default:
    break;
  }
  return 0;
}

LRESULT KivoReplicatorDialog::onTreeLeaf(WPARAM id, LPARAM) {
  // Only a leaf of the left tree is handled, since the choice there can decide what the right side
  // offers.
  if (static_cast<int>(id) != KivoSchemaTreeDialog::kLeftTreeId || leftTree() == nullptr)
    return 0;
  editor_.leftOperandSelected(leftTree()->selectedLeaf());
  // In an IS row the classes on the right depend on the source just chosen on the left, so the
  // right cell of the row is transferred again.
  if (isOperatorIs())
    conditionGrid().transferCell(2, conditionGrid().currentRow(), false);
  return 0;
}

LRESULT KivoReplicatorDialog::onOperatorChosen(WPARAM row, LPARAM) {
  // The editor takes in the new operator first; the left and right cells, columns 0 and 2, are
  // then transferred for the row the message names.
  editor_.conditionOperatorChanged();
  const int chosen = static_cast<int>(row);
  conditionGrid().transferCell(0, chosen, false);
  conditionGrid().transferCell(2, chosen, false);
  return 0;
}

const MessageMap *KivoReplicatorDialog::GetMessageMap() const {
  // Built once and shared by all dialogs of this class. The tree's notifications are entered in
  // both their narrow and wide forms, as a tree control may send either.
  static const MessageMap map =
      MessageMap(KivoConditionGridDialog::GetMessageMap())
          .notify(TVN_SELCHANGED, kObjectTree, &KivoReplicatorDialog::onObjectSelected)
          .notify(TVN_SELCHANGEDW, kObjectTree, &KivoReplicatorDialog::onObjectSelected)
          .notify(TVN_ITEMEXPANDING, kObjectTree, &KivoReplicatorDialog::onObjectExpanding)
          .notify(TVN_ITEMEXPANDINGW, kObjectTree, &KivoReplicatorDialog::onObjectExpanding)
          .control(CBN_SELCHANGE, kClassList, &KivoReplicatorDialog::onClassChanged)
          .command(kConditionsBox, &KivoReplicatorDialog::onConditionsClicked)
          .command(kRecursionButton, &KivoReplicatorDialog::onRecursionClicked)
          .command(kRemoveRecursion, &KivoReplicatorDialog::onRemoveRecursion)
          .on(kTreeLeafMessage, &KivoReplicatorDialog::onTreeLeaf)
          .on(kTreeExpandMessage, &KivoReplicatorDialog::onTreeExpand)
          .on(KivoGridCtrl::kCellEditorMessage, &KivoReplicatorDialog::onCellEditor)
          .on(kOperatorMessage, &KivoReplicatorDialog::onOperatorChosen);
  return &map;
}
