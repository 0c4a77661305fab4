/*
 * Edits parameter values that are typed, picked from a tree or chosen in a file or folder browser.
 * addParameter settles how a row behaves: its path kind goes into the item data and its value cell
 * gets an editor kind, and later clicks read both. A click goes to the base grid first and then to
 * onCellClicked, which may switch the editor, have the parent fill the tree or call browse. Chosen
 * paths become relative to the document's folder when they lie inside it. initColumns must succeed
 * first, because the tree and the edit box are reached through the value column.
 */
#include "kivo/edit/parameter_grid.h"

#include "host/ui/colours.h"
#include "host/ui/control_classes.h"
#include "host/ui/window_system.h"
#include "host/win32/string_resources.h"
#include "kivo/domain/current_document.h"
#include "kivo/edit/editor_images.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/pickers.h"
#include "kivo/foundation/system_utilities.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>

using namespace host::ui;

namespace {

constexpr UINT kImageBitmap = 422;
constexpr COLORREF kRed = 0x0000FF;
constexpr int kBrowseBitmap = 454;
constexpr int kValueMinimumWidth = 145;
constexpr int kKindColumnWidth = 40;

struct PathPrefix {
  const char *prefix;
  int kind;
};
// Matching is case-sensitive and takes the first hit. No prefix here begins another ("fd_" and
// "f_" differ at the second character), so their order is free; an entry that extends another
// would have to stand before it.
constexpr PathPrefix kPathPrefixes[] = {
    {"fd_", KivoParameterGrid::kFileOrFolderPath},
    {"df_", KivoParameterGrid::kFileOrFolderPath},
    {"f_", KivoParameterGrid::kFilePath},
    {"d_", KivoParameterGrid::kFolderPath},
};

const PathPrefix *prefixOf(const std::string &name) {
  for (const PathPrefix &entry : kPathPrefixes)
    if (name.starts_with(entry.prefix))
      return &entry;
  return nullptr;
}

std::string lowerCase(std::string text) {
  // The lambda takes an unsigned char because tolower is undefined for negative values other than
  // EOF, which plain char can hold for non-ASCII text.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// The answer relative to the folder when it lies inside it: the folder's text followed by a
// separator; otherwise the whole answer.
std::string relativeToFolder(const std::string &answer, const std::string &folder) {
  if (folder.empty() || !answer.starts_with(folder))
    return answer;
  if (isSeparator(folder.back()))
    return answer.substr(folder.size());
  // With the folder "/a/b", "/a/b/c.txt" gives "c.txt", while "/a/bc.txt" fails the separator test
  // and stays whole.
  if (answer.size() > folder.size() && isSeparator(answer[folder.size()]))
    return answer.substr(folder.size() + 1);
  return answer;
}

// The chooser's answer relative to the document's folder when it lies inside it. The choosers
// answer with a place's real name, links followed, so a folder named through a link is compared
// as it really is too.
std::string relativeToDocumentFolder(const std::string &answer, const std::string &folder) {
  const std::string relative = relativeToFolder(answer, folder);
  if (relative != answer || folder.empty())
    return relative;
  std::error_code error;
  // If "/docs" is a link to "/srv/docs", the answer "/srv/docs/a.txt" matches only after this step
  // and becomes "a.txt". canonical needs an existing folder; on an error the answer stays whole.
  const std::filesystem::path real = std::filesystem::canonical(folder, error);
  return error ? answer : relativeToFolder(answer, real.string());
}

} // namespace

KivoParameterGrid::KivoParameterGrid() = default;

KivoParameterGrid::~KivoParameterGrid() = default;

int KivoParameterGrid::pathKindOf(const KivoString &name, int argumentKind) {
  // A prefix outranks the argument kind: "d_filename" is a folder path even with kFileNameKind.
  // Without a prefix that kind goes by the name, so "xmlFileName" is a file path and "target" a
  // folder path.
  if (const PathPrefix *prefix = prefixOf(name.str()))
    return prefix->kind;
  switch (argumentKind) {
  case kFileNameKind:
    return lowerCase(name.str()).find("filename") != std::string::npos ? kFilePath : kFolderPath;
  case kFileKind:
    return kFilePath;
  case kFolderKind:
    return kFolderPath;
  case kFileOrFolderKind:
    return kFileOrFolderPath;
  default:
    return kNoPath;
  }
}

KivoString KivoParameterGrid::withoutPathPrefix(const KivoString &name) {
  const PathPrefix *prefix = prefixOf(name.str());
  return prefix == nullptr ? name : KivoString(name.str().substr(std::strlen(prefix->prefix)));
}

void KivoParameterGrid::initColumns() {
  // The chain stops at the first column that fails, and the setup below is then skipped, since it
  // reaches the tree through the value column.
  const bool columnsMade =
      insertColumn(kNameColumn, loadString(kMsgParameterHeading), LVCFMT_CENTER, 0, kNameColumn,
                   KivoGridColumn::kReadOnly, kBlack, -1, -1, -1) >= 0 &&
      insertToggleColumn(kKindColumn, KivoString(), LVCFMT_CENTER, 0, kKindColumn,
                         KivoGridColumn::kToggle, kBlack, loadString(kMsgTypedValue),
                         loadString(kMsgTreeValue)) >= 0 &&
      insertColumn(kValueColumn, loadString(kMsgValueHeading), LVCFMT_CENTER, kValueMinimumWidth,
                   kValueColumn, KivoGridColumn::kEditOrWideTree, kBlack, kValueTreeId,
                   kValueEditId, -1) >= 0 &&
      insertColumn(kBrowseColumn, KivoString(), LVCFMT_CENTER, 0, kBrowseColumn,
                   KivoGridColumn::kBitmap, kRed, kBrowseBitmap, -1, -1) >= 0;
  if (!columnsMade)
    return;
  if (imageList_.GetSafeHandle() == 0)
    imageList_.Create(kImageBitmap, kImageWidth, kImageGrowth, kWhite);
  valueTree()->SetImageList(&imageList_, TVSIL_NORMAL);
  // The kind column starts hidden: its width is zero, and auto-size is switched off before
  // fitColumns so that the column takes no part in the fitting.
  SetColumnWidth(kKindColumn, 0);
  setAutoSize(kKindColumn, false);
  fitColumns();
}

KivoSchemaTreeCtrl *KivoParameterGrid::valueTree() const {
  const KivoGridColumn *column = gridColumn(kValueColumn);
  return column == nullptr ? nullptr : column->tree();
}

CEdit *KivoParameterGrid::valueEditBox() const {
  const KivoGridColumn *column = gridColumn(kValueColumn);
  return column == nullptr ? nullptr : column->editBox();
}

int KivoParameterGrid::pathKind(int row) const {
  return row >= 0 && row < GetItemCount() ? static_cast<int>(GetItemData(row)) : kNoPath;
}

// The path kind is worked out from the full name and kept in the item data, because the prefix is
// stripped from the name shown. "f_input" with a plain argument kind gives kFilePath, the name
// "input", an ordinary edit and a browse text.
bool KivoParameterGrid::addParameter(int row, const KivoString &name, const KivoString &value,
                                     int argumentKind) {
  const int kind = pathKindOf(name, argumentKind);
  KivoString kindText = loadString(kMsgTypedValue);
  int valueRowKind = KivoGridColumn::kRowEdit;
  KivoString browseText;
  switch (argumentKind) {
  case kTreeValueKind:
    kindText = loadString(kMsgTreeValue);
    valueRowKind = KivoGridColumn::kRowTree;
    break;
  case kFileNameKind:
  case kFileKind:
  case kFolderKind:
  case kFileOrFolderKind:
    valueRowKind = KivoGridColumn::kRowBrowse;
    browseText = kBrowseText;
    break;
  default:
    if (kind != kNoPath)
      browseText = kBrowseText;
    break;
  }
  const int inserted = setCell(row, kNameColumn, withoutPathPrefix(name), -1);
  if (inserted < 0 || !SetItemData(inserted, kind))
    return false;
  return setCell(inserted, kValueColumn, value, valueRowKind) != 0 &&
         setCell(inserted, kKindColumn, kindText, -1) != 0 &&
         setCell(inserted, kBrowseColumn, browseText, -1) != 0;
}

int KivoParameterGrid::getRow(int row, KivoString &name, KivoString &value) const {
  if (row < 0 || row >= GetItemCount())
    return -1;
  name = cellText(row, kNameColumn);
  value = cellText(row, kValueColumn);
  return row;
}

bool KivoParameterGrid::isTypedValue(int row) const {
  return getRowKind(row, kValueColumn) != KivoGridColumn::kRowTree;
}

// A grid without rows counts as filled.
bool KivoParameterGrid::allValuesFilled() const {
  for (int row = 0; row < GetItemCount(); ++row)
    if (cellText(row, kValueColumn).isEmpty())
      return false;
  return true;
}

bool KivoParameterGrid::isVisibleEditor(const CWnd *window) const {
  return window != nullptr && window->m_hWnd != 0 && window->IsWindowVisible();
}

// True means that the edit box was open and its edit has been ended. Ending a tree edit gives
// false, just as when no editor was open, so false does not mean that nothing happened.
bool KivoParameterGrid::commitValueEdit() {
  if (isVisibleEditor(valueTree())) {
    endEdit(kValueColumn);
    return false;
  }
  if (isVisibleEditor(valueEditBox())) {
    endEdit(kValueColumn);
    return true;
  }
  return false;
}

void KivoParameterGrid::showValueKindColumn(bool show) {
  editCell(-1, kValueColumn);
  RedrawItems(0, GetItemCount() - 1);
  UpdateWindow();
  const KivoString title = show ? loadString(kMsgValueKindHeading) : KivoString();
  LVCOLUMN heading;
  // The mask limits the change to the heading's text. The title is a local that must outlive the
  // SendMessage call, which reads it through the pointer.
  heading.mask = LVCF_TEXT;
  heading.pszText = const_cast<char *>(title.c_str());
  SendMessage(LVM_SETCOLUMN, kKindColumn, reinterpret_cast<LPARAM>(&heading));
  SetColumnWidth(kKindColumn, show ? kKindColumnWidth : 0);
  // onCellClicked takes this flag as the sign that the kind column is shown, so it must change
  // together with the width.
  setAutoSize(kKindColumn, show);
  fitColumns();
}

// The grid's own click opens the cell's editor (and flips a value-kind toggle) first. The cell
// is the one under the point when the button went down: the value written as the focus left a
// cell editor may have widened or narrowed the columns since.
LRESULT KivoParameterGrid::onLeftButtonDown(WPARAM wParam, LPARAM lParam) {
  const POINT point = PointOf(lParam);
  int row = -1;
  int column = -1;
  const bool onCell = hitTest(point.x, point.y, row, column);
  LRESULT result = 0;
  // This class's map entry for the message takes the place of the base one, so the base handler is
  // looked up and called by hand; without it a click would open no editor.
  const MessageMapEntry *gridClick =
      KivoGridCtrl::GetMessageMap()->find(MessageMapEntry::Kind::Message, WM_LBUTTONDOWN, 0, 0);
  if (gridClick != nullptr)
    gridClick->handler(*this, 0, wParam, lParam, result);
  // The base handler can run code that destroys the window, so the handle is tested before the
  // click is handled further.
  if (onCell && IsWindow(m_hWnd))
    onCellClicked(row, column);
  return result;
}

void KivoParameterGrid::onCellClicked(int row, int column) {
  bool typed = true;
  // With the kind column hidden, the row is treated as typed whatever its kind cell says. With it
  // shown, the base handler has already flipped a clicked toggle, so the text read here is the new
  // kind.
  if (isAutoSize(kKindColumn))
    typed = cellText(row, kKindColumn) == loadString(kMsgTypedValue);
  if (pathKind(row) != kNoPath)
    SetItemText(row, kBrowseColumn, typed ? kBrowseText : "");
  switch (column) {
  case kKindColumn:
    // The value cell takes the editor of the new kind and loses the text entered under the old
    // one. The browse column is measured again because its text may just have come or gone.
    setRowKind(row, kValueColumn, typed ? KivoGridColumn::kRowBrowse : KivoGridColumn::kRowTree);
    SetItemText(row, kValueColumn, "");
    setColumnWidth(kBrowseColumn, contentWidth(kBrowseColumn));
    editCell(-1, kBrowseColumn);
    break;
  case kValueColumn:
    notifyParent(kValueCellClicked, static_cast<WPARAM>(currentRow()),
                 static_cast<LPARAM>(valueTree()->m_hWnd));
    // The dialog has filled the tree afresh: it shows the cell's path again.
    if (getRowKind(row, kValueColumn) == KivoGridColumn::kRowTree && isVisibleEditor(valueTree()))
      transferCell(kValueColumn, row, false);
    break;
  case kBrowseColumn:
    // The browse text doubles as the switch for browsing: rows without a path kind, or set to a
    // tree value, have an empty cell here and ignore the click.
    if (!cellText(row, kBrowseColumn).isEmpty())
      browse(row, kValueColumn);
    break;
  default:
    break;
  }
}

void KivoParameterGrid::browse(int row, int column) {
  // Kept apart from the start folder, which may fall back to the current directory; answers are
  // made relative to the document's folder alone.
  const KivoString documentFolder = getCurrentDocumentFolder();
  KivoString startFolder = documentFolder;
  if (startFolder.isEmpty() || startFolder == kInvalidFolder) {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error) {
      warningMessage(kMsgNoStartFolder);
      return;
    }
    startFolder = KivoString(current.string());
  }
  int kind = pathKind(row);
  // The choice holds for this call only: the row keeps kFileOrFolderPath and asks again next time.
  // Any other answer leaves the cell as it was.
  if (kind == kFileOrFolderPath) {
    KivoPathKindDialog ask(this);
    const int answer = ask.DoModal();
    if (answer == KivoPathKindDialog::kFileButton)
      kind = kFilePath;
    else if (answer == KivoPathKindDialog::kFolderButton)
      kind = kFolderPath;
    else
      return;
  }
  KivoString value = cellText(row, column);
  if (kind == kFolderPath) {
    KivoString folder = value.isEmpty() ? startFolder : value;
    browseForFolder(folder, m_hWnd, false);
    // An empty answer keeps the value read from the cell, and the write below puts the same text
    // back.
    if (!folder.isEmpty())
      value = KivoString(relativeToDocumentFolder(folder.str(), documentFolder.str()));
  } else if (kind == kFilePath) {
    value = browseFile(row, value, startFolder);
  }
  SetItemText(row, column, value.str());
  setColumnWidth(column, contentWidth(column));
  editCell(-1, column);
}

