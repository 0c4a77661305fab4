// Writes the comments part and the companion parts Word keeps beside it (extended state,
// durable ids, extensible data), all keyed consistently: comment i of the main story is
// w:id i, its last paragraph's paraId names it in the companions.
#pragma once

#include "host/word/docx/docx_content.h"
#include "host/word/docx/package.h"
#include "host/word/docx/style_sheet.h"

namespace host::word::docx {

void writeComments(Package &package, const StyleSheet &styles, const DocxContent &content);

} // namespace host::word::docx
