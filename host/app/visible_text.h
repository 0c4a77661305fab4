// The text of a document as `kivo open --text` prints it: what a reader sees, a line for each
// paragraph and each table row.
#pragma once

#include "host/word/model/document.h"

#include <string>

namespace host::app {

// Field results, no hidden text, no comment marks; paragraphs, line breaks and table rows end
// lines, a row's cells are separated by tabs.
[[nodiscard]] std::string visibleText(const host::word::Document &model);

} // namespace host::app
