// The scalar types of the Win32 interfaces the add-in calls. Window handles are 32-bit ids,
// since Word's C API hands its window handle over as a 32-bit value.
#pragma once

#include <cstdint>

namespace host::win32 {

using BOOL = int;
using BYTE = std::uint8_t;
using UINT = unsigned int;
using HWND = std::uint32_t;

} // namespace host::win32
