/*
 * Shows domains and their classes in a tree and the chosen class's parameters in a grid, and hands
 * the user's actions to the editor. OnInitDialog prepares the controls before it calls
 * startEditing, through which the editor can fill them. Selecting a class proposes a name, enables
 * OK and tells the editor; clicks and expansions in the value cells ask it for tree content. OnOK
 * makes its own checks, then calls the editor, which reports through setResult whether the dialog
 * may close. In the prompt modes the same controls are rearranged around the grid.
 */
#include "kivo/edit/connector_dialog.h"

#include "host/ui/colours.h"
#include "host/ui/data_exchange.h"
#include "host/ui/window_system.h"
#include "kivo/edit/command_name_rule.h"
#include "kivo/edit/connector_editor.h"
#include "kivo/edit/editor_images.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/system_utilities.h"

using namespace host::ui;

namespace {

constexpr UINT kConnectorTreeBitmap = 417;
constexpr UINT kGridBitmap = 419;

// GetWindowRect answers in screen coordinates, but MoveWindow places a child in its parent's
// client coordinates, so the rectangle is converted before it is used for a move.
RECT rectIn(const CWnd &dialog, const CWnd &control) {
  RECT rect;
  control.GetWindowRect(&rect);
  dialog.ScreenToClient(&rect);
  return rect;
}

void moveLeft(const CWnd &dialog, CWnd *control, int distance) {
  if (control == nullptr)
    return;
  const RECT rect = rectIn(dialog, *control);
  control->MoveWindow(RECT{rect.left - distance, rect.top, rect.right - distance, rect.bottom});
}

// Hiding alone would leave the control's keyboard mnemonic active, so it is disabled too.
void hide(CWnd *control) {
  if (control == nullptr)
    return;
  control->EnableWindow(false);
  control->ShowWindow(SW_HIDE);
}

} // namespace

KivoConnectorDialog::KivoConnectorDialog(KivoConnectorEditor &editor, int mode, CWnd *parent)
    : KivoDialog(kTemplateId, parent), editor_(editor), mode_(mode) {}

KivoConnectorDialog::~KivoConnectorDialog() = default;

void KivoConnectorDialog::setName(const KivoString &text) {
  name_ = proposedCommandName(text.str());
  if (m_hWnd != 0)
    SetDlgItemText(kNameBox, name_);
}

void KivoConnectorDialog::clearDomainTree() { domainTree_.DeleteAllItems(); }

HTREEITEM KivoConnectorDialog::addDomainItem(const KivoString &alias) {
  return domainTree_.insertItem(0, alias, true);
}

HTREEITEM KivoConnectorDialog::addClassItem(HTREEITEM domain, const KivoString &alias) {
  return domainTree_.insertItem(domain, alias, false);
}

HTREEITEM KivoConnectorDialog::findDomainItem(const KivoString &alias) const {
  return domainTree_.findItem(0, alias);
}

// Climbs to the root first, so a class item and its domain item give the same text.
KivoString KivoConnectorDialog::domainTextOf(HTREEITEM item) const {
  return KivoString(domainTree_.GetItemText(domainTree_.rootItemOf(item)));
}

KivoString KivoConnectorDialog::itemText(HTREEITEM item) const {
  return KivoString(domainTree_.GetItemText(item));
}

void KivoConnectorDialog::selectDomainClass(const KivoString &domainAlias,
                                            const KivoString &classAlias) {
  // The caption is set before the selection below, because the selection notice runs
  // onDomainSelection, which replaces name_ with a proposed name.
  if (isPromptMode()) {
    KivoString both = domainAlias;
    both += " ";
    both += classAlias.str();
    SetWindowText(loadString(kMsgOpenPromptCaption, KivoString(name_), both).str());
  }
  HTREEITEM domain = 0;
  HTREEITEM chosen = 0;
  // Both aliases are needed to look for a particular class. If either is empty, the first class of
  // the first domain is taken. A domain or class that is not found leaves the selection alone,
  // with no fallback to the first one.
  if (!domainAlias.isEmpty() && !classAlias.isEmpty()) {
    domain = findDomainItem(domainAlias);
    if (domain != 0 && domainTree_.Expand(domain, TVE_EXPAND))
      chosen = domainTree_.findChildItem(domain, classAlias);
  } else {
    domain = domainTree_.GetRootItem();
    if (domain != 0 && domainTree_.Expand(domain, TVE_EXPAND))
      chosen = domainTree_.GetChildItem(domain);
  }
  if (chosen != 0)
    domainTree_.SelectItem(chosen);
}

bool KivoConnectorDialog::firstGridRow(KivoString &name, KivoString &value, bool &fromTree) {
  gridCursor_ = 0;
  return nextGridRow(name, value, fromTree);
}

bool KivoConnectorDialog::nextGridRow(KivoString &name, KivoString &value, bool &fromTree) {
  // The cursor moves on only after a successful read, so calls past the last row keep answering
  // false until firstGridRow starts again.
  if (grid_.getRow(gridCursor_, name, value) < 0)
    return false;
  fromTree = !grid_.isTypedValue(gridCursor_);
  ++gridCursor_;
  return true;
}

