/*
 * Keeps the edit control filling the form, less a margin of kFormMargin on each side, whenever the
 * pane changes size.
 */
#include "kivo/wizards/tv_edit_form_view.h"

#include "host/ui/message_map.h"
#include "kivo/wizards/form_view_layout.h"

using namespace host::ui;

LRESULT TVEditFormView::onSize(WPARAM, LPARAM size) {
  const int width = LOWORD(static_cast<std::uintptr_t>(size));
  const int height = HIWORD(static_cast<std::uintptr_t>(size));
  // A pane with no room between its margins leaves the edit as it was, so no zero or negative size
  // reaches MoveWindow.
  if (CWnd *edit = GetDlgItem(kEditId);
      edit != nullptr && width > 2 * kFormMargin && height > 2 * kFormMargin)
    edit->MoveWindow(kFormMargin, kFormMargin, width - 2 * kFormMargin, height - 2 * kFormMargin);
  return Default();
}

const MessageMap *TVEditFormView::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(CFormView::GetMessageMap()).on(WM_SIZE, &TVEditFormView::onSize);
  return &map;
}
