// After a story part is rewritten, the picture and hyperlink relationships its old XML used
// may be left without a user; they and the media parts only they reached are dropped, so that
// every relationship of a saved package points somewhere and every part is reached.
#pragma once

#include "host/word/docx/package.h"

#include <set>
#include <string>

namespace host::word::docx {

void dropUnusedRelationships(Package &package, const std::string &part);
// The same for a part written as text, whose references `used` were noted as it was written.
void dropUnusedRelationships(Package &package, const std::string &part,
                             const std::set<std::string> &used);

// Notes the relationship ids the subtree of `root` refers to.
void noteRelationshipReferences(pugi::xml_node root, std::set<std::string> &ids);

} // namespace host::word::docx
