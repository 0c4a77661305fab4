// Replace all, as the C API's replace command does it, over a range of the main story. Find
// and replacement texts use Word's caret codes: "^l" line break, "^p" paragraph mark, "^t"
// tab, "^^" a caret; any other caret stands for itself.
#pragma once

#include "host/word/editing/editing_session.h"
#include "host/word/model/document.h"

#include <string>

namespace host::word {

std::u16string decodeCaretCodes(std::u16string_view text);

// Replaces every occurrence in `scope` (ignoring ASCII case unless `matchCase`), each taking
// the formatting of the text it replaces; returns the count. An empty find text finds nothing.
int replaceAll(Document &document, const EditingSession &session, TextRange scope,
               std::u16string_view find, std::u16string_view replacement, bool matchCase);

} // namespace host::word
