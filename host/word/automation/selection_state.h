// The window's selection as the objects of the model reach it: where it is, moving it, and the
// comments pane that makes it address the comments story.
#pragma once

#include "host/word/automation/objects.h"

namespace host::word::automation {

host::word::Selection &windowSelection(const DocumentRef &document);
TextRange selectionRange(const DocumentRef &document);
void selectRange(const DocumentRef &document, TextRange range);
void setCommentsPane(const DocumentRef &document, bool open);
// Where an EditGoto target lies from the selection: a bookmark name, "\StartOfDoc",
// "\EndOfDoc", "\Cell", "t+" or "t-"; nothing when it does not exist.
std::optional<TextRange> editGotoFromSelection(const DocumentRef &document,
                                               std::u16string_view target);
// The selection's characters, or its pending formatting at an insertion point.
FontTarget selectionFontTarget(const DocumentRef &document);
// The borders of the picture at the selection, else of its table; none elsewhere.
BordersTarget selectionBorders(const DocumentRef &document);

} // namespace host::word::automation
