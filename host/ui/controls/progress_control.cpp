// The progress bar: a position kept inside its range.
#include "host/ui/common_controls.h"
#include "host/ui/control_classes.h"

#include <algorithm>

namespace host::ui {
namespace {

// Holds a progress bar's range, position and step, and answers the PBM messages that read or
// change them. Setting, moving and stepping all end in setPosition, which limits the new value to
// the range and hands back the old one as the message's result. A range change sends the present
// position through it again, so the position stays within the new limits.
struct ProgressData : ClassData {
  int low = 0;
  int high = 100;
  int position = 0;
  int step = 10;

  // The upper limit is at least low because std::clamp needs ordered bounds; a reversed range
  // therefore pins the position at low.
  int setPosition(int value) {
    return std::exchange(position, std::clamp(value, low, std::max(low, high)));
  }
};

} // namespace

LRESULT ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ProgressData &data = ClassDataOf<ProgressData>(window);
  switch (message) {
  case PBM_SETRANGE:
  case PBM_SETRANGE32: {
    const LRESULT before = MAKELPARAM(static_cast<WORD>(data.low), static_cast<WORD>(data.high));
    if (message == PBM_SETRANGE) {
      // Each half of lParam is a signed 16-bit number, so the word 0xFFFF becomes -1 rather than
      // 65535.
      data.low = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
      data.high = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
    } else {
      data.low = static_cast<int>(wParam);
      data.high = static_cast<int>(lParam);
    }
    data.setPosition(data.position);
    return before;
  }
  case PBM_GETRANGE: {
    if (auto *range = reinterpret_cast<PBRANGE *>(lParam))
      *range = {data.low, data.high};
    return wParam ? data.low : data.high;
  }
  case PBM_SETPOS:
    return data.setPosition(static_cast<int>(wParam));
  case PBM_DELTAPOS:
    return data.setPosition(data.position + static_cast<int>(wParam));
  case PBM_GETPOS:
    return data.position;
  case PBM_SETSTEP:
    return std::exchange(data.step, static_cast<int>(wParam));
  case PBM_STEPIT: {
    // Past the end the bar starts over from the beginning, as Windows' does.
    int next = data.position + data.step;
    const int span = data.high - data.low;
    // Reaching high exactly does not wrap. With range 0 to 100, position 95 and step 10, next is
    // 105 and becomes 0 + 5 % 100 = 5. The span check avoids a remainder by zero.
    if (span > 0 && next > data.high)
      next = data.low + (next - data.high) % span;
    else if (span > 0 && next < data.low)
      next = data.high - (data.low - next) % span;
    return data.setPosition(next);
  }
  default:
    return DefWindowProc(window, message, wParam, lParam);
  }
}

void CProgressCtrl::GetRange(int &lower, int &upper) const {
  PBRANGE range;
  SendMessage(PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
  lower = range.iLow;
  upper = range.iHigh;
}

} // namespace host::ui
