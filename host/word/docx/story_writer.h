// Writes the model's main story and comments back as WordprocessingML: the main part's body is
// rebuilt (its final section properties kept), the comments part and its companion parts are
// rebuilt with ids that agree, pictures get media parts, and relationships and media nothing
// refers to any more are dropped. Ids of bookmarks, drawings and comments come out unique.
#pragma once

#include "host/word/docx/docx_content.h"
#include "host/word/docx/package.h"
#include "host/word/docx/style_sheet.h"

namespace host::word::docx {

void writeStories(Package &package, const StyleSheet &styles, const DocxContent &content);

} // namespace host::word::docx