void KivoConnectorDialog::clearValueTree() {
  if (KivoSchemaTreeCtrl *tree = grid_.valueTree())
    tree->DeleteAllItems();
}

// This and the two methods below need an existing value tree; only clearValueTree accepts a null
// one.
HTREEITEM KivoConnectorDialog::addValueRoot(const KivoString &name) {
  return grid_.valueTree()->insertItem(0, name, true);
}

HTREEITEM KivoConnectorDialog::addValueBranch(HTREEITEM item, const KivoString &text) {
  return grid_.valueTree()->insertItem(item, text, true);
}

HTREEITEM KivoConnectorDialog::addValueLeaf(HTREEITEM item, const KivoString &text) {
  return grid_.valueTree()->insertItem(item, text, false);
}

void KivoConnectorDialog::DoDataExchange(CDataExchange *exchange) {
  KivoDialog::DoDataExchange(exchange);
  DDX_Control(exchange, kDomainTree, domainTree_);
  DDX_Control(exchange, kGrid, grid_);
  DDX_Text(exchange, kNameBox, name_);
}

bool KivoConnectorDialog::OnInitDialog() {
  beginWaitCursor();
  KivoDialog::OnInitDialog();
  result_ = false;
  // Any unknown mode is treated as the full layout.
  if (mode_ != kPrompt && mode_ != kPromptWithoutCancel)
    mode_ = kNormal;
  UpdateData(true);
  // OK stays disabled until a class is selected.
  GetDlgItem(IDOK)->EnableWindow(false);
  // Emptied before the editor starts, so the name has to come from the editor, a class selection
  // or the user; OnOK refuses an empty one.
  name_.clear();
  // The image lists are members and are created only once, so opening the same dialog object again
  // reuses them.
  if (treeImages_.GetSafeHandle() == 0)
    treeImages_.Create(kConnectorTreeBitmap, kImageWidth, kImageGrowth, kWhite);
  domainTree_.SetImageList(&treeImages_, TVSIL_NORMAL);
  if (gridImages_.GetSafeHandle() == 0)
    gridImages_.Create(kGridBitmap, kImageWidth, kImageGrowth, kWhite);
  grid_.SetImageList(&gridImages_, LVSIL_SMALL);
  grid_.reset();
  grid_.initColumns();
  editor_.startEditing();
  // startEditing may already have ended the dialog or destroyed its window, so the layout is
  // changed only if neither has happened.
  if (IsWindow(m_hWnd) && !IsDialogEnded(m_hWnd) && isPromptMode())
    adaptToPromptMode();
  endWaitCursor(false);
  return true;
}

// Only the grid stays: it moves where the tree was, with its label and the buttons, and the
// dialog shrinks around it.
void KivoConnectorDialog::adaptToPromptMode() {
  // Both rectangles are measured before anything moves, since the distance and the height change
  // depend on the original layout. With the grid's left edge at 300 and the tree's at 10, the
  // distance is 290: the controls move left by 290 and the window gets 290 narrower.
  const RECT gridRect = rectIn(*this, grid_);
  const RECT treeRect = rectIn(*this, domainTree_);
  const int distance = gridRect.left - treeRect.left;
  for (int id : {kGrid, kGridLabel, static_cast<int>(IDOK), static_cast<int>(IDCANCEL),
                 static_cast<int>(kHelpButtonId)})
    moveLeft(*this, GetDlgItem(id), distance);
  RECT window;
  GetWindowRect(&window);
  // Negative when the grid ends above the tree: bottoms of 250 and 300 give -50, so the window
  // gets 50 shorter.
  const int grow = gridRect.bottom - treeRect.bottom;
  MoveWindow(RECT{window.left, window.top, window.right - distance, window.bottom + grow});
  CenterWindow();
  for (int id : {kDomainTree, kTreeLabel, kNameBox, kNameLabel, kValueKindBox})
    hide(GetDlgItem(id));
  CWnd *gridLabel = GetDlgItem(kGridLabel);
  CWnd *prompt = GetDlgItem(kPromptLabel);
  // Measured after the move, so the prompt text lines up with the grid's new position.
  const RECT label = rectIn(*this, *gridLabel);
  const RECT movedGrid = rectIn(*this, grid_);
  gridLabel->ShowWindow(SW_HIDE);
  // The prompt starts half a label height above the old label: a label from 100 to 116 gives a top
  // of 92. It ends 2 above the grid.
  const int top = label.top - (label.bottom - label.top) / 2;
  prompt->MoveWindow(RECT{label.left, top, label.left + (movedGrid.right - movedGrid.left) - 2,
                          movedGrid.top - 2});
  prompt->SetWindowText(loadString(kMsgOpenPromptText).str());
  if (mode_ == kPromptWithoutCancel) {
    // Without the system menu the title bar has no close button. Together with the disabled Cancel
    // button and the check in OnCancel, this keeps the dialog open until OK.
    ModifyStyle(WS_SYSMENU, 0);
    GetDlgItem(IDCANCEL)->EnableWindow(false);
    prompt->SetWindowText(loadString(kMsgOpenPromptLocked).str());
  }
  prompt->ShowWindow(SW_SHOW);
}

