/*
 * Shows the program's options on two tab pages and stores them in the ini settings on OK. The
 * outer dialog creates both pages as child windows over a placeholder, and showPage keeps the
 * selected tab and the visible page in step. Each page loads its controls in OnInitDialog and
 * writes them back in apply, which answers false when it refuses a text or a write fails. OnOK
 * applies the folders page, then the general page, and closes once both have succeeded.
 */
#include "kivo/edit/options_dialog.h"

#include "host/ui/device_context.h"
#include "host/win32/string_resources.h"
#include "host/win32/text_case.h"
#include "kivo/foundation/context_help.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/name_checks.h"
#include "kivo/foundation/options_settings.h"
#include "kivo/foundation/pickers.h"

using namespace host::ui;
namespace win32 = host::win32;

namespace {

constexpr UINT kIconId = 128;
constexpr int kMaxLevelLength = 5;
constexpr int kColumnMargin = 20;
constexpr unsigned kPlainBox = 0;
// Registry values are read into buffers of this many characters, as Word's settings allow.
constexpr win32::DWORD kValueSize = 255;
// The characters the checks refuse, as the messages list them. Paths take both separators on
// this platform, so only the other path characters are refused there.
constexpr const char *kPathCharacters = "*?\"<>|";
constexpr const char *kFileNameCharacters = "\\/:*?\"<>|";

// Section and key are resource texts. setting and store look them up by the same ids, so a change
// to one of these texts makes values stored earlier unreachable.
KivoString setting(KivoMessageId key) {
  return getIniSetting(loadString(kMsgOptionsSection), loadString(key));
}

bool store(KivoMessageId key, const KivoString &value) {
  return setIniSetting(loadString(kMsgOptionsSection), loadString(key), value);
}

KivoString registryText(win32::HKEY root, const char *key, const char *value) {
  // The buffer is zeroed and one character longer than the size passed on, so a value that fills
  // all 255 characters still ends in a zero.
  char buffer[kValueSize + 1] = {};
  // A failed read gives an empty text, so callers treat a missing value and an empty one alike.
  if (!readRegistryValue(root, key, value, buffer, kValueSize))
    return KivoString();
  return KivoString(buffer);
}

// Shows the refusal, then puts the focus on the edit with its whole text selected.
void refuse(CDialog &page, int editId, KivoMessageId message, const char *characters) {
  KivoString text = loadString(message);
  text += characters;
  showMessage(text, kPlainBox, -1);
  page.GotoDlgCtrl(page.GetDlgItem(editId));
}

std::string textOf(const CWnd &page, int id) { return page.GetDlgItemText(id); }

} // namespace

// Looks for the folder in steps: the registered Word version picks an options key, and its
// DOC-PATH wins if it is not empty; otherwise the user's "Personal" shell folder is taken. Without
// a registered Word the answer is empty and the shell folder is not consulted.
KivoString defaultDocumentsFolder() {
  const KivoString version = registryText(win32::HKEY_CLASSES_ROOT, "Word.Application\\CurVer", "");
  if (version.isEmpty())
    return KivoString();
  // Any version text other than these two leaves the key null, which leads straight to the shell
  // folder.
  const char *optionsKey = nullptr;
  if (win32::equalsIgnoringCase(version.str(), "Word.Application.9"))
    optionsKey = "SOFTWARE\\MICROSOFT\\OFFICE\\9.0\\Word\\Options";
  else if (win32::equalsIgnoringCase(version.str(), "Word.Application.8"))
    optionsKey = "SOFTWARE\\MICROSOFT\\OFFICE\\8.0\\Word\\Options";
  KivoString folder;
  if (optionsKey != nullptr)
    folder = registryText(win32::HKEY_CURRENT_USER, optionsKey, "DOC-PATH");
  if (folder.isEmpty())
    folder = registryText(win32::HKEY_CURRENT_USER,
                          "SOFTWARE\\MICROSOFT\\WINDOWS\\CurrentVersion\\Explorer\\Shell Folders",
                          "Personal");
  std::string path = folder.str();
  // One trailing separator is dropped, so "C:\Docs\" is answered as "C:\Docs".
  if (!path.empty() && (path.back() == '\\' || path.back() == '/'))
    path.pop_back();
  return KivoString(path);
}

// Splits the stored list at semicolons. Empty pieces before the last semicolon are dropped: "A;;B"
// gives A and B, while "A;" gives A and an empty row. KivoOptionsFoldersPage::apply is the reverse
// and leaves empty rows out.
std::vector<std::string> folderRows(const KivoString &stored) {
  std::vector<std::string> rows;
  const std::string &text = stored.str();
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(';', start)) != std::string::npos; start = end + 1)
    if (end > start)
      rows.push_back(text.substr(start, end - start));
  // The last piece is a row even when empty, so that an empty list shows one row to fill.
  if (start < text.size() || text.empty() || text.back() == ';')
    rows.push_back(text.substr(start));
  return rows;
}

