// TVEditFormView: the Section Wizard's bottom pane, a free text area the wizard neither fills
// nor reads.
#pragma once

#include "host/ui/frame.h"
#include "host/ui/view.h"

class TVEditFormView : public host::ui::CFormView {
public:
  static constexpr host::ui::UINT kTemplateId = 139;
  static constexpr int kEditId = 1008;

  TVEditFormView() : CFormView(kTemplateId) {}

  void setFrame(host::ui::CFrameWnd *frame) { frame_ = frame; }
  [[nodiscard]] host::ui::CFrameWnd *getFrame() const { return frame_; }

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  host::ui::LRESULT onSize(host::ui::WPARAM, host::ui::LPARAM size);

  host::ui::CFrameWnd *frame_ = nullptr;
};
