// Automation operations on the positions of comment reference marks in the active document,
// and hiding the marks.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <vector>

// -1 when there is no such mark.
[[nodiscard]] long getFirstCommentPosition();
[[nodiscard]] long getLastCommentPositionBefore();
[[nodiscard]] long getNextCommentPosition();
// The comments whose mark stands in [start, end) and holds the text after its opening bracket, in
// their order, each read once: where the mark stands and what getSelectedCommentMark reads there
// ("[" + initials + index + "]").
struct KivoCommentMarkAt {
  long position = 0;
  KivoString mark;
};
[[nodiscard]] std::vector<KivoCommentMarkAt> commentMarksHolding(const KivoString &text, long start,
                                                                 long end);
void hideCommentMarksInRange(long start, long end);
void showCommentMarksInRange(long start, long end);
void hideCommentMarks();
