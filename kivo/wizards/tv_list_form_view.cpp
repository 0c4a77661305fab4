/*
 * Shows schema entries in a one-column list and turns clicks and Enter into commands posted to the
 * frame. attachImages needs the list that Create has subclassed, and it empties the list, so
 * entries and the title go in after it. Items hold bare entry pointers, which must stay valid
 * until clearList. A pick stores its entry in chosenEntry_ before the command is posted, so
 * whoever handles the command can read it through getChosenEntry.
 */
#include "kivo/wizards/tv_list_form_view.h"

#include "host/ui/colours.h"
#include "host/ui/message_map.h"
#include "host/ui/window_tip.h"
#include "kivo/foundation/messages.h"
#include "kivo/wizards/form_view_layout.h"
#include "kivo/wizards/section_schema_list.h"
#include "kivo/wizards/view_lock.h"

using namespace host::ui;

namespace {

constexpr int kListImageGrowth = 6;
// What a fitted column adds to its widest text.
constexpr int kColumnSlack = 50;

int imageOf(int kind) {
  switch (kind) {
  case kSchemaOpenableClass:
    return 1;
  case kSchemaAttribute:
    return 0;
  case kSchemaNaryRelationship:
    return 2;
  case kSchemaUnaryRelationship:
    return 6;
  case kSchemaGoBack:
    return 7;
  // An unlisted kind gets the same image as an attribute.
  default:
    return 0;
  }
}

} // namespace

// The list needs the way back to its view so that Enter in onChar can reach pick.
TVListFormView::TVListFormView() : CFormView(kTemplateId) { list_.view = this; }

bool TVListFormView::Create(DWORD style, const RECT &rect, CWnd *parent, UINT id,
                            CCreateContext *context) {
  if (!CFormView::Create(style, rect, parent, id, context))
    return false;
  if (list_.SubclassDlgItem(kListId, this)) {
    // One click writes a command: the list says so where the person points at it.
    SetWindowTip(list_.m_hWnd, loadString(kMsgSchemaListTip).str());
    return true;
  }
  createError_ = "the schema list view's layout has no list " + std::to_string(kListId);
  // Detach takes the handle away from this object first, so the window is destroyed by its handle
  // alone.
  host::ui::DestroyWindow(Detach());
  return false;
}

// The images are loaded on the first call only; the result is clearList's, so false means the
// column could not be inserted.
bool TVListFormView::attachImages() {
  if (images_.GetSafeHandle() == 0)
    images_.Create(kImagesId, kFormImageWidth, kListImageGrowth, kWhite);
  list_.SetImageList(&images_, LVSIL_SMALL);
  return clearList();
}

bool TVListFormView::clearList() {
  list_.DeleteAllItems();
  // The remaining columns move down after each deletion, so deleting column 0 until that fails
  // removes them all.
  while (list_.DeleteColumn(0)) {
  }
  // The entries the items pointed at are about to be deleted by the schema list.
  chosenEntry_ = nullptr;
  itemCount_ = 0;
  title_ = KivoString();
  RECT client;
  list_.GetClientRect(&client);
  return list_.InsertColumn(0, "", LVCFMT_LEFT, client.width()) == 0;
}

bool TVListFormView::addEntry(KivoSectionSchemaEntry *entry) {
  if (entry == nullptr)
    return false;
  LVITEM item;
  item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
  item.iItem = itemCount_;
  item.pszText = const_cast<char *>(entry->text.c_str());
  // pick reads this pointer back from the item; the list does not own the entry.
  item.lParam = reinterpret_cast<LPARAM>(entry);
  item.iImage = imageOf(entry->kind);
  if (list_.InsertItem(&item) < 0)
    return false;
  // The count is also the next row's index, so a failed insertion must not advance it.
  ++itemCount_;
  return true;
}

