// How names and values are written inside a locator text, for the store that writes and reads
// locators and for the add-in that rewrites a value in one: the locator's separators, '%' and
// control bytes as %XX.
#pragma once

#include "host/win32/byte_escapes.h"

namespace host::talq {

inline constexpr host::win32::ByteEscapes kLocatorEscapes{
    .mark = '%', .hexLead = "", .shortBytes = "", .shortLetters = "", .reserved = "|;="};

} // namespace host::talq