const MessageMap *KivoDblClickEdit::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(CWnd::GetMessageMap()).on(WM_LBUTTONDBLCLK, &KivoDblClickEdit::onDoubleClick);
  return &map;
}

LRESULT KivoDblClickEdit::onDoubleClick(WPARAM, LPARAM) {
  // The edit handles the double click itself first; its text is then the folder handed to the
  // picker. If the folder is empty afterwards, the edit keeps its text.
  const LRESULT result = Default();
  KivoString folder(GetWindowTextString());
  browseForFolder(folder, m_hWnd, false);
  if (!folder.isEmpty())
    SetWindowText(folder.str());
  return result;
}

KivoOptionsFoldersPage::KivoOptionsFoldersPage(CWnd *parent) : CDialog(kTemplateId, parent) {}

KivoOptionsFoldersPage::~KivoOptionsFoldersPage() {
  // A button shows a bitmap set with BM_SETIMAGE without owning it, so the page deletes the
  // bitmaps. An entry is 0 where loading failed.
  for (HBITMAP bitmap : bitmaps_)
    if (bitmap != 0)
      DeleteObject(bitmap);
}

bool KivoOptionsFoldersPage::OnInitDialog() {
  CDialog::OnInitDialog();
  // Both controls are attached to their member objects before anything is put into them through
  // those objects.
  folders_.SubclassDlgItem(kFolderList, this);
  documentsFolder_.SubclassDlgItem(kDocumentsFolder, this);
  // The two arrays run in parallel: the button at an index gets the picture at the same index, so
  // they must be reordered together.
  const int buttons[4] = {kAddButton, kRemoveButton, kUpButton, kDownButton};
  const UINT pictures[4] = {507, 504, 505, 506};
  for (int index = 0; index < 4; ++index) {
    bitmaps_[index] = LoadBitmap(win32::GetResourceHandle(), pictures[index]);
    GetDlgItem(buttons[index])->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, bitmaps_[index]);
  }

  KivoString documents = setting(kMsgDocumentsFolderSetting);
  // Without a stored folder the default is shown, and OK then stores it like a folder the user
  // typed.
  if (documents.isEmpty())
    documents = defaultDocumentsFolder();
  documentsFolder_.SetWindowText(documents.str());

  RECT area;
  folders_.GetClientRect(&area);
  folders_.InsertColumn(0, "", LVCFMT_LEFT, area.width());
  int row = 0;
  // The text that setting returns does not live through the loop. folderRows must therefore answer
  // strings of its own, as it does, and not views into its argument.
  for (const std::string &folder : folderRows(setting(kMsgTemplateFoldersSetting))) {
    folders_.InsertItem(row++, folder);
    widenColumn(folder);
  }
  return true;
}

// The column starts as wide as the list and can only grow. A text 230 wide asks for 250 and widens
// a column of 200; a later text 150 wide asks for 170 and changes nothing. Removing a row does not
// narrow it.
void KivoOptionsFoldersPage::widenColumn(const std::string &text) {
  const int wanted = CDC().GetTextExtent(text).x + kColumnMargin;
  if (wanted > folders_.GetColumnWidth(0))
    folders_.SetColumnWidth(0, wanted);
}

// Answers the first selected row, or -1 when none is selected; the handlers test for that before
// they use it.
int KivoOptionsFoldersPage::selectedRow() const { return folders_.GetNextItem(-1, LVNI_SELECTED); }

void KivoOptionsFoldersPage::selectRow(int row) {
  folders_.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // The focus goes back to the list from the button that was pressed, so the keyboard acts on the
  // selected row.
  folders_.SetFocus();
}

void KivoOptionsFoldersPage::onAdd() {
  KivoString folder;
  browseForFolder(folder, m_hWnd, false);
  if (folder.isEmpty())
    return;
  // A new folder goes to the top of the list, and the user moves it down from there.
  folders_.InsertItem(0, folder.str());
  widenColumn(folder.str());
  selectRow(0);
}

void KivoOptionsFoldersPage::onRemove() {
  const int row = selectedRow();
  if (row < 0)
    return;
  folders_.DeleteItem(row);
  // The count is taken after the deletion. Of three rows, removing row 0 selects the new row 0,
  // and removing row 2 selects row 1. Once the list is empty there is nothing to select, and it
  // just gets the focus.
  const int count = folders_.GetItemCount();
  if (count > 0)
    selectRow(row < count ? row : count - 1);
  else
    folders_.SetFocus();
}

