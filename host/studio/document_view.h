// A document as the page draws it: its blocks (paragraphs with their runs, tables of cells that
// hold blocks) with the formatting that plain HTML shows, each command marker as a mark with its
// keyword and stored text, each of a report's links to its objects as a link with the object's
// text, the depth of the regions around each run, pictures as data, and the
// selection. Every piece carries its Word character position, so that the page maps a click back
// to the engine's position; characters a reader does not see (field codes, hidden text) are left
// out but still counted.
#pragma once

#include "host/word/model/document.h"

#include <nlohmann/json.hpp>

namespace host::studio {

[[nodiscard]] nlohmann::json documentView(const host::word::Document &document,
                                          host::word::TextRange selection);

} // namespace host::studio
