// Automation operations on text at Word's selection: reading it, moving, deleting, finding
// the end of a unit, and copying a selection that starts with a comment mark.
#pragma once

#include "kivo/foundation/kivo_string.h"

// Empty when Word refuses.
[[nodiscard]] KivoString getSelectionText();
[[nodiscard]] KivoString getDocumentRangeText(long start, long end);
// The number (from 1) of the active document's paragraph that holds the position; 0 when Word
// refuses.
[[nodiscard]] long getParagraphNumberAt(long position);
// Word's units: 1 character, 4 paragraph, 5 line, 6 story. A zero extend moves.
void moveLeft(long unit, long count, int extend);
void moveRight(long unit, long count, int extend);
void moveDown(long unit, long count, int extend);
void moveToEndOf(long unit);
void moveToLineStart();
void moveEndAndCollapse(long unit, long count);
void deleteAtSelection(long unit, long count);
// The end of the cell at the selection, where the insertion point is left.
long moveToCellEnd();
long goToNextField(long count, const KivoString &name);
// The end of the unit around the position; the position itself when Word refuses.
void getUnitEndAt(long unit, long position, long &end);
// Copies the selection; one that starts with a comment mark is copied with a blank before it
// (flag 1), so that the mark travels with it.
void copySelectionWithCommentMark(int &flag);
// Moves [start, end) with its formatting and comment marks to the position (counted before
// the move), without the clipboard; Word's error propagates.
void moveFormattedRange(long start, long end, long at);