void KivoConnectorDialog::enableClassControls(bool enable) {
  GetDlgItem(kValueKindBox)->EnableWindow(enable);
  GetDlgItem(IDOK)->EnableWindow(enable);
}

void KivoConnectorDialog::OnOK() {
  UpdateData(true);
  // If a value was still being edited, this OK only commits it and the dialog stays open.
  if (grid_.commitValueEdit())
    return;
  if (mode_ == kPrompt && !grid_.allValuesFilled()) {
    warningMessage(kMsgOpenArgumentsMissing);
    return;
  }
  if (name_.empty()) {
    warningMessage(kMsgOpenNameMissing);
    GotoDlgCtrl(GetDlgItem(kNameBox));
    return;
  }
  // The editor decides whether the command was written. Unless it has set the result to true, the
  // dialog stays open for another try.
  editor_.onOK();
  if (result_)
    EndDialog(IDOK);
}

// Without Cancel, Escape and a close that reaches the dialog do nothing.
void KivoConnectorDialog::OnCancel() {
  if (mode_ == kPromptWithoutCancel)
    return;
  CDialog::OnCancel();
}

int KivoConnectorDialog::onHelp() {
  editor_.showHelp(isPromptMode());
  return KivoDialog::onHelp();
}

void KivoConnectorDialog::onValueKindBox() {
  grid_.showValueKindColumn(IsDlgButtonChecked(kValueKindBox) == BST_CHECKED);
}

void KivoConnectorDialog::onDomainSelection(NMHDR *, LRESULT *) {
  const HTREEITEM leaf = domainTree_.selectedLeaf();
  // No leaf is selected when the selection is on a domain, so OK and the value-kind box are
  // switched off until a class is chosen.
  if (leaf == 0) {
    enableClassControls(false);
    return;
  }
  GetDlgItem(kValueKindBox)->EnableWindow(true);
  // Domain "Sales" with class "Order" proposes "Sales Order", which setName turns into
  // "Sales_Order". The name is set and OK enabled before classSelected, so that whatever the
  // editor changes there is not overwritten here.
  KivoString proposed = domainTextOf(leaf);
  proposed += " ";
  proposed += itemText(leaf).str();
  setName(proposed);
  GetDlgItem(IDOK)->EnableWindow(true);
  editor_.classSelected(leaf);
  grid_.setDomainText(domainTextOf(leaf));
}

void KivoConnectorDialog::onDomainExpanding(NMHDR *, LRESULT *) {
  // Expansions made while the dialog is still being set up must not clear rows the editor has
  // already added, so only a visible dialog empties the grid.
  if (IsWindowVisible())
    grid_.deleteAllRows();
}

LRESULT KivoConnectorDialog::onValueCellClicked(WPARAM, LPARAM) {
  editor_.refreshValueTree();
  return 0;
}

LRESULT KivoConnectorDialog::onValueBranchExpanding(WPARAM, LPARAM) {
  KivoSchemaTreeCtrl *tree = grid_.valueTree();
  // The message itself carries no item; the tree keeps the one being expanded as its pending item.
  // Without one there is nothing to fill.
  if (!IsWindowVisible() || tree == nullptr || tree->pendingItem() == 0)
    return 0;
  const HTREEITEM item = tree->pendingItem();
  std::vector<KivoString> path;
  tree->getItemPath(path, item);
  editor_.expandValueItem(item, path);
  return 0;
}

const MessageMap *KivoConnectorDialog::GetMessageMap() const {
  // Built on the first call and then shared by all instances, with KivoDialog's map as its base.
  // The tree notices are listed in both their ANSI and wide forms, because the control sends one
  // or the other depending on its notification format.
  static const MessageMap map =
      MessageMap(KivoDialog::GetMessageMap())
          .control(BN_CLICKED, static_cast<UINT>(kValueKindBox),
                   &KivoConnectorDialog::onValueKindBox)
          .notify(TVN_SELCHANGED, kDomainTree, &KivoConnectorDialog::onDomainSelection)
          .notify(TVN_SELCHANGEDW, kDomainTree, &KivoConnectorDialog::onDomainSelection)
          .notify(TVN_ITEMEXPANDING, kDomainTree, &KivoConnectorDialog::onDomainExpanding)
          .notify(TVN_ITEMEXPANDINGW, kDomainTree, &KivoConnectorDialog::onDomainExpanding)
          .on(KivoParameterGrid::kValueCellClicked, &KivoConnectorDialog::onValueCellClicked)
          .on(KivoParameterGrid::kValueLeafSelected, &KivoConnectorDialog::onNoEffect)
          .on(KivoParameterGrid::kValueBranchExpanding,
              &KivoConnectorDialog::onValueBranchExpanding)
          .on(WM_USER + 13, &KivoConnectorDialog::onNoEffect);
  return &map;
}
