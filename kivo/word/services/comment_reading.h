// Reading the document around marker comments: the comment at the insertion point, the text
// between two markers (a DISPLAY field's value) and its replacement, and two whole-document
// tests.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

class KivoWordMarker;

// The text of the comment whose mark follows the insertion point; empty when there is none.
// The insertion point stays.
[[nodiscard]] KivoString commentTextAtCursor();
// The document text strictly between the two marks, in either order; empty for one position.
[[nodiscard]] KivoString textBetweenElements(KivoStatus &status, const KivoWordMarker &markerA,
                                             const KivoWordMarker &markerB);
// Replaces the text strictly between the two marks (either order) by the clipboard, by nothing,
// or by the text in blue and visible. The user's selection is put back.
void replaceTextBetween(KivoStatus &status, int positionA, int positionB, const KivoString &text,
                        int fromClipboard);
// 0 also when Word fails to count.
[[nodiscard]] bool hasComments();
// True when some comment's text begins with a registered domain's name: a LINK marker.
[[nodiscard]] bool hasLinkMarker();
