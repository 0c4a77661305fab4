// Ids that must be unique across the stories of a package (bookmarks, drawing objects): after
// the main story is rewritten, its ids are renumbered so that they collide neither with each
// other nor with those of the parts kept as they were (headers, footers, notes).
#pragma once

#include "host/word/docx/package.h"

namespace host::word::docx {

void makeStoryIdsUnique(Package &package, const std::string &rewrittenPart);

} // namespace host::word::docx
