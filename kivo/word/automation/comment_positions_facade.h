// Automation operations on the positions of comment reference marks in the active document,
// and hiding the marks.
#pragma once

// -1 when there is no such mark.
[[nodiscard]] long getFirstCommentPosition();
[[nodiscard]] long getLastCommentPositionBefore();
[[nodiscard]] long getNextCommentPosition();
void hideCommentMarksInRange(long start, long end);
void showCommentMarksInRange(long start, long end);
void hideCommentMarks();
