// What the document process and the link converter share about their progress window: the
// latched cancel poll and progress lines cut to the window's width.
#pragma once

#include "kivo/foundation/kivo_string.h"

class KivoProgress;

// True once the latch is set; otherwise asks the window (none: false) and latches a Cancel.
bool pollCancelled(KivoProgress *progress, int &cancelled);
// Reports the text's first `limit` characters at position 0; a refused report is told on
// standard error in the caller's name.
void reportCut(KivoProgress *progress, const KivoString &text, int limit, const char *caller);
