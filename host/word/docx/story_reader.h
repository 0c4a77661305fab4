// Reads WordprocessingML stories into the model's fragment form, counting characters as Word
// does: a paragraph ends with 13, the last paragraph of a cell with the cell mark 7 and a row
// with its own 7; comment references are 5; fields are 19 code 20 result 21 (w:fldSimple and
// w:hyperlink become fields too); inline pictures are 1; notes, symbols and floating drawings
// are kept objects of one character; text of content controls and tracked changes is text.
#pragma once

#include "host/word/docx/docx_content.h"
#include "host/word/docx/package.h"
#include "host/word/docx/style_sheet.h"

namespace host::word::docx {

// Reads the main document part and its comments part of `package` into `content.body`.
void readStories(Package &package, const StyleSheet &styles, DocxContent &content);

} // namespace host::word::docx
