// Writing marker comments: a new marker with its command keyword as the comment's initials, a
// marker re-keyed and rewritten in place, a comment's text replaced. The element bodies and
// their edits, the table command and the command editors write markers only through these.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

// The isEnd that writes a START marker, and an END marker.
inline constexpr int kStartMarker = 0;
inline constexpr int kEndMarker = 1;

// A comment at the position whose initials are the START keyword of the marker type (the END
// keyword when isEnd is nonzero). Word's user initials keep the keyword until the outermost
// Word edit closes. The setting "DebugArea" = "DOCWORD" shows what is inserted.
void insertAnnotation(KivoStatus &status, int position, int type, int isEnd,
                      const KivoString &text);
// A comment at the end of the selection, its mark hidden; the insertion point after the mark.
void addCommentAtSelection(const KivoString &text);
// The comment whose mark is at the position gets the keyword of the type (START or END) and the
// text, without leaving a tracked revision.
void rewriteMarkerComment(KivoStatus &status, int position, int type, int isEnd,
                          const KivoString &text);
// Replaces the text of the comment whose mark is at the position, inside a Word edit.
void setCommentTextAt(KivoStatus &status, int position, const KivoString &text);
