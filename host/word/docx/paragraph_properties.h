// Writing a paragraph's formatting as w:pPr (style, numbering, the paragraph mark's formatting
// and the properties kept as XML) and the paragraph element's kept attributes; the main story
// and comment text share it.
#pragma once

#include "host/word/docx/style_sheet.h"

#include <pugixml.hpp>

#include <functional>

namespace host::word::docx {

// Prepends w:pPr to `paragraph` (none when it would be empty) and gives `paragraph` its kept
// attributes. `markChange`, when given, writes the mark's tracked change into its w:rPr first.
void writeParagraphProperties(pugi::xml_node paragraph, const ParagraphFormat &format,
                              const CharFormat &markFormat, const StyleSheet &styles,
                              const std::function<void(pugi::xml_node rPr)> &markChange = {});

} // namespace host::word::docx
