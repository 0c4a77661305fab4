// The window's selection as the objects of the model reach it: where it is, moving it, and the
// comments pane that makes it address the comments story.
#pragma once

#include "host/word/automation/objects.h"

namespace host::word::automation {

TextRange selectionRange(const DocumentRef &document);
void selectRange(const DocumentRef &document, TextRange range);
void setCommentsPane(const DocumentRef &document, bool open);
// Where an EditGoto target lies from the selection: a bookmark name, "\StartOfDoc",
// "\EndOfDoc", "\Cell", "t+" or "t-"; nothing when it does not exist.
std::optional<TextRange> editGotoTarget(const DocumentRef &document, std::u16string_view target);

} // namespace host::word::automation
