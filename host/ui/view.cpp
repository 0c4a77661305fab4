/*
 * Makes view windows in two steps: Create makes the window and, for a form view, the controls of
 * its dialog layout; later WM_INITIALUPDATE comes through the message map and calls the virtual
 * OnInitialUpdate. A form view uses that call to fill its controls through DoDataExchange. When
 * Create fails, createError_ carries the reason to the caller.
 */
#include "host/ui/view.h"

#include "host/ui/data_exchange.h"
#include "host/ui/dialog.h"
#include "host/ui/frame.h"
#include "host/win32/string_resources.h"

namespace host::ui {

bool CView::Create(DWORD style, const RECT &rect, CWnd *parent, UINT id, CCreateContext *) {
  if (CWnd::Create(WC_VIEW, "", style | WS_CHILD, rect, parent, id))
    return true;
  createError_ = "the view's window could not be made";
  return false;
}

CFrameWnd *CView::GetParentFrame() const { return host::ui::GetParentFrame(m_hWnd); }

void CView::OnActivateView(bool, CView *, CView *) {}

LRESULT CView::onInitialUpdate(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

const MessageMap *CView::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(CWnd::GetMessageMap()).on(WM_INITIALUPDATE, &CView::onInitialUpdate);
  return &map;
}

bool CFormView::Create(DWORD style, const RECT &rect, CWnd *parent, UINT id,
                       CCreateContext *context) {
  // Cleared so that a second attempt does not report the reason of an earlier one.
  createError_.clear();
  // Loaded before the window is made, so a missing layout fails with nothing to undo.
  std::optional<DialogLayout> layout =
      loadDialogLayout(host::win32::GetResourceHandle(), templateId_, createError_);
  if (!layout)
    return false;
  if (!CView::Create(style, rect, parent, id, context))
    return false;
  UINT defaultId = 0;
  if (!CreateLayoutControls(m_hWnd, *layout, defaultId, createError_)) {
    // Detached first, so that the failed view is not deleted under its caller.
    host::ui::DestroyWindow(Detach());
    return false;
  }
  return true;
}

void CFormView::DoDataExchange(CDataExchange *) {}

bool CFormView::UpdateData(bool saveAndValidate) {
  return RunDataExchange(this, saveAndValidate,
                         [this](CDataExchange *exchange) { DoDataExchange(exchange); });
}

} // namespace host::ui
