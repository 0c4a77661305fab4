// The mouse cursor as observable state: which cursor is shown, so tests can see the hourglass.
#pragma once

#include "host/win32/win_types.h"

namespace host::win32 {

using HCURSOR = std::uint32_t;

inline constexpr UINT IDC_ARROW = 32512;
inline constexpr UINT IDC_WAIT = 32514;
inline constexpr UINT IDC_NO = 32648;

// The shared system cursor of that id (the instance must be 0); 0 for an unknown id.
HCURSOR LoadCursor(std::uint32_t instance, UINT id);
// Shows the cursor and answers the one shown before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

} // namespace host::win32
