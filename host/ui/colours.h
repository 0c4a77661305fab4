// Colours as the toolkit's painting calls take them: 0x00BBGGRR.
#pragma once

#include "host/ui/window_messages.h"

namespace host::ui {

constexpr COLORREF rgb(int red, int green, int blue) {
  return static_cast<COLORREF>(red | (green << 8) | (blue << 16));
}

inline constexpr COLORREF kWhite = rgb(255, 255, 255);
inline constexpr COLORREF kBlack = rgb(0, 0, 0);

} // namespace host::ui
