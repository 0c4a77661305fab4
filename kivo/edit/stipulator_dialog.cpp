/*
 * Keeps the LIMIT dialog's controls in step with the schema tree and passes the user's choices to
 * the editor it holds by reference. OnInitDialog readies the controls while the window is hidden,
 * then lets the editor fill them, which calls back into this dialog. A leaf chosen in the tree
 * enables OK and the conditions box; losing the leaf disables them. OnOK makes its own checks
 * first, and the window closes only if the editor reports that the LIMIT was written.
 */
#include "kivo/edit/stipulator_dialog.h"

#include "host/ui/data_exchange.h"
#include "host/ui/message_box.h"
#include "kivo/edit/editor_images.h"
#include "kivo/edit/stipulator_editor.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/system_utilities.h"

using namespace host::ui;

namespace {

// The mask colour is white, which reads the same in COLORREF's blue-green-red order as in RGB.
constexpr COLORREF kTransparent = 0xFFFFFF;

// Measured the first time a LIMIT dialog lays out its condition part; every later one keeps it.
int heightMarginValue = 0;

} // namespace

KivoStipulatorDialog::KivoStipulatorDialog(KivoStipulatorEditor &editor, CWnd *parent)
    : KivoConditionGridDialog(kTemplateId, parent), editor_(editor) {}

KivoStipulatorDialog::~KivoStipulatorDialog() = default;

// Gives 0 until showConditionPart has run once in the process.
int KivoStipulatorDialog::heightMargin() { return heightMarginValue; }

void KivoStipulatorDialog::DoDataExchange(CDataExchange *exchange) {
  KivoConditionGridDialog::DoDataExchange(exchange);
  DDX_Control(exchange, kSchemaTreeId, tree_);
  DDX_Control(exchange, kNameBoxId, nameBox_);
  DDX_Control(exchange, kConditionsBoxId, conditionsBox_);
  DDX_Control(exchange, kClassBoxId, classBox_);
}

bool KivoStipulatorDialog::OnInitDialog() {
  beginWaitCursor();
  KivoConditionGridDialog::OnInitDialog();
  ShowWindow(SW_HIDE);
  if (CWnd *ok = GetDlgItem(IDOK))
    ok->EnableWindow(false);
  // OK and this box stay disabled until onTreeSelectionChanged sees a leaf, which can happen
  // already within initialize, as loadTree selects one.
  conditionsBox_.EnableWindow(false);
  if (images_.Create(kTreeBitmapId, kImageWidth, kImageGrowth, kTransparent))
    tree_.SetImageList(&images_, TVSIL_NORMAL);
  classBox_.ResetContent();
  CenterWindow();
  // This first layout must come before the editor runs: it measures the height margin while the
  // window still has its template size.
  setConditionsBox(false);
  editor_.initialize();
  // The box is read again because initialize ticks it on success but returns early, leaving it
  // unticked, when the schema or the sources fail.
  conditionGrid().ShowWindow(conditionsTicked() ? SW_SHOW : SW_HIDE);
  ShowWindow(SW_SHOW);
  endWaitCursor(true);
  return true;
}

bool KivoStipulatorDialog::conditionsTicked() const {
  return conditionsBox_.GetCheck() == BST_CHECKED;
}

// SetCheck sends no BN_CLICKED, so the layout is brought in line here and onConditionsClicked does
// not run.
void KivoStipulatorDialog::setConditionsBox(bool ticked) {
  conditionsBox_.SetCheck(ticked ? BST_CHECKED : BST_UNCHECKED);
  showConditionPart(conditionsTicked());
}