// The text is read before its row goes, and the target index counts in the list without that row.
// Moving B from 1 to 2 in A, B, C leaves A, C, and inserting at 2 gives A, C, B.
void KivoOptionsFoldersPage::moveRow(int from, int to) {
  const std::string text = folders_.GetItemText(from, 0);
  folders_.DeleteItem(from);
  folders_.InsertItem(to, text);
  selectRow(to);
}

void KivoOptionsFoldersPage::onUp() {
  const int row = selectedRow();
  // The test for 0 or less covers both the top row and the -1 of no selection.
  if (folders_.GetItemCount() < 2 || row <= 0)
    return;
  moveRow(row, row - 1);
}

void KivoOptionsFoldersPage::onDown() {
  const int row = selectedRow();
  if (folders_.GetItemCount() < 2 || row < 0 || row == folders_.GetItemCount() - 1)
    return;
  moveRow(row, row + 1);
}

void KivoOptionsFoldersPage::onListDoubleClick(NMHDR *, LRESULT *) {
  const int row = selectedRow();
  if (row < 0)
    return;
  // The row's present text is handed to the picker and the answer replaces it in place. This is
  // also a way to fill the blank row that folderRows gives for an empty list.
  KivoString folder(folders_.GetItemText(row, 0));
  browseForFolder(folder, m_hWnd, false);
  if (folder.isEmpty())
    return;
  folders_.SetItemText(row, 0, folder.str());
  widenColumn(folder.str());
}

// The documents folder is checked before anything is written, so a refused path leaves both
// settings of this page as they were. An empty edit is accepted and stands for the default folder.
bool KivoOptionsFoldersPage::apply() {
  KivoString documents(textOf(*this, kDocumentsFolder));
  if (!documents.isEmpty() && !isValidPathName(documents)) {
    refuse(*this, kDocumentsFolder, kMsgInvalidPathCharacters, kPathCharacters);
    return false;
  }
  if (documents.isEmpty())
    documents = defaultDocumentsFolder();
  std::string joined;
  for (int row = 0; row < folders_.GetItemCount(); ++row) {
    const std::string folder = folders_.GetItemText(row, 0);
    // Blank rows are left out, so the rows A, blank, B are stored as "A;B".
    if (folder.empty())
      continue;
    if (!joined.empty())
      joined += ';';
    joined += folder;
  }
  // The first result is kept in a variable and the second store stands before the &&, so both
  // settings are written even when one of them fails.
  const bool documentsWritten = store(kMsgDocumentsFolderSetting, documents);
  return store(kMsgTemplateFoldersSetting, KivoString(joined)) && documentsWritten;
}

const MessageMap *KivoOptionsFoldersPage::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(CDialog::GetMessageMap())
          .command(kAddButton, &KivoOptionsFoldersPage::onAdd)
          .command(kRemoveButton, &KivoOptionsFoldersPage::onRemove)
          .command(kUpButton, &KivoOptionsFoldersPage::onUp)
          .command(kDownButton, &KivoOptionsFoldersPage::onDown)
          .notify(NM_DBLCLK, kFolderList, &KivoOptionsFoldersPage::onListDoubleClick);
  return &map;
}

KivoOptionsGeneralPage::KivoOptionsGeneralPage(CWnd *parent) : CDialog(kTemplateId, parent) {}

bool KivoOptionsGeneralPage::OnInitDialog() {
  CDialog::OnInitDialog();
  // Only the exact stored form counts as on.
  CheckDlgButton(kRecursionIndent, setting(kMsgRecursionIndentSetting) == KivoString("TRUE")
                                       ? BST_CHECKED
                                       : BST_UNCHECKED);
  CheckDlgButton(kParagraphMarker, setting(kMsgParaMarkerSetting) == KivoString("TRUE")
                                       ? BST_CHECKED
                                       : BST_UNCHECKED);
  SetDlgItemText(kGenerationSuffix, setting(kMsgGenerationSuffixSetting).str());
  SetDlgItemText(kReportSuffix, setting(kMsgReportSuffixSetting).str());
  SetDlgItemText(kRecursionLevel, setting(kMsgMaxRecursionSetting).str());
  // EM_LIMITTEXT limits what the user types, not text the program sets, so a longer stored value
  // is still shown whole.
  GetDlgItem(kRecursionLevel)->SendMessage(EM_LIMITTEXT, kMaxLevelLength);
  return true;
}

bool KivoOptionsGeneralPage::checkFileName(int editId) {
  if (isValidFileName(KivoString(textOf(*this, editId))))
    return true;
  refuse(*this, editId, kMsgInvalidFileNameCharacters, kFileNameCharacters);
  return false;
}

