// Go-to targets: the next, previous, first, last or n-th field or comment (the range found is
// collapsed at its start: the field's begin character, the comment's mark), the targets of
// WordBasic's EditGoto, and PreviousField/NextField, which select the field they find.
#pragma once

#include "host/word/editing/selection.h"

#include <optional>
#include <string_view>

namespace host::word {

// GoTo(What, Which, Count, Name) from `from`; for fields a Name keeps only the fields of that
// keyword. Nothing when there is no such item.
std::optional<TextRange> goToTarget(const Document &document, TextRange from, int what, int which,
                                    int count, std::u16string_view name = {});

// EditGoto targets: a bookmark name (its range), "\Cell" (the cell's content without its end
// mark), "\StartOfDoc", "\EndOfDoc", "t+" (the next table's start; never wraps), "t-" (the
// previous table's start). Nothing when the target does not exist here.
std::optional<TextRange> editGotoTarget(const Document &document, TextRange from,
                                        std::u16string_view target);

// The field after the selection (beginning at or after its end; at or after its start when
// collapsed), and the last field ending before the selection. Each selects the field found
// (begin to end inclusive) and returns it; nothing found leaves the selection alone.
Field *nextField(Selection &selection);
Field *previousField(Selection &selection);

} // namespace host::word
