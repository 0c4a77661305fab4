/*
 * Makes the editor windows of one grid column and moves text between them and the cells, with the
 * column's kind deciding each step. The grid names the edit row first, then has the editor shown
 * over that row's cell and loaded from it, and later has the value written back. Placement,
 * loading and writing all work on that one edit row. The current editor records which of a
 * column's windows is in use, and for literals it also marks how far the editing has got.
 */
#include "kivo/edit/grid_column.h"

#include "host/win32/string_resources.h"
#include "kivo/edit/grid_ctrl.h"

using namespace host::ui;

namespace {

constexpr DWORD kEditStyle = ES_CENTER | ES_AUTOHSCROLL;
constexpr DWORD kListBoxStyle = WS_VSCROLL | LBS_NOTIFY;
constexpr DWORD kComboBoxStyle = WS_VSCROLL;
// A plain BS_CHECKBOX does not flip itself when clicked, so its state is whatever the code sets,
// as transfer() does when loading.
constexpr DWORD kCheckBoxStyle = BS_CHECKBOX;
constexpr DWORD kTreeStyle =
    TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS;

bool startsWithQuote(const KivoString &text) { return !text.isEmpty() && text.charAt(0) == '"'; }

} // namespace

// Only stores its arguments; the windows or the bitmap exist after create() has returned true. The
// grid is held by reference and has to outlive the column.
KivoGridColumn::KivoGridColumn(KivoGridCtrl &grid, int columnIndex, int kind, COLORREF textColour,
                               int format, int minimumWidth, int firstId, int secondId, int thirdId)
    : grid_(grid), format_(format), minimumWidth_(minimumWidth), columnIndex_(columnIndex),
      kind_(kind), textColour_(textColour), firstId_(firstId), secondId_(secondId),
      thirdId_(thirdId) {}

// The bitmap is a raw GDI handle and has to be deleted by hand, while the windows go with their
// unique_ptrs.
KivoGridColumn::~KivoGridColumn() {
  if (bitmap_ != 0)
    DeleteObject(bitmap_);
}

// What the ids mean depends on the kind: the first names the main window, or the bitmap resource
// for kind 13, and the second the edit box beside a tree or the Browse button. Kinds without a
// window or bitmap succeed with nothing made.
bool KivoGridColumn::create() {
  // Hidden children of the grid, made with an empty rectangle and the grid's font.
  auto make = [this](CWnd &window, const char *className, DWORD exStyle, DWORD style, int id,
                     const char *text = "") {
    if (!window.CreateEx(exStyle, className, text, WS_CHILD | style, RECT{}, &grid_,
                         static_cast<UINT>(id)))
      return false;
    // A new control starts with the system font, so it is given the grid's; the final 1 asks it to
    // redraw at once.
    window.SendMessage(WM_SETFONT, static_cast<WPARAM>(grid_.SendMessage(WM_GETFONT)), 1);
    return true;
  };
  auto makeEdit = [&](int id) {
    editBox_ = std::make_unique<CEdit>();
    return make(*editBox_, WC_EDIT, WS_EX_CLIENTEDGE, kEditStyle, id);
  };
  auto makeTree = [&](int id) {
    tree_ = std::make_unique<KivoSchemaTreeCtrl>();
    return make(*tree_, WC_TREEVIEW, WS_EX_CLIENTEDGE, kTreeStyle, id);
  };
  switch (kind_) {
  case kEditBox:
    if (!makeEdit(firstId_))
      return false;
    currentEditor_ = editBox_.get();
    return true;
  case kListBox:
    listBox_ = std::make_unique<CListBox>();
    currentEditor_ = listBox_.get();
    return make(*listBox_, WC_LISTBOX, WS_EX_CLIENTEDGE, kListBoxStyle, firstId_);
  case kComboBox:
    comboBox_ = std::make_unique<CComboBox>();
    currentEditor_ = comboBox_.get();
    return make(*comboBox_, WC_COMBOBOX, WS_EX_CLIENTEDGE, kComboBoxStyle, firstId_);
  case kCheckBox:
    checkBox_ = std::make_unique<CButton>();
    currentEditor_ = checkBox_.get();
    return make(*checkBox_, WC_BUTTON, WS_EX_CLIENTEDGE, kCheckBoxStyle, firstId_);
  case kTree:
    if (!makeTree(firstId_))
      return false;
    currentEditor_ = tree_.get();
    return true;
  case kTreeWithLiteral:
  case kEditOrTree:
  case kEditOrWideTree:
    if (!makeTree(firstId_) || !makeEdit(secondId_))
      return false;
    // Kind 7 starts on the tree. Kinds 8 and 9 start on the edit box, which agrees with kRowEdit,
    // the row kind of a row for which none was stored.
    currentEditor_ = kind_ == kTreeWithLiteral ? static_cast<CWnd *>(tree_.get()) : editBox_.get();
    return true;
  case kEditWithBrowse:
    if (!makeEdit(firstId_))
      return false;
    browseButton_ = std::make_unique<CButton>();
    currentEditor_ = editBox_.get();
    return make(*browseButton_, WC_BUTTON, 0, BS_PUSHBUTTON, secondId_, "Browse");
  case kBitmap:
    bitmap_ = LoadBitmap(host::win32::GetResourceHandle(), static_cast<UINT>(firstId_));
    return bitmap_ != 0;
  default:
    return true;
  }
}

