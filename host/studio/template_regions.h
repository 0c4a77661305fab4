// The regions of a template as the studio's page shades them: the scopes of the comments, and
// the stretch from a command's marker to the marker that ends it (ENDREP ends the REPEAT before
// it). A report's comments that link its copies of regions to their objects mark no regions.
#pragma once

#include "host/studio/position_steps.h"
#include "host/word/model/document.h"

#include <string_view>

namespace host::studio {

// Whether a comment's text is a report's link to an object, "Domain:Class:arguments", where a
// command holds its stored form, one letter and a colon.
[[nodiscard]] bool isObjectLink(std::u16string_view text);

// How many regions hold each position of `range`, nested ones counted each; the steps say
// nothing of the positions outside it. A region may begin or end far from the range (a REPEAT
// around a whole report), so every comment is looked at, but of each only as much of its text
// as tells whether it is a link.
[[nodiscard]] PositionSteps regionDepthsIn(const host::word::Document &document,
                                           host::word::TextRange range);

} // namespace host::studio
