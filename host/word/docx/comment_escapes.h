// Comment texts keep control characters through a save: marker comments carry them in their
// stored commands (the prompt marker of a condition is the character 6), and XML cannot hold
// them, nor U+FFFE and U+FFFF. Such a character is written as "_xHHHH_", the escape WordprocessingML uses for
// characters XML cannot hold, and a text that itself reads like an escape gets its '_' written
// as "_x005F_"; reading undoes both.
#pragma once

#include "host/word/model/text_rope.h"

#include <string>
#include <string_view>
#include <vector>

namespace host::word::docx {

[[nodiscard]] std::u16string escapeCommentText(std::u16string_view text);
// Undoes the escapes run by run (an escape never spans two runs), keeping the run lengths right.
void unescapeCommentText(std::u16string &text, std::vector<StyledRun> &runs);

} // namespace host::word::docx