bool KivoOptionsGeneralPage::apply() {
  // Both suffixes are checked before the first store, so a refusal writes nothing from this page.
  // The second is not checked until the first passes, so the user sees one message at a time.
  if (!checkFileName(kGenerationSuffix) || !checkFileName(kReportSuffix))
    return false;
  auto onOff = [this](int box) {
    return KivoString(IsDlgButtonChecked(box) == BST_CHECKED ? "TRUE" : "FALSE");
  };
  // Each store below stands to the left of && and therefore runs even after an earlier one failed;
  // the answer is true when all five succeeded.
  bool written = store(kMsgRecursionIndentSetting, onOff(kRecursionIndent));
  written = store(kMsgParaMarkerSetting, onOff(kParagraphMarker)) && written;
  written =
      store(kMsgGenerationSuffixSetting, KivoString(textOf(*this, kGenerationSuffix))) && written;
  written = store(kMsgReportSuffixSetting, KivoString(textOf(*this, kReportSuffix))) && written;
  return store(kMsgMaxRecursionSetting, KivoString(textOf(*this, kRecursionLevel))) && written;
}

// The pages are mere objects at this point. Their windows are made in OnInitDialog, when this
// dialog has a window that can be their parent.
KivoOptionsDialog::KivoOptionsDialog(CWnd *parent)
    : CDialog(kTemplateId, parent), icon_(LoadIcon(win32::GetResourceHandle(), kIconId)),
      folders_(std::make_unique<KivoOptionsFoldersPage>(this)),
      general_(std::make_unique<KivoOptionsGeneralPage>(this)) {}

KivoOptionsDialog::~KivoOptionsDialog() {
  if (icon_ != 0)
    DestroyIcon(icon_);
}

void KivoOptionsDialog::placeOverPlaceholder(CDialog &page) {
  RECT placeholder;
  GetDlgItem(kPlaceholder)->GetWindowRect(&placeholder);
  // MoveWindow places a child in its parent's client coordinates, so the placeholder's screen
  // rectangle is converted. The page's own rectangle supplies just a size and needs no conversion.
  ScreenToClient(&placeholder);
  RECT own;
  page.GetWindowRect(&own);
  // Centres the page without resizing it: a page 360 wide over a placeholder at 10 that is 400
  // wide goes to 10 + 20 = 30. A larger page gets a negative offset and extends evenly on both
  // sides.
  page.MoveWindow(placeholder.left + (placeholder.width() - own.width()) / 2,
                  placeholder.top + (placeholder.height() - own.height()) / 2, own.width(),
                  own.height());
}

bool KivoOptionsDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SendMessage(WM_SETICON, ICON_BIG, icon_);
  SendMessage(WM_SETICON, ICON_SMALL, icon_);
  SetWindowText(loadResourceString(kMsgOptionsTitle));
  tabs_.SubclassDlgItem(kTabs, this);
  // The tab positions are the indexes showPage compares with: 0 for the folders, 1 for the general
  // page. A new tab in front would need new numbers there.
  tabs_.InsertItem(0, loadResourceString(kMsgOptionsFoldersTab));
  tabs_.InsertItem(1, loadResourceString(kMsgOptionsGeneralTab));
  // The placeholder is hidden but keeps its rectangle, which placeOverPlaceholder still reads.
  GetDlgItem(kPlaceholder)->ShowWindow(SW_HIDE);
  folders_->Create(KivoOptionsFoldersPage::kTemplateId, this);
  placeOverPlaceholder(*folders_);
  general_->Create(KivoOptionsGeneralPage::kTemplateId, this);
  placeOverPlaceholder(*general_);
  // Both pages must have been created by now, since showPage shows one and hides the other.
  showPage(0);
  return true;
}

// Setting the tab from code does not send TCN_SELCHANGE, so the pages are switched here, and
// onTabChanged can call this without being called again.
void KivoOptionsDialog::showPage(int index) {
  tabs_.SetCurSel(index);
  folders_->ShowWindow(index == 0 ? SW_SHOW : SW_HIDE);
  general_->ShowWindow(index == 1 ? SW_SHOW : SW_HIDE);
}

void KivoOptionsDialog::onTabChanged(NMHDR *, LRESULT *) { showPage(tabs_.GetCurSel()); }

void KivoOptionsDialog::onHelp() { showHelpTopic(kMsgHelpOptions); }

void KivoOptionsDialog::OnOK() {
  // Each page is brought to the front before it is applied, because a refusal puts the focus on
  // one of its edits and a hidden edit cannot take it. The pages are stored one after the other:
  // when the general page refuses, the folders have already been written.
  showPage(0);
  if (!folders_->apply())
    return;
  showPage(1);
  if (!general_->apply())
    return;
  EndDialog(IDOK);
}

const MessageMap *KivoOptionsDialog::GetMessageMap() const {
  static const MessageMap map = MessageMap(CDialog::GetMessageMap())
                                    .notify(TCN_SELCHANGE, kTabs, &KivoOptionsDialog::onTabChanged)
                                    .command(kHelpButton, &KivoOptionsDialog::onHelp);
  return &map;
}