KivoString KivoParameterGrid::browseFile(int row, const KivoString &value,
                                         const KivoString &startFolder) {
  const std::string documentFolder = getCurrentDocumentFolder().str();
  KivoString initial;
  // A value is tried as it stands and then under the document's folder, which is how the relative
  // paths stored by this grid are found again. If both fail, a warning is shown and the browser
  // still opens, on a pattern.
  if (!value.isEmpty()) {
    if (isFile(value)) {
      initial = value;
    } else if (const KivoString beside(documentFolder + "/" + value.str()); isFile(beside)) {
      initial = beside;
    } else {
      warningMessage(kMsgFileArgumentMissing, value);
    }
  }
  // A parameter named "<extension>filename" offers files of that extension first.
  std::string extension = "*";
  std::string filter = "All Files (*.*)|*.*||";
  const std::string name = lowerCase(cellText(row, kNameColumn).str());
  // For "XmlFilename" the extension is "xml", and "(*.xml)|*.xml|" comes before the all-files
  // pair. For plain "filename" the position is 0 and the extension stays "*". The all-files text
  // goes last because its "||" ends the filter.
  if (const std::size_t at = name.find("filename"); at != std::string::npos) {
    if (at > 0)
      extension = name.substr(0, at);
    filter = domainText_.str() + " Files (*." + extension + ")|*." + extension + "|" + filter;
  }
  if (initial.isEmpty()) {
    std::string pattern = startFolder.str();
    if (pattern.empty() || !isSeparator(pattern.back()))
      pattern += "/";
    initial = KivoString(pattern + "*." + extension);
  }
  KivoString answer = initial;
  browseForFile(answer, KivoString(filter), m_hWnd);
  if (answer.isEmpty())
    return value;
  return KivoString(relativeToDocumentFolder(answer.str(), documentFolder));
}

