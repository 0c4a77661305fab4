// Comments that look like commands and are not: a comment whose initials are exactly a command
// keyword (DISPLAY, ENDREP, ...) but whose text is no command stays an ordinary comment, yet it
// is almost surely a command written wrong, so the run warns of it with its place. So is a comment
// whose initials are a keyword in another case ("repeat"), which is never read as a command, and
// one whose text is a command under a person's own initials ("JD"), which is read as a command's
// start even where its END was meant: the warning names the keyword its text calls for.
#pragma once

#include "kivo/word/automation/comments_facade.h"

#include <vector>

// Writes a warning to the log for each such comment among those read.
void warnKeywordCommentsWithoutCommand(const std::vector<KivoCommentMark> &comments);
