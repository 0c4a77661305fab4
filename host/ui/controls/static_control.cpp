// Static controls: text, frames and pictures. A picture keeps the image handle it was given.
#include "host/ui/control_classes.h"

#include <memory>
#include <utility>

namespace host::ui {
namespace {

struct StaticData : ClassData {
  LPARAM image = 0;
};

StaticData &staticDataOf(HWND window) { return ClassDataOf<StaticData>(window); }

} // namespace

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case STM_SETIMAGE: {
    StaticData &data = staticDataOf(window);
    return std::exchange(data.image, lParam);
  }
  case STM_GETIMAGE:
    return staticDataOf(window).image;
  case WM_LBUTTONDOWN:
    if (GetWindowStyle(window) & SS_NOTIFY)
      NotifyParent(window, STN_CLICKED);
    return 0;
  case WM_GETDLGCODE:
    return DLGC_STATIC;
  default:
    return DefWindowProc(window, message, wParam, lParam);
  }
}

} // namespace host::ui
