// A report made in place is checked before it is saved over the document: every command mark it
// holds pairs with its END, in order, as the template's did. A run that wrote otherwise would
// save a document no later run reads as it was meant.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/word/automation/comments_facade.h"

#include <optional>
#include <vector>

// What the first mark of the comments (in their order) that breaks the pairing found, in the
// words the refusal tells; none when every start mark has its END after it and every END closes
// the region last opened. An OPEN has no END.
[[nodiscard]] std::optional<KivoString>
firstUnpairedMark(const std::vector<KivoCommentMark> &comments);
