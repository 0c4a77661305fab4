// The element at Word's selection: the pair of markers the selection designates, turned into an
// element body. The element handles and the checks of the add-command path start here.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"
#include "kivo/word/services/word_marker.h"

class KivWordGenericKivoElement;

// A new body owned by the caller, or null with the status telling why. kind becomes 1 when the
// lookup started from an insertion point, 0 from a selection, and stays 2 when it did not start.
// Word is left with the insertion point just after the START marker, or the element selected.
[[nodiscard]] KivWordGenericKivoElement *
getElementAtSelection(KivoStatus &status, int allowInsertionPoint, int allowSelection, int &kind);
// The element the selection names: the command whose START marker it starts on (an OPEN only
// when it covers just that mark), otherwise the selection itself as a plain range.
void markersForSelection(KivoStatus &status, KivoWordMarker &startMarker,
                         KivoWordMarker &endMarker);
// The innermost command region around the insertion point (an OPEN before it counts), or the
// whole main text as a plain range.
void markersAtCursor(KivoStatus &status, KivoWordMarker &startMarker, KivoWordMarker &endMarker);
