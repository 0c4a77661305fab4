// The desktop's clipboard as the studio's page meets it. A copy or cut gives other programs the
// selection's text as a reader sees it (no field codes, hidden text or command marks; a line
// feed for each paragraph, row and line end). A paste from them takes their text, each line a
// paragraph. The engine's own clipboard keeps what text cannot carry (command comments, fields,
// formatting): a paste whose text is the text of what the engine holds pastes the engine's copy.
#pragma once

#include "host/word/editing/selection.h"

#include <string>
#include <string_view>

namespace host::app {

// The selection's text as the desktop's clipboard gets it, in UTF-8; empty for an insertion
// point.
[[nodiscard]] std::string desktopText(const host::word::Selection &selection);

// Replaces the selection with text from the desktop's clipboard (empty text changes nothing,
// unless the engine's copy is of text as empty: a lone command mark); the insertion point
// follows it.
void pasteDesktopText(host::word::Selection &selection, std::string_view text);

} // namespace host::app