// Moves only the bottom edge of the dialog, to just below the grid or just below the tree. With
// the dialog's bottom at 500, the grid's at 480 and the tree's at 300, the margin is 20: showing
// gives 480 + 20 = 500, hiding gives 300 + 20 = 320.
void KivoStipulatorDialog::showConditionPart(bool show) {
  // A window that was already hidden stays hidden, so the calls made during OnInitDialog do not
  // show it early.
  const bool visible = IsWindowVisible();
  if (visible)
    ShowWindow(SW_HIDE);
  RECT dialog;
  GetWindowRect(&dialog);
  RECT tree;
  tree_.GetWindowRect(&tree);
  RECT grid;
  conditionGrid().GetWindowRect(&grid);
  // Zero stands for not yet measured. The measurement has to precede the change of dialog.bottom
  // below, or the margin would come from an already shrunken window.
  if (heightMarginValue == 0)
    heightMarginValue = dialog.bottom - grid.bottom;
  if (show) {
    dialog.bottom = grid.bottom + heightMarginValue;
    conditionGrid().onCellCommitted();
  } else {
    dialog.bottom = tree.bottom + heightMarginValue;
    conditionGrid().removeBlankRows();
  }
  conditionGrid().fitColumns();
  conditionGrid().ShowWindow(show ? SW_SHOW : SW_HIDE);
  MoveWindow(dialog);
  for (int id : {kJoinLabelId, kGridLabelId, kCombinationId})
    if (CWnd *control = GetDlgItem(id))
      control->ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (visible)
    ShowWindow(SW_SHOW);
}

void KivoStipulatorDialog::onConditionsClicked() {
  const bool ticked = conditionsTicked();
  showConditionPart(ticked);
  if (ticked)
    editor_.onConditionsShown();
}

void KivoStipulatorDialog::onClassChanged() { editor_.onClassChanged(); }

void KivoStipulatorDialog::onTreeSelectionChanged(NMHDR *, LRESULT *result) {
  *result = 0;
  const HTREEITEM leaf = tree_.selectedLeaf();
  CWnd *ok = GetDlgItem(IDOK);
  if (leaf != 0) {
    if (ok != nullptr)
      ok->EnableWindow(true);
    conditionsBox_.EnableWindow(true);
    editor_.onTreeLeafSelected(leaf);
    return;
  }
  nameBox_.SetWindowText("");
  if (ok != nullptr)
    ok->EnableWindow(false);
  conditionsBox_.EnableWindow(false);
  classBox_.ResetContent();
}

// A root item is a source and anything deeper is a relationship step, so the parent decides which
// editor call fills the item. No pending item means there is nothing to fill.
void KivoStipulatorDialog::onTreeExpanding(NMHDR *, LRESULT *result) {
  *result = 0;
  const HTREEITEM pending = tree_.pendingItem();
  if (pending == 0)
    return;
  if (tree_.GetParentItem(pending) != 0)
    editor_.expandBranch(pending);
  else
    editor_.expandSource(pending);
}

LRESULT KivoStipulatorDialog::onOperandExpanding(WPARAM wParam, LPARAM) {
  const int id = static_cast<int>(wParam);
  // An id other than kLeftTreeId is taken to mean the right tree.
  KivoSchemaTreeCtrl *tree = id == kLeftTreeId ? leftTree() : rightTree();
  if (tree == nullptr || tree->pendingItem() == 0)
    return 0;
  if (id == kLeftTreeId)
    editor_.expandLeftItem(tree->pendingItem());
  else
    editor_.expandRightItem(tree->pendingItem());
  return 0;
}

LRESULT KivoStipulatorDialog::onOperandLeafSelected(WPARAM wParam, LPARAM) {
  const int id = static_cast<int>(wParam);
  KivoSchemaTreeCtrl *tree = id == kLeftTreeId ? leftTree() : rightTree();
  // Only a leaf of the left tree has an effect, since it can decide what the right tree offers.
  if (tree == nullptr || tree->selectedLeaf() == 0 || id != kLeftTreeId)
    return 0;
  editor_.onLeftLeafSelected(tree->selectedLeaf());
  // The classes of the chosen source are now in the right tree: the row's class is found there.
  if (conditionGrid().isIsRow())
    conditionGrid().transferCell(2, conditionGrid().currentRow(), false);
  return 0;
}

