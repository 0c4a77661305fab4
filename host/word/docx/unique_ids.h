// Ids that must be unique across the stories of a package (bookmarks, drawing objects): after
// the main story is rewritten, its ids are renumbered so that they collide neither with each
// other nor with those of the parts kept as they were (headers, footers, notes). Paragraph ids
// kept from a file repeat where a paragraph was copied: a repeated one, or one the comments
// already use, is dropped (Word gives the paragraph a new one).
#pragma once

#include "host/word/docx/package.h"

namespace host::word::docx {

void makeStoryIdsUnique(Package &package, const std::string &rewrittenPart);

} // namespace host::word::docx