bool KivoGridColumn::hasRowKinds() const {
  return kind_ == kEditOrTree || kind_ == kEditOrWideTree || kind_ == kEditWithBrowse;
}

int KivoGridColumn::rowKind(int row) const {
  return row >= 0 && row < static_cast<int>(rowKinds_.size())
             ? rowKinds_[static_cast<std::size_t>(row)]
             : kRowEdit;
}

// Fills any gap with kRowEdit: storing a kind for row 5 in an empty list makes six entries, of
// which rows 0 to 4 are edit rows. A negative row is ignored.
void KivoGridColumn::storeRowKind(int row, int rowKind) {
  if (row < 0)
    return;
  if (row >= static_cast<int>(rowKinds_.size()))
    rowKinds_.resize(static_cast<std::size_t>(row) + 1, kRowEdit);
  rowKinds_[static_cast<std::size_t>(row)] = rowKind;
}

// Every row kind but kRowTree chooses the edit box, kRowBrowse included.
void KivoGridColumn::setRowKind(int rowKind) {
  if (!hasRowKinds())
    return;
  currentEditor_ = rowKind == kRowTree ? static_cast<CWnd *>(tree_.get()) : editBox_.get();
}

void KivoGridColumn::setToggleTexts(const KivoString &first, const KivoString &second) {
  firstToggleText_ = first;
  secondToggleText_ = second;
}

KivoString KivoGridColumn::cellText() const { return grid_.cellText(editRow_, columnIndex_); }

void KivoGridColumn::setCellText(const KivoString &text) {
  grid_.SetItemText(editRow_, columnIndex_, text.str());
}

RECT KivoGridColumn::cell() const { return grid_.cellRect(editRow_, columnIndex_); }

// From the top of the first row shown down to the client area's bottom, one pixel larger all
// round: the column's width, or the grid's.
RECT KivoGridColumn::treeArea(bool wholeWidth) const {
  const RECT client = GetClientRect(grid_.m_hWnd);
  const RECT first = grid_.cellRect(grid_.GetTopIndex(), columnIndex_);
  RECT area = wholeWidth ? RECT{client.left, first.top, client.right, client.bottom}
                         : RECT{first.left, first.top, first.right, client.bottom};
  // With a first cell from 50 to 150 across and its top at 20, in a client area 300 high, the tree
  // gets 49, 19, 151, 301.
  return RECT{area.left - 1, area.top - 1, area.right + 1, area.bottom + 1};
}

void KivoGridColumn::place(CWnd &window, const RECT &rect, int show) {
  window.MoveWindow(rect);
  window.ShowWindow(show);
}

void KivoGridColumn::hideAll() {
  for (CWnd *window :
       std::initializer_list<CWnd *>{editBox_.get(), browseButton_.get(), listBox_.get(),
                                     comboBox_.get(), checkBox_.get(), tree_.get()})
    if (window != nullptr)
      window->ShowWindow(SW_HIDE);
  // A column of kind 6 keeps its open branches while hidden; the other kinds with a tree start
  // closed next time.
  if (tree_ && kind_ != kTree)
    tree_->collapseAll();
}