void KivoParameterGrid::onTreeDoubleClick(NMHDR *, LRESULT *) { endEdit(kValueColumn); }

void KivoParameterGrid::onTreeLostFocus(NMHDR *, LRESULT *) {
  if (isVisibleEditor(valueTree()))
    endEdit(kValueColumn);
}

void KivoParameterGrid::onTreeSelectionChanged(NMHDR *header, LRESULT *) {
  KivoSchemaTreeCtrl *tree = valueTree();
  // Selecting a branch neither ends the edit nor tells the parent, so the user can go on down to a
  // leaf.
  if (tree->selectedLeaf() == 0)
    return;
  const UINT action = reinterpret_cast<const NMTREEVIEW *>(header)->action;
  // Only a choice by mouse or keyboard ends the edit; a selection set by code leaves the editor
  // open. The parent is told in both cases, after the edit has ended.
  if (action == TVC_BYMOUSE || action == TVC_BYKEYBOARD)
    endEdit(kValueColumn);
  notifyParent(kValueLeafSelected, static_cast<WPARAM>(kValueTreeId),
               static_cast<LPARAM>(tree->m_hWnd));
}

void KivoParameterGrid::onTreeExpanding(NMHDR *, LRESULT *) {
  KivoSchemaTreeCtrl *tree = valueTree();
  if (tree->pendingItem() != 0)
    notifyParent(kValueBranchExpanding, static_cast<WPARAM>(kValueTreeId),
                 static_cast<LPARAM>(tree->m_hWnd));
}