void TVListFormView::fitColumn(int width) {
  if (width < 0) {
    width = TextWidth(title_.str());
    for (int row = 0; row < list_.GetItemCount(); ++row)
      width = std::max(width, TextWidth(list_.GetItemText(row, 0)));
    // With a title 80 wide and entries 120 and 95 wide, the column becomes 120 + 50 = 170.
    width += kColumnSlack;
  }
  list_.SetColumnWidth(0, width);
}

void TVListFormView::setColumnTitle(const KivoString &title) {
  // The copy is kept because fitColumn measures the title too; clearList empties it.
  title_ = title;
  LVCOLUMN column;
  column.mask = LVCF_TEXT;
  column.pszText = const_cast<char *>(title_.c_str());
  list_.SendMessage(LVM_SETCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
}

void TVListFormView::lockList(int flag) { lockViewControl(*this, list_, flag); }

// A row outside the list, such as -1 for a click beside the items, leaves the earlier choice in
// place and posts nothing. The command is posted rather than sent, so the list finishes its own
// click or key handling before the frame acts.
void TVListFormView::pick(int row) {
  if (row < 0 || row >= list_.GetItemCount())
    return;
  chosenEntry_ = reinterpret_cast<KivoSectionSchemaEntry *>(list_.GetItemData(row));
  if (frame_ != nullptr && IsWindow(frame_->m_hWnd))
    frame_->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(kUseSchemaEntry), 0), 0);
}

void TVListFormView::onClick(NMHDR *header, LRESULT *) {
  pick(reinterpret_cast<NMITEMACTIVATE *>(header)->iItem);
}

void TVListFormView::onDoubleClick(NMHDR *header, LRESULT *) {
  // On an entry the click before it has picked it already: one action, one pick.
  if (reinterpret_cast<NMITEMACTIVATE *>(header)->iItem >= 0)
    return;
  // An empty list, or one with an item still selected, does not go up a level.
  if (list_.GetItemCount() > 0 && list_.GetSelectedCount() == 0 && frame_ != nullptr &&
      IsWindow(frame_->m_hWnd))
    frame_->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(kUpOneLevel), 0), 0);
}

LRESULT TVListFormView::onSize(WPARAM, LPARAM size) {
  const int width = LOWORD(static_cast<std::uintptr_t>(size));
  const int height = HIWORD(static_cast<std::uintptr_t>(size));
  if (IsWindow(list_.m_hWnd) && height > 2 * kFormMargin)
    list_.MoveWindow(0, kFormMargin, width, height - 2 * kFormMargin);
  return Default();
}

const MessageMap *TVListFormView::GetMessageMap() const {
  static const MessageMap map = MessageMap(CFormView::GetMessageMap())
                                    .on(WM_SIZE, &TVListFormView::onSize)
                                    .notify(NM_CLICK, kListId, &TVListFormView::onClick)
                                    .notify(NM_DBLCLK, kListId, &TVListFormView::onDoubleClick);
  return &map;
}

// Without this answer the dialog keyboard handling could take Enter for itself, and onChar would
// not see it.
LRESULT TVListFormView::SchemaListCtrl::onGetDlgCode(WPARAM, LPARAM) {
  return Default() | DLGC_WANTALLKEYS;
}

LRESULT TVListFormView::SchemaListCtrl::onChar(WPARAM key, LPARAM) {
  if (key != '\r' && key != '\n')
    return Default();
  // Enter picks the focused row, which need not be the selected one; with no focus the row is -1
  // and pick ignores it.
  if (view != nullptr)
    view->pick(GetNextItem(-1, LVNI_FOCUSED));
  return 0;
}

const MessageMap *TVListFormView::SchemaListCtrl::GetMessageMap() const {
  static const MessageMap map = MessageMap(CListCtrl::GetMessageMap())
                                    .on(WM_GETDLGCODE, &SchemaListCtrl::onGetDlgCode)
                                    .on(WM_CHAR, &SchemaListCtrl::onChar);
  return &map;
}
