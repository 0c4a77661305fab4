// Where a position of the active document is, told so that a person reading a log finds it
// without the log's link: the document's name, the number of the paragraph that holds the
// position and the first words there. The error bookmarks of a template live only as long as
// the run, so the line must carry the place itself.
#pragma once

#include "kivo/foundation/kivo_string.h"

// " (Plan.docx, paragraph 3: "Name of the file")": the words from the position to the end of
// its paragraph, or, when none follow it, the paragraph's words before it; without words when
// the paragraph has none.
[[nodiscard]] KivoString describeLogPlace(int position);

// The words of a text read from a document, at most six: control characters (marks, fields,
// line breaks) read as blanks, the text ends at the first paragraph or cell mark. With
// fromEnd, the last words before the text's last paragraph or cell mark. "..." marks words
// left out, and a last (first) word that the window may have cut.
[[nodiscard]] KivoString placeWords(const KivoString &text, bool fromEnd, bool windowFull);
