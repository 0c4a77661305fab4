// Comment text written back as the file had it while it is unchanged: the reader keeps each
// comment's markup with the relationships it uses, the comments writer puts it back into the
// package being saved (any package: the target parts travel with the comment).
#pragma once

#include "host/word/docx/package.h"
#include "host/word/model/fragment.h"

#include <pugixml.hpp>

#include <memory>
#include <string>

namespace host::word::docx {

// Keeps the content of `comment`, an element of the comments part `part`, read as `copy`; null
// when it is plain formatted text, which the model holds whole.
std::shared_ptr<const KeptCommentText>
keepCommentText(const Package &package, const std::string &part, const pugi::xml_node &comment,
                const Fragment &fragment, const Fragment::CommentCopy &copy);

// True when `copy` still has the text and formats its kept markup was read as.
bool keptTextApplies(const Fragment &fragment, const Fragment::CommentCopy &copy);

// Appends the kept markup to `comment` in the comments part `part`, with its relationships and
// target parts made there; every paragraph gets a fresh id from `nextParaId`, the last one's
// is returned, or, without `nextParaId`, none.
std::string writeKeptCommentText(Package &package, const std::string &part, pugi::xml_node comment,
                                 const KeptCommentText &kept, std::uint32_t *nextParaId);

// A paragraph id as Word writes it: eight hexadecimal digits.
std::string hexId(std::uint32_t value);

} // namespace host::word::docx
