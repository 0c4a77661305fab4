// The marker at Word's selection, or the one before or after it, read as a KivoWordMarker.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/word/services/word_marker.h"

// Status 1 and an unset marker when the selection holds no comment.
KivoWordMarker commentMarkAtSelection(KivoStatus &status);
// Status 1 and an unset marker when no comment lies before the selection end (after the
// selection start); otherwise the insertion point is left on the marker.
KivoWordMarker previousCommentMark(KivoStatus &status);
KivoWordMarker nextAnnotationMark(KivoStatus &status);
