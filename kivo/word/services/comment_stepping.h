// Stepping through the document's comments in the order of their marks, backwards and forwards,
// and searching for a mark by its keyword. The insertion point ends on the mark reached.
#pragma once

#include "kivo/foundation/kivo_string.h"

// To the mark of the last comment before the selection end; false when there is none.
bool moveToPreviousComment();
// True only when the step moved the insertion point.
bool stepToPreviousComment();
// To the mark of the first comment after the selection start; false when there is none.
bool moveToNextCommentFromStart();
// The forward step, charged to the timing account "NextAnnotation".
bool nextAnnotation();
// Steps until the mark at the insertion point holds the text after its bracket ("[DISPLAY3]"
// for "DISPLAY"; a search for "LINK" also stops at "[ENDLINK2]"); false when a step fails.
bool findPreviousCommentMark(const KivoString &text);
bool findNextAnnotationMark(const KivoString &text);
