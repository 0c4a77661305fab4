// Views: the windows a frame shows its content in, as its pane or in a splitter's panes. A view
// finds its frame, hears when it becomes the frame's active view (the first one the frame's
// command route asks) and gets its first update once the frame is built. A form view is a view
// made from a dialog layout of the resource library, with its controls and data exchange.
// Views are made by their runtime class (the splitter makes them) and own themselves: a view is
// deleted when its window is destroyed, once its own handlers have returned.
#pragma once

#include "host/ui/cwnd.h"

#include <string>

namespace host::ui {

class CFrameWnd;
class CView;
class CDataExchange;

// How a splitter or a frame makes a view it is only told the class of.
struct CRuntimeClass {
  CView *(*m_pfnCreateObject)() = nullptr;
  [[nodiscard]] CView *CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
};

template <class View> const CRuntimeClass *RuntimeClass() {
  static const CRuntimeClass runtime{[]() -> CView * { return new View; }};
  return &runtime;
}

// What a frame passes down to the views it has made: the class of its view, and itself.
struct CCreateContext {
  const CRuntimeClass *m_pNewViewClass = nullptr;
  CFrameWnd *m_pCurrentFrame = nullptr;
};

class CView : public CWnd {
public:
  // The view's window, a child of `parent` with the pane id `id`. A failed Create leaves the
  // object to its caller, with GetCreateError saying why.
  virtual bool Create(DWORD style, const RECT &rect, CWnd *parent, UINT id,
                      CCreateContext *context);
  [[nodiscard]] const std::string &GetCreateError() const { return createError_; }
  [[nodiscard]] CFrameWnd *GetParentFrame() const;
  virtual void OnInitialUpdate() {}
  // The frame's active view changed from `deactivated` to `activated`; `activate` says which
  // of the two this view is.
  virtual void OnActivateView(bool activate, CView *activated, CView *deactivated);

  [[nodiscard]] const MessageMap *GetMessageMap() const override;

protected:
  void PostNcDestroy() override { DeleteWhenHandlersReturn(); }

  std::string createError_;

private:
  LRESULT onInitialUpdate(WPARAM, LPARAM);
};

class CFormView : public CView {
public:
  explicit CFormView(UINT templateId) : templateId_(templateId) {}

  // The view's window with the layout's controls; false when the layout is missing or faulty.
  bool Create(DWORD style, const RECT &rect, CWnd *parent, UINT id,
              CCreateContext *context) override;
  // Fills the controls from the members.
  void OnInitialUpdate() override { UpdateData(false); }
  virtual void DoDataExchange(CDataExchange *exchange);
  bool UpdateData(bool saveAndValidate = true);
  [[nodiscard]] UINT GetTemplateId() const { return templateId_; }

private:
  UINT templateId_;
};

} // namespace host::ui
