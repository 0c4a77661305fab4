// What is left after a condition that should not be: most often a text of the condition that a
// colon inside it cut short ("SLe:eds"), since a colon ends an operand.
#pragma once

#include "kivo/foundation/kivo_status.h"

#include <optional>
#include <string_view>

// The status for `left`, the text after a condition read from `written`, when the condition's last
// operand is a text (S...) cut at a colon: it says to write the colon \x3A. None when the last
// operand is no text, or nothing is left.
[[nodiscard]] std::optional<KivoStatus> colonCutTextStatus(std::string_view written,
                                                           std::string_view left);