// An edit row outside the list, such as the initial -1, has no cell to lie over, so the current
// editor is just hidden.
void KivoGridColumn::showEditor(int show) {
  if (editRow_ < 0 || editRow_ >= grid_.GetItemCount()) {
    if (currentEditor_ != nullptr)
      currentEditor_->ShowWindow(SW_HIDE);
    return;
  }
  // Read again at each call, because the rows of one column can differ in kind and the current
  // editor may still be that of another row.
  if (hasRowKinds())
    setRowKind(rowKind(editRow_));
  if (show == SW_HIDE)
    hideAll();
  else
    showKindEditor(show);
}

void KivoGridColumn::showKindEditor(int show) {
  const RECT client = GetClientRect(grid_.m_hWnd);
  const RECT at = cell();
  // Two pixels more above and below than the cell: a row from 20 to 36 gets an edit box from 18 to
  // 38.
  const RECT taller{at.left, at.top - 2, at.right, at.bottom + 2};
  // Of an edit box and a tree, the one not in use is hidden, a tree also closed.
  auto editOrTree = [&](bool wholeWidth) {
    if (currentEditor_ == tree_.get()) {
      editBox_->ShowWindow(SW_HIDE);
      place(*tree_, treeArea(wholeWidth), show);
    } else {
      tree_->ShowWindow(SW_HIDE);
      tree_->collapseAll();
      place(*editBox_, taller, show);
    }
  };
  switch (kind_) {
  case kEditBox:
    place(*editBox_, taller, show);
    break;
  case kListBox:
    place(*listBox_, RECT{at.left, client.top, at.right, client.bottom}, show);
    break;
  case kComboBox:
    // A combo box's height includes its drop-down list, so the rectangle runs on to the bottom of
    // the client area.
    place(*comboBox_, RECT{at.left, at.top, at.right, client.bottom}, show);
    break;
  case kCheckBox:
    place(*checkBox_, at, show);
    break;
  case kTree:
    place(*tree_, treeArea(false), show);
    break;
  case kTreeWithLiteral:
  case kEditOrTree:
    editOrTree(false);
    break;
  case kEditOrWideTree:
    editOrTree(true);
    break;
  case kEditWithBrowse:
    // Kind 11 owns no tree, so row kind 1 leaves it without a current editor and nothing is shown.
    if (currentEditor_ != editBox_.get()) {
      hideAll();
    } else if (rowKind(editRow_) == kRowBrowse) {
      // A cell from 100 to 200 is split at 158: the edit box takes 100 to 158 and the button the
      // last 42 pixels.
      place(*editBox_, RECT{at.left, at.top, at.right - kGridBrowseWidth, at.bottom}, show);
      place(*browseButton_, RECT{at.right - kGridBrowseWidth, at.top, at.right, at.bottom}, show);
    } else {
      browseButton_->ShowWindow(SW_HIDE);
      place(*editBox_, at, show);
    }
    break;
  default:
    break;
  }
}

void KivoGridColumn::transfer(bool commit) {
  switch (kind_) {
  case kEditBox:
    commit ? setCellText(editBox_->GetWindowTextString()) : loadEdit(true);
    break;
  case kListBox:
  case kComboBox:
    commit ? commitItemList() : loadItemList();
    break;
  case kCheckBox:
    // An unchecked box writes one space, not an empty text. Clicking a cell with "X" therefore
    // opens the box unchecked, and the commit leaves " ".
    if (commit)
      setCellText(checkBox_->GetCheck() == BST_CHECKED ? "X" : " ");
    else
      // The click that opens the editor is the one that changes the value.
      checkBox_->SetCheck(cellText() == "X" ? BST_UNCHECKED : BST_CHECKED);
    break;
  case kTree:
    commit ? commitTree() : loadTree();
    break;
  case kTreeWithLiteral:
    commit ? commitLiteral() : loadLiteral();
    break;
  case kEditOrTree:
  case kEditOrWideTree:
    // Goes by the stored row kind, the same value from which showEditor() chose the window for
    // this row.
    if (rowKind(editRow_) == kRowTree)
      commit ? commitTree() : loadTree();
    else
      commit ? setCellText(editBox_->GetWindowTextString()) : loadEdit(true);
    break;
  case kEditWithBrowse:
    commit ? setCellText(editBox_->GetWindowTextString()) : loadEdit(false);
    break;
  case kToggle:
    // The kind has no window, so loading is itself the change and a commit has nothing to add. A
    // text that is neither of the two becomes the first.
    if (!commit)
      setCellText(cellText() == firstToggleText_ ? secondToggleText_ : firstToggleText_);
    break;
  default:
    break;
  }
}

