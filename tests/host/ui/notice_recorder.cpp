/*
 * Turns each notification from a tree or list control into one line of text, so that a test can
 * compare a whole sequence as strings. A notification is decoded by its code and logged, then a
 * callback registered for that code runs, and last the refuse list decides the answer sent back to
 * the control.
 */
#include "notice_recorder.h"

#include <algorithm>

using namespace host::ui;

namespace {

std::string actionName(UINT action) {
  switch (action) {
  case TVC_BYMOUSE:
    return "mouse";
  case TVC_BYKEYBOARD:
    return "keyboard";
  default:
    return "program";
  }
}

} // namespace

bool NoticeRecorder::OnNotify(WPARAM, LPARAM lParam, LRESULT *result) {
  // One pointer is viewed as three types. Each structure begins with an NMHDR, so the code can be
  // read first; the other views may be read only in the cases whose code matches them.
  auto *header = reinterpret_cast<NMHDR *>(lParam);
  auto *tv = reinterpret_cast<NMTREEVIEW *>(lParam);
  auto *lv = reinterpret_cast<NMLISTVIEW *>(lParam);
  auto name = [&](HTREEITEM item) {
    return item == 0 ? std::string("none") : (tree ? tree->GetItemText(item) : std::to_string(item));
  };
  std::string line;
  switch (header->code) {
  case TVN_SELCHANGING:
  case TVN_SELCHANGED:
    line = std::string(header->code == TVN_SELCHANGING ? "selchanging " : "selchanged ") +
           name(tv->itemOld.hItem) + " -> " + name(tv->itemNew.hItem) + " by " +
           actionName(tv->action);
    break;
  case TVN_ITEMEXPANDING:
  case TVN_ITEMEXPANDED:
    line = std::string(header->code == TVN_ITEMEXPANDING ? "expanding " : "expanded ") +
           name(tv->itemNew.hItem) + (tv->action == TVE_EXPAND ? " open" : " close");
    break;
  case TVN_DELETEITEM:
    line = "delete " + std::to_string(tv->itemOld.lParam);
    break;
  case TVN_BEGINDRAG:
    line = "begin drag " + name(tv->itemNew.hItem) + " at " + std::to_string(tv->ptDrag.x) + "," +
           std::to_string(tv->ptDrag.y);
    break;
  case LVN_ITEMCHANGING:
  case LVN_ITEMCHANGED:
    line = std::string(header->code == LVN_ITEMCHANGING ? "changing " : "changed ") +
           std::to_string(lv->iItem) + " " + std::to_string(lv->uOldState) + " -> " +
           std::to_string(lv->uNewState);
    break;
  case LVN_COLUMNCLICK:
    line = "column " + std::to_string(lv->iSubItem);
    break;
  case LVN_DELETEITEM:
    line = "delete row " + std::to_string(lv->iItem);
    break;
  case LVN_GETDISPINFO:
    // Left unhandled: nothing is logged, no callback runs and result is untouched.
    return false;
  case NM_CLICK:
  case NM_DBLCLK: {
    line = header->code == NM_CLICK ? "click" : "double-click";
    const auto *activation = reinterpret_cast<NMITEMACTIVATE *>(lParam);
    // A tree's click carries only the plain header, so row and column are read just for other
    // senders.
    if (header->hwndFrom != (tree ? tree->m_hWnd : 0))
      line += " " + std::to_string(activation->iItem) + "," + std::to_string(activation->iSubItem);
    break;
  }
  default:
    line = "code " + std::to_string(static_cast<int>(header->code));
  }
  log.push_back(line);
  // Runs before refuse is read, so a callback can still change the answer to this same
  // notification.
  if (auto found = during.find(header->code); found != during.end())
    found->second(header);
  *result = std::count(refuse.begin(), refuse.end(), header->code) ? 1 : 0;
  return true;
}
