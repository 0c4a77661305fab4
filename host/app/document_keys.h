// The keys and typing of a person in a document (the studio's page, a terminal's `type`): Word's
// moves of the insertion point, its deletions, the clipboard and Select All. What a person types
// is shown: text typed after hidden characters (a DISPLAY's END marker, an OPEN's paragraph)
// does not take their hiding, which would keep it from the page and from every report.
#pragma once

#include "host/word/editing/selection.h"

#include <string>
#include <string_view>

namespace host::app {

void typeShownText(host::word::Selection &selection, std::u16string_view text);

// The page's key names: "ArrowLeft" ... "End" (with `extend`, Shift held), "Backspace",
// "Delete", "Enter", and "copy", "cut", "paste", "select-all" for Ctrl+C, X, V and A. Copy and
// Cut of an insertion point, and Paste of an empty clipboard, do nothing, as in Word.
void pressDocumentKey(host::word::Selection &selection, const std::string &key, bool extend);

// A double-click's word (with the blanks after it) or a triple-click's paragraph (with its
// mark) around the place clicked, as Word selects them.
void selectAround(host::word::Selection &selection, host::word::Position at, bool paragraph);

} // namespace host::app