// With the focus, the whole text is selected, ready to be typed over.
void KivoGridColumn::loadEdit(bool focus) {
  editBox_->SetWindowText(cellText().str());
  if (!focus)
    return;
  editBox_->SetSel(0, -1);
  editBox_->SetFocus();
}

// The first item that begins with the cell's text; a text no item begins with empties the cell.
void KivoGridColumn::loadItemList() {
  const std::string text = cellText().str();
  const int found = listBox_ ? listBox_->FindString(-1, text) : comboBox_->FindString(-1, text);
  // When nothing matches, the first item is selected, so a commit without another choice writes
  // that item into the emptied cell.
  if (found < 0)
    setCellText("");
  listBox_ ? listBox_->SetCurSel(found < 0 ? 0 : found)
           : comboBox_->SetCurSel(found < 0 ? 0 : found);
}

void KivoGridColumn::commitItemList() {
  const int chosen = listBox_ ? listBox_->GetCurSel() : comboBox_->GetCurSel();
  // With nothing selected, as in an empty list, the cell keeps its text.
  if (chosen < 0)
    return;
  setCellText(listBox_ ? listBox_->GetText(chosen) : comboBox_->GetLBText(chosen));
}

void KivoGridColumn::loadTree() {
  // A path the tree cannot select is replaced by the placeholder as soon as editing starts, before
  // any commit.
  if (!tree_->selectPathText(cellText()))
    setCellText(kGridClickToAdd);
}

void KivoGridColumn::commitTree() {
  KivoString path;
  tree_->getSelectedPath(path);
  setCellText(path);
}

// A quoted constant or an unset cell selects the "Literal" entry. Unlike loadTree(), a path that
// is not found leaves the cell's text alone.
void KivoGridColumn::loadLiteral() {
  const KivoString text = cellText();
  if (startsWithQuote(text) || text == kGridClickToAdd)
    tree_->selectPathText(kGridLiteralItem);
  else
    tree_->selectPathText(text);
}

// A literal takes two commits. The first finds "Literal" selected in the tree, writes nothing and
// opens the edit box; the second finds the edit box current, stores abc as "abc" with its quotes,
// and goes back to the tree for the next cell.
void KivoGridColumn::commitLiteral() {
  if (currentEditor_ == editBox_.get()) {
    KivoString quoted("\"");
    quoted += editBox_->GetWindowTextString();
    quoted += "\"";
    setCellText(quoted);
    currentEditor_ = tree_.get();
    return;
  }
  KivoString path;
  tree_->getSelectedPath(path);
  if (path == kGridLiteralItem) {
    startLiteral();
    return;
  }
  setCellText(path.isEmpty() ? KivoString("\"\"") : path);
}

// The constant between the cell's quotes goes into the edit box over the cell, for typing.
void KivoGridColumn::startLiteral() {
  KivoString literal = cellText();
  if (literal == kGridClickToAdd || !startsWithQuote(literal)) {
    literal.clear();
  } else {
    literal.deleteFirst(1);
    // The test for empty covers a cell holding a single quote, where nothing is left after the
    // first deletion and there is no last character to look at.
    if (!literal.isEmpty() && literal.charAt(literal.length() - 1) == '"')
      literal.deleteAt(literal.length() - 1);
  }
  // Has to be set before showKindEditor(), which picks between edit box and tree by it and would
  // otherwise place the tree again.
  currentEditor_ = editBox_.get();
  showKindEditor(SW_SHOW);
  editBox_->SetWindowText(literal.str());
  editBox_->SetSel(0, -1);
  editBox_->SetFocus();
}