LRESULT KivoStipulatorDialog::onNothing(WPARAM, LPARAM) { return 0; }

LRESULT KivoStipulatorDialog::onCellEditor(WPARAM wParam, LPARAM lParam) {
  // Going through intptr_t keeps the sign: a row sent as -1 arrives as -1 and fails the test below
  // instead of becoming a large index.
  const auto row = static_cast<int>(static_cast<std::intptr_t>(wParam));
  if (static_cast<HWND>(lParam) == conditionGrid().m_hWnd && row >= 0)
    editor_.onConditionRowEdit(conditionGrid().cellText(row, 0));
  return 0;
}

LRESULT KivoStipulatorDialog::onOperatorChosen(WPARAM wParam, LPARAM) {
  const auto row = static_cast<int>(static_cast<std::intptr_t>(wParam));
  // The editor refills the operand trees first; the two operand cells are then transferred against
  // the new contents.
  editor_.onOperatorChosen();
  conditionGrid().transferCell(0, row, false);
  conditionGrid().transferCell(2, row, false);
  return 0;
}

void KivoStipulatorDialog::OnOK() {
  // While a cell is still being edited, OK does nothing, so a half-entered condition is not
  // stored.
  if (conditionsTicked() && conditionGrid().isEditing())
    return;
  if (nameBox_.GetWindowTextString().empty()) {
    showMessage(kMsgLimitNameMissing, MB_ICONWARNING | MB_OK, 0);
    nameBox_.SetFocus();
    return;
  }
  const int invalid = conditionGrid().firstInvalidRow(0, 0);
  if (invalid >= 0) {
    conditionGrid().selectRow(invalid);
    showMessage(kMsgConditionRowIncomplete, MB_ICONWARNING | MB_OK, 0);
    return;
  }
  // Blank rows go before the editor builds the predicate from the grid.
  conditionGrid().removeBlankRows();
  succeeded_ = editor_.onOK();
  if (succeeded_)
    EndDialog(IDOK);
}

void KivoStipulatorDialog::OnCancel() {
  editor_.onCancel();
  CDialog::OnCancel();
}

int KivoStipulatorDialog::onHelp() {
  editor_.onHelp();
  return KivoConditionGridDialog::onHelp();
}

// The map is built on the first call and shared by later dialogs; it chains to the base class's
// map. The tree's notifications are listed under both their ANSI and wide codes, because which one
// arrives depends on the format the window negotiated.
const MessageMap *KivoStipulatorDialog::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(KivoConditionGridDialog::GetMessageMap())
          .control(BN_CLICKED, kConditionsBoxId, &KivoStipulatorDialog::onConditionsClicked)
          .control(CBN_SELCHANGE, kClassBoxId, &KivoStipulatorDialog::onClassChanged)
          .notify(TVN_SELCHANGED, kSchemaTreeId, &KivoStipulatorDialog::onTreeSelectionChanged)
          .notify(TVN_SELCHANGEDW, kSchemaTreeId, &KivoStipulatorDialog::onTreeSelectionChanged)
          .notify(TVN_ITEMEXPANDING, kSchemaTreeId, &KivoStipulatorDialog::onTreeExpanding)
          .notify(TVN_ITEMEXPANDINGW, kSchemaTreeId, &KivoStipulatorDialog::onTreeExpanding)
          .on(KivoConditionGrid::kExpandMessage, &KivoStipulatorDialog::onOperandExpanding)
          .on(KivoConditionGrid::kLeafSelectedMessage, &KivoStipulatorDialog::onOperandLeafSelected)
          .on(WM_USER + 13, &KivoStipulatorDialog::onNothing)
          .on(KivoGridCtrl::kCellEditorMessage, &KivoStipulatorDialog::onCellEditor)
          .on(KivoConditionGrid::kOperatorChosenMessage, &KivoStipulatorDialog::onOperatorChosen);
  return &map;
}
