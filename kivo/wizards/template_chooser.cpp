/*
 * Lets the user pick one of a domain's templates, or hide some of them from later choices. When
 * the dialog opens, it has KivoTemplateChooser scan the template folders and hand back a
 * KivoTemplateEntry for each match; the dialog owns the entries, and the list rows carry plain
 * pointers to them. One list serves two modes, choosing and hiding, and showTemplates rebuilds it
 * for either. The list control draws the rows and flips an entry's mark on a click, while the
 * dialog sorts, tracks the selected path and ends with a result code. The marks are saved on
 * confirming and on cancelling alike.
 */
#include "kivo/wizards/template_chooser.h"

#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/context_help.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/settings_lookup.h"
#include "kivo/foundation/system_utilities.h"
#include "kivo/foundation/text_utilities.h"
#include "kivo/wizards/summary_info_doc.h"
#include "kivo/wizards/template_folders.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "kivo/word/services/word_application_helpers.h"
#include "kivo/word/services/word_window_lock.h"

#include "host/ui/colours.h"
#include "host/ui/control_classes.h"
#include "host/ui/device_context.h"
#include "host/ui/window_system.h"

#include <algorithm>

using namespace host::ui;

namespace {

constexpr unsigned kPlainBox = 0;
constexpr char kHiddenSection[] = "Hidden Files";
constexpr UINT kSelectionAction = 0x0002; // ODA_SELECT

constexpr COLORREF kSelectedFill = rgb(0, 127, 127);
constexpr COLORREF kEvenRowFill = rgb(243, 243, 243);
constexpr COLORREF kBlue = rgb(0, 0, 255);

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts are needed since std::tolower is undefined for negative char values.
bool equalIgnoringCase(const std::string &a, const std::string &b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string stripTrailingSeparators(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
    path.pop_back();
  return path;
}

// Word's main window: by its class and caption, else by the caption of its active document's
// window; none leaves the dialog without a parent.
CWnd *wordMainWindow() {
  const std::string className = wordWindowClass();
  // A null class makes FindWindow accept windows of any class, so the search by caption still
  // works without a class name. The pointer refers into className, which must outlive both
  // searches.
  const char *windowClass = className.empty() ? nullptr : className.c_str();
  const std::string caption = getWordCaption();
  HWND window = FindWindow(windowClass, caption.c_str());
  if (window == 0) {
    const std::string documentCaption = getActiveWindowCaption().str() + " - " + caption;
    window = FindWindow(windowClass, documentCaption.c_str());
  }
  return window != 0 ? CWnd::FromHandle(window) : nullptr;
}

struct SortOrder {
  int column;
  bool ascending;
};

int compareRows(LPARAM left, LPARAM right, LPARAM order) {
  const auto *sort = reinterpret_cast<const SortOrder *>(order);
  return KivoTemplateChooserDialog::compareEntries(*reinterpret_cast<KivoTemplateEntry *>(left),
                                                   *reinterpret_cast<KivoTemplateEntry *>(right),
                                                   sort->column, sort->ascending);
}

long rankNumber(const KivoString &rank) {
  try {
    return std::stol(rank.str());
  } catch (const std::exception &) {
    return 0;
  }
}

} // namespace

// Widths of 240 and 80 give {0, 240, 320} when hiding; when choosing, only the first column
// counts. A column that cannot be read ends the edges early, so callers check the size before they
// use an edge.
std::vector<int> KivoTemplateListCtrl::columnEdges() const {
  std::vector<int> edges{0};
  const int shown = drawingMode == 0 ? 1 : 2;
  LVCOLUMN column;
  column.mask = LVCF_WIDTH;
  for (int i = 0; i < shown && GetColumn(i, &column); ++i)
    edges.push_back(edges.back() + column.cx);
  return edges;
}

void KivoTemplateListCtrl::DrawItem(DRAWITEMSTRUCT *item) {
  const auto *entry = reinterpret_cast<const KivoTemplateEntry *>(item->itemData);
  if (entry == nullptr)
    return;
  const bool whole = (item->itemAction & ODA_DRAWENTIRE) != 0;
  const bool selectionShown = (item->itemAction & kSelectionAction) != 0;
  if (!whole && !selectionShown)
    return; // only the focus changed
  CDC dc(item->hDC);
  const COLORREF background = item->itemID % 2 == 0 ? kEvenRowFill : kWhite;
  const int scroll = GetScrollPos(m_hWnd, SB_HORZ);
  const std::vector<int> edges = columnEdges();
  // Edges count from the start of the content, the item's rectangle from its visible part, so the
  // scroll position is taken off. With edges 240 and 320 and a scroll of 30, column 1 runs from
  // 214, margin of 4 included, to 290. The edge at column + 1 must exist, which the size checks
  // below ensure.
  const auto cell = [&](std::size_t column) {
    RECT rect = item->rcItem;
    rect.left = edges[column] - scroll + 4;
    rect.right = edges[column + 1] - scroll;
    return rect;
  };
  if (drawingMode == 0) {
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    if (selected) {
      dc.FillSolidRect(&item->rcItem, kSelectedFill);
      dc.SetTextColor(kWhite);
    } else if (whole) {
      dc.FillSolidRect(&item->rcItem, background);
      dc.SetTextColor(kBlack);
    } else {
      return;
    }
    if (edges.size() > 1) {
      RECT title = cell(0);
      dc.DrawText(entry->title.str(), &title, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    }
    return;
  }
  dc.FillSolidRect(&item->rcItem, background);
  const bool marked = !entry->mark.isEmpty();
  if (edges.size() > 1) {
    dc.SetTextColor(marked ? kBlue : kBlack);
    RECT title = cell(0);
    dc.DrawText(entry->title.str(), &title, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (edges.size() > 2) {
    dc.SetTextColor(kBlue);
    RECT mark = cell(1);
    dc.DrawText(entry->mark.str(), &mark, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

LRESULT KivoTemplateListCtrl::onLButtonDown(WPARAM, LPARAM lParam) {
  const POINT point = PointOf(lParam);
  int row = -1;
  for (int i = 0, count = GetItemCount(); i < count && row < 0; ++i) {
    RECT rect;
    if (GetItemRect(i, &rect, LVIR_BOUNDS) && point.y > rect.top && point.y < rect.bottom)
      row = i;
  }
  const int x = point.x + GetScrollPos(m_hWnd, SB_HORZ);
  const std::vector<int> edges = columnEdges();
  int column = -1;
  for (std::size_t i = 0; i + 1 < edges.size() && column < 0; ++i)
    if (x > edges[i] && x < edges[i + 1])
      column = static_cast<int>(i);
  // A click beside the rows or the columns is dropped.
  if (row < 0 || column < 0)
    return 0;
  // columnEdges reports column 1 in hiding mode alone, so a click cannot change a mark while
  // choosing. The mark is changed in the dialog's own entry, so showTemplates and
  // saveHiddenTemplates see it without any copying back.
  if (column == 1) {
    auto *entry = reinterpret_cast<KivoTemplateEntry *>(GetItemData(row));
    if (entry != nullptr) {
      entry->mark = entry->mark.isEmpty() ? KivoString("x") : KivoString();
      RedrawItems(row, row);
    }
  }
  return Default();
}

const MessageMap *KivoTemplateListCtrl::GetMessageMap() const {
  static const MessageMap map = MessageMap(CListCtrl::GetMessageMap())
                                    .on(WM_LBUTTONDOWN, &KivoTemplateListCtrl::onLButtonDown);
  return &map;
}

KivoTemplateChooserDialog::KivoTemplateChooserDialog(KivoTemplateChooser &chooser, CWnd *parent)
    : KivoDialog(kTemplateId, parent), chooser_(chooser) {}

// Each entry is a heap object of its own, so the pointers held by the list rows stay valid when
// the vector grows.
void KivoTemplateChooserDialog::addTemplate(const KivoString &title, bool hidden,
                                            const KivoString &path, int rank) {
  entries_.push_back(std::make_unique<KivoTemplateEntry>(KivoTemplateEntry{
      title, hidden ? KivoString("x") : KivoString(), path, KivoString(std::to_string(rank))}));
}

// The rank decides first whatever the column, and the text only among equal ranks: "b" of rank 1
// comes before "a" of rank 2. Descending order negates the whole result, ranks included.
int KivoTemplateChooserDialog::compareEntries(const KivoTemplateEntry &left,
                                              const KivoTemplateEntry &right, int column,
                                              bool ascending) {
  // Ranks compare as numbers, so that a rank of 10 follows a rank of 9.
  const long leftRank = rankNumber(left.rank);
  const long rightRank = rankNumber(right.rank);
  int order = leftRank < rightRank ? -1 : leftRank > rightRank ? 1 : 0;
  if (order == 0) {
    const std::string &a = column == 1 ? left.mark.str() : left.title.str();
    const std::string &b = column == 1 ? right.mark.str() : right.title.str();
    order = a.compare(b);
    order = order < 0 ? -1 : order > 0 ? 1 : 0;
  }
  return ascending ? order : -order;
}

bool KivoTemplateChooserDialog::OnInitDialog() {
  KivoDialog::OnInitDialog();
  // The list must be attached before showTemplates fills it, and loadTemplates must run before
  // that too, since it is what fills entries_.
  list_.SubclassDlgItem(kTemplateList, this);
  CheckDlgButton(kHtmlCheck, BST_UNCHECKED);
  chooser_.loadTemplates();
  showTemplates(0);
  return true;
}

void KivoTemplateChooserDialog::showTemplates(int mode) {
  list_.drawingMode = mode;
  list_.DeleteAllItems();
  while (list_.DeleteColumn(0)) {
  }
  const std::string hiddenTitle = loadString(kMsgChooserHiddenColumn).str();
  list_.InsertColumn(0, loadString(kMsgChooserTitleColumn).str(), LVCFMT_LEFT);
  if (mode == 1)
    list_.InsertColumn(1, hiddenTitle, LVCFMT_CENTER);
  const int w = CDC().GetTextExtent(hiddenTitle).x;
  RECT client;
  list_.GetClientRect(&client);
  const int width = static_cast<int>(client.right - client.left);
  if (mode == 1) {
    // The widths derive from the width w of the hidden column's title. For a client width of 400
    // and w of 40, hiding gives 240 and 80 and choosing a single 320, so the columns take the same
    // total in both modes.
    list_.SetColumnWidth(1, 2 * w);
    list_.SetColumnWidth(0, width - 4 * w);
  } else {
    list_.SetColumnWidth(0, width - 2 * w);
  }
  SetDlgItemText(kToggleButton,
                 loadString(mode == 1 ? kMsgChooserShowButton : kMsgChooserHideButton).str());
  SetDlgItemText(kInstruction,
                 loadString(mode == 1 ? kMsgChooserHideText : kMsgChooserChooseText).str());
  for (const int id : {IDOK, IDCANCEL, static_cast<int>(kHelpButtonId), kHtmlCheck}) {
    if (CWnd *control = GetDlgItem(id)) {
      control->ShowWindow(mode == 1 ? SW_HIDE : SW_SHOW);
      if (id != IDOK)
        control->EnableWindow(mode == 0);
    }
  }
  beginWaitCursor();
  for (const auto &entry : entries_) {
    if (mode == 0 && !entry->mark.isEmpty())
      continue;
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = list_.GetItemCount();
    // The row holds no text: the list asks for it through onGetDispInfo and DrawItem reads the
    // entry itself, so a changed mark needs only a redraw.
    item.pszText = LPSTR_TEXTCALLBACK;
    item.lParam = reinterpret_cast<LPARAM>(entry.get());
    list_.InsertItem(&item);
  }
  // A hidden OK cannot be pressed: it waits for a row chosen in the choosing mode.
  selectedTitle_.clear();
  selectedPath_.clear();
  if (CWnd *ok = GetDlgItem(IDOK))
    ok->EnableWindow(false);
  sortBy(0, true);
  endWaitCursor(false);
  list_.Invalidate();
}

void KivoTemplateChooserDialog::sortBy(int column, bool ascending) {
  // The order may live on the stack because SortItems does all its comparing before it returns.
  SortOrder order{column, ascending};
  list_.SortItems(&compareRows, reinterpret_cast<LPARAM>(&order));
  list_.Invalidate();
}

void KivoTemplateChooserDialog::selectRow(int row) {
  const auto *entry = reinterpret_cast<const KivoTemplateEntry *>(list_.GetItemData(row));
  if (entry == nullptr)
    return;
  selectedTitle_ = entry->title;
  selectedPath_ = entry->path;
  if (list_.drawingMode == 0)
    if (CWnd *ok = GetDlgItem(IDOK))
      ok->EnableWindow(true);
}

void KivoTemplateChooserDialog::onToggle() {
  // The current mode is read back from the button's label, which showTemplates sets to the "hide"
  // text while choosing. With any other label the toggle goes to choosing mode.
  const bool choosing = GetDlgItemText(kToggleButton) == loadString(kMsgChooserHideButton).str();
  showTemplates(choosing ? 1 : 0);
}

void KivoTemplateChooserDialog::onItemChanged(NMHDR *header, LRESULT *) {
  const auto *change = reinterpret_cast<const NMLISTVIEW *>(header);
  // An index of -1 stands for a change to all items, so there is no single row to select.
  if (change->iItem < 0)
    return;
  // When the selection moves, the old row may report its loss before the new row reports its gain;
  // OK is then disabled for a moment, and selectRow enables it again.
  if ((change->uNewState & LVIS_SELECTED) != 0) {
    selectRow(change->iItem);
  } else if (list_.GetSelectedCount() == 0) {
    // Nothing is chosen any more: nothing can be confirmed.
    selectedTitle_.clear();
    selectedPath_.clear();
    if (CWnd *ok = GetDlgItem(IDOK))
      ok->EnableWindow(false);
  }
}

void KivoTemplateChooserDialog::onDoubleClick(NMHDR *header, LRESULT *) {
  const auto *activated = reinterpret_cast<const NMITEMACTIVATE *>(header);
  CWnd *ok = GetDlgItem(IDOK);
  // An index below 0 is a double click beside the rows. In hiding mode OK is invisible, so a
  // double click there confirms nothing.
  if (activated->iItem < 0 || ok == nullptr || !ok->IsWindowVisible())
    return;
  selectRow(activated->iItem);
  OnOK();
}

void KivoTemplateChooserDialog::onGetDispInfo(NMHDR *header, LRESULT *) {
  auto *info = reinterpret_cast<NMLVDISPINFO *>(header);
  const auto *entry = reinterpret_cast<const KivoTemplateEntry *>(info->item.lParam);
  if (entry == nullptr)
    entry = reinterpret_cast<const KivoTemplateEntry *>(list_.GetItemData(info->item.iItem));
  if (entry == nullptr)
    return;
  // The list reads the text after this handler has returned, so it is kept in a member; a local
  // string would be gone by then.
  requestedText_ = info->item.iSubItem == 1 ? entry->mark.str() : entry->title.str();
  info->item.pszText = requestedText_.data();
}

void KivoTemplateChooserDialog::onColumnClick(NMHDR *header, LRESULT *) {
  const int column = reinterpret_cast<const NMLISTVIEW *>(header)->iSubItem;
  // descending_ has flags for columns 0 and 1 only, so another index would run past the array.
  if (column < 0 || column > 1)
    return;
  descending_[static_cast<std::size_t>(column)] = !descending_[static_cast<std::size_t>(column)];
  sortBy(column, descending_[static_cast<std::size_t>(column)]);
}

// Without a selected path the dialog simply stays open. The path is handed to the chooser before
// EndDialog, so getTemplatePath has it when doModal returns.
void KivoTemplateChooserDialog::OnOK() {
  if (selectedPath_.isEmpty())
    return;
  chooser_.acceptSelection(selectedPath_);
  EndDialog(IsDlgButtonChecked(kHtmlCheck) == BST_CHECKED ? kChooserHtml : kChooserGenerate);
}

void KivoTemplateChooserDialog::OnCancel() {
  chooser_.saveHiddenTemplates();
  EndDialog(kChooserCancelled);
}

int KivoTemplateChooserDialog::onHelp() {
  showHelpTopic(kMsgHelpTemplateChooser);
  return KivoDialog::onHelp();
}

const MessageMap *KivoTemplateChooserDialog::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(KivoDialog::GetMessageMap())
          .command(kToggleButton, &KivoTemplateChooserDialog::onToggle)
          .notify(LVN_ITEMCHANGED, kTemplateList, &KivoTemplateChooserDialog::onItemChanged)
          .notify(NM_DBLCLK, kTemplateList, &KivoTemplateChooserDialog::onDoubleClick)
          .notify(LVN_GETDISPINFO, kTemplateList, &KivoTemplateChooserDialog::onGetDispInfo)
          .notify(LVN_COLUMNCLICK, kTemplateList, &KivoTemplateChooserDialog::onColumnClick);
  return &map;
}

KivoTemplateChooser::KivoTemplateChooser(const KivoString &domainName,
                                         const KivoString &keywordText)
    : domainName_(domainName) {
  dialog_ = std::make_unique<KivoTemplateChooserDialog>(*this, wordMainWindow());
  setKeywords(keywordText);
}

KivoTemplateChooser::~KivoTemplateChooser() = default;

// "a:b:" gives "a" and "b", while "a::b" also gives an empty keyword in the middle, which matches
// nothing but still counts in the ranks. The loop adds before it tests, so even an empty text
// leaves one keyword.
void KivoTemplateChooser::setKeywords(const KivoString &keywordText) {
  KivoString rest = keywordText;
  for (;;) {
    KivoString keyword;
    const bool cut = cutAtFirst(rest, keyword, ':');
    keywords_.push_back(keyword);
    // A trailing ":" adds no empty keyword.
    if (!cut || rest.isEmpty())
      break;
  }
}

int KivoTemplateChooser::doModal() {
  const int result = dialog_->DoModal();
  return result == kChooserGenerate || result == kChooserHtml ? result : kChooserCancelled;
}

// With the keywords "a", "b" and "c", a template with "a" ranks 3, one with "c" ranks 1, one
// without keywords 4 and any other -1. Sorted upward, matches of later keywords therefore come
// first and templates without keywords last.
int KivoTemplateChooser::keywordRank(const KivoString &keywordsProperty) const {
  const auto count = static_cast<int>(keywords_.size());
  if (keywordsProperty.isEmpty())
    return count + 1;
  for (int i = 0; i < count; ++i)
    if (keywords_[static_cast<std::size_t>(i)] == keywordsProperty)
      return count - i;
  return -1;
}

KivoString KivoTemplateChooser::hiddenKey(const KivoString &path) {
  // "|" separates the paths of the stored text, so a path's own "|" (and the escape mark) are
  // written as "%7C" (and "%25"): no path can then be read inside another.
  std::string key;
  for (const char c : path.str()) {
    if (c == '|')
      key += "%7C";
    else if (c == '%')
      key += "%25";
    else
      key += c;
  }
  return KivoString(key);
}

void KivoTemplateChooser::loadTemplates() {
  // This must be read before the scan, which looks up each path in it to set the entry's mark.
  hiddenTemplates_ = readProfileSetting(kHiddenSection, domainName_);
  scanTemplates();
  KivoStatus status;
  const KivoDomain domain(domainName_, status);
  KivoString alias = domainName_;
  if (!status.isOk())
    showMessage(kMsgChooserDomainUnknown, domainName_, status.getMessage(), kPlainBox, -1);
  else
    alias = domain.getAlias();
  dialog_->setTitle(loadString(kMsgChooserCaption, alias));
}

void KivoTemplateChooser::scanTemplates() {
  for (const KivoString &templateFolder : collectTemplateFolders()) {
    // Separators at the end must go first, or lastPathPiece would return an empty text that never
    // equals the domain name. For the domain "sales", "D:/t/" becomes "D:/t/sales" and
    // "D:/t/Sales" stays as it is.
    std::string folder = stripTrailingSeparators(templateFolder.str());
    // A domain's templates live in its subfolder, unless the folder already is that subfolder.
    if (!equalIgnoringCase(lastPathPiece(KivoString(folder)).str(), domainName_.str()))
      folder += "/" + domainName_.str();
    for (const KivoString &name : listFolder(KivoString(folder), FolderEntries::templateFiles)) {
      const KivoString path(folder + "/" + name.str());
      KivoSummaryInfo info;
      CSummaryInfoDoc document;
      if (!document.readSummary(path, info))
        info = KivoSummaryInfo();
      // The rank is either -1 or at least 1, so the test below drops the templates whose keywords
      // match nothing. A document that could not be read has an empty title here and is dropped as
      // well, without a message.
      const int rank = keywordRank(info.keywords);
      if (info.title.isEmpty() || rank <= 0)
        continue;
      // The bars on both sides make the search match whole paths only. In
      // "|D:/t/a.docx|D:/t/b.docx|" each path is found between its bars, although the two share
      // the middle one.
      KivoString marked("|");
      marked += std::string_view(hiddenKey(path));
      marked += "|";
      const bool hidden = hiddenTemplates_.str().find(marked.str()) != std::string::npos;
      dialog_->addTemplate(info.title, hidden, path, rank);
    }
  }
}

void KivoTemplateChooser::acceptSelection(const KivoString &path) {
  templatePath_ = path;
  saveHiddenTemplates();
}

void KivoTemplateChooser::saveHiddenTemplates() {
  KivoString text;
  for (const auto &entry : dialog_->entries()) {
    if (entry->mark != KivoString("x"))
      continue;
    // The leading bar is written once and each path adds its closing bar, so the keys a and b give
    // "|a|b|", the form that scanTemplates searches. With nothing hidden the text stays empty and
    // is still written.
    if (text.isEmpty())
      text += "|";
    text += std::string_view(hiddenKey(entry->path));
    text += "|";
  }
  writeProfileSetting(kHiddenSection, domainName_, text);
}
