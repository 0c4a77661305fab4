#include "kivo/wizards/tv_edit_form_view.h"

#include "host/ui/message_map.h"

using namespace host::ui;

namespace {

// How far the edit control keeps from the view's edges.
constexpr int kMargin = 5;

} // namespace

LRESULT TVEditFormView::onSize(WPARAM, LPARAM size) {
  const int width = LOWORD(static_cast<std::uintptr_t>(size));
  const int height = HIWORD(static_cast<std::uintptr_t>(size));
  if (CWnd *edit = GetDlgItem(kEditId); edit != nullptr && width > 2 * kMargin &&
                                        height > 2 * kMargin)
    edit->MoveWindow(kMargin, kMargin, width - 2 * kMargin, height - 2 * kMargin);
  return Default();
}

const MessageMap *TVEditFormView::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(CFormView::GetMessageMap()).on(WM_SIZE, &TVEditFormView::onSize);
  return &map;
}
