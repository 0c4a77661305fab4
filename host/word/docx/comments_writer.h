// Writes the comments part and the companion parts Word keeps beside it (extended state,
// durable ids, extensible data), all keyed consistently: comment i of the main story is
// w:id i, its last paragraph's paraId names it in the companions. A comment has entries there,
// and paragraph ids, only where its file gave it entries; a part no comment has one in goes. The
// comments part is written as text, a comment at a time, and held deflated.
#pragma once

#include "host/word/docx/docx_content.h"
#include "host/word/docx/package.h"
#include "host/word/docx/style_sheet.h"
#include "host/word/docx/unique_ids.h"

#include <set>
#include <string>

namespace host::word::docx {

// The comments parts the package holds that writeComments will write anew or remove.
std::set<std::string> commentPartsReplaced(const Package &package, const DocxContent &content);

// Returns the ids the comments use, which the main story must not repeat. Each comment's text
// in `content` is released once written, so that a report's comments are not held whole both as
// the model's copy and as the part's text.
StoryIds writeComments(Package &package, const StyleSheet &styles, DocxContent &content);

} // namespace host::word::docx
