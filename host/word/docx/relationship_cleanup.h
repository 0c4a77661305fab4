// After a story part is rewritten, the picture and hyperlink relationships its old XML used
// may be left without a user; they and the media parts only they reached are dropped, so that
// every relationship of a saved package points somewhere and every part is reached.
#pragma once

#include "host/word/docx/package.h"

namespace host::word::docx {

void dropUnusedRelationships(Package &package, const std::string &part);

} // namespace host::word::docx
