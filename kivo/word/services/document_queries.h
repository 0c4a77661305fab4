// Questions the add-in's commands ask of the active document before they work on it: whether it
// holds comments or a command of a kind, whether it was ever saved, the comment right after the
// insertion point, and the window of a document named by the user.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

// True when the active document holds at least one comment.
[[nodiscard]] bool countComments();
// True when the active document has a folder: it has been saved at least once.
[[nodiscard]] bool hasDocumentPath();
// True when a comment of the active document carries the START or END keyword of the marker
// type (kMarkerLink and the others) as its initials.
[[nodiscard]] bool hasCommentWithKeyword(int type);
// The text of the comment whose reference mark is the character after the insertion point;
// empty when that character is no comment mark. The insertion point stays where it was.
[[nodiscard]] KivoString getCharAfterCursor();
// Activates the Word window whose caption is the name, ignoring letter case; status 13 with
// message 40223 when no window shows it.
void requireOpenDocument(KivoStatus &status, const KivoString &name);
