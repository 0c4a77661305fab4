// KivoMouseCapture: the mouse captured for a window while a modal step runs, so that the window
// takes no clicks meanwhile, and released when the step returns however it ends.
#pragma once

#include "host/ui/window_system.h"

class KivoMouseCapture {
public:
  // Nothing is captured for no window.
  explicit KivoMouseCapture(host::ui::HWND window)
      : window_(host::ui::IsWindow(window) ? window : 0) {
    if (window_ != 0)
      host::ui::SetCapture(window_);
  }
  ~KivoMouseCapture() {
    if (window_ != 0 && host::ui::GetCapture() == window_)
      host::ui::ReleaseCapture();
  }
  KivoMouseCapture(const KivoMouseCapture &) = delete;
  KivoMouseCapture &operator=(const KivoMouseCapture &) = delete;

private:
  host::ui::HWND window_;
};