// Focus that goes to the dialog's domain tree drops the typed value; focus that leaves the
// application keeps the editor open; anywhere else the value is written.
void KivoParameterGrid::onEditLostFocus() {
  constexpr int kDomainTreeId = 1626;
  const HWND focus = host::ui::GetFocus();
  if (focus == 0)
    return;
  // Control ids need to be unique only within one parent, so the focused window must also be a
  // sibling of the grid to count as the domain tree.
  if (host::ui::GetDlgCtrlID(focus) == kDomainTreeId &&
      host::ui::GetParent(focus) == host::ui::GetParent(m_hWnd)) {
    editCell(-1, kValueColumn);
    return;
  }
  endEdit(kValueColumn);
}

const MessageMap *KivoParameterGrid::GetMessageMap() const {
  // Built on the first call and then shared by all grids of this class. The tree's selection and
  // expansion notices are entered in both their ANSI and Unicode forms, so either one reaches the
  // handler.
  static const MessageMap map =
      MessageMap(KivoGridCtrl::GetMessageMap())
          .on(WM_LBUTTONDOWN, &KivoParameterGrid::onLeftButtonDown)
          .notify(NM_DBLCLK, kValueTreeId, &KivoParameterGrid::onTreeDoubleClick)
          .notify(NM_KILLFOCUS, kValueTreeId, &KivoParameterGrid::onTreeLostFocus)
          .notify(TVN_SELCHANGED, kValueTreeId, &KivoParameterGrid::onTreeSelectionChanged)
          .notify(TVN_SELCHANGEDW, kValueTreeId, &KivoParameterGrid::onTreeSelectionChanged)
          .notify(TVN_ITEMEXPANDING, kValueTreeId, &KivoParameterGrid::onTreeExpanding)
          .notify(TVN_ITEMEXPANDINGW, kValueTreeId, &KivoParameterGrid::onTreeExpanding)
          .control(EN_KILLFOCUS, kValueEditId, &KivoParameterGrid::onEditLostFocus);
  return &map;
}

KivoPathKindDialog::KivoPathKindDialog(CWnd *parent) : KivoDialog(kTemplateId, parent) {
  setTitleId(kMsgPathKindTitle);
}

bool KivoPathKindDialog::OnInitDialog() {
  KivoDialog::OnInitDialog();
  SetDlgItemText(kFileButton, loadString(kMsgPathKindFile).str());
  SetDlgItemText(kFolderButton, loadString(kMsgPathKindFolder).str());
  return true;
}

// The ids of these two buttons are also the DoModal answers that browse compares to choose between
// a file and a folder.
const MessageMap *KivoPathKindDialog::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(KivoDialog::GetMessageMap())
          .command(static_cast<UINT>(kFileButton), &KivoPathKindDialog::onFile)
          .command(static_cast<UINT>(kFolderButton), &KivoPathKindDialog::onFolder);
  return &map;
}
