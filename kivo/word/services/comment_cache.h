// The comment collection the marker list reads: one process-wide reference, replaced by each
// cache operation, released at unload (or by releaseCachedComments).
#pragma once

#include "host/com/com_ptr.h"
#include "host/word/interfaces/word_object_model.h"
#include "kivo/foundation/kivo_status.h"

// Every comment of the main text.
void cacheAllComments();
// The comments before the insertion point; the insertion point stays.
void cacheCommentsBeforeSelection();
// The comments of [start, end); empty when start is not below end. The insertion point stays.
void cacheCommentsInRange(KivoStatus &status, int start, int end);
// Null when nothing is cached or the range held nothing.
[[nodiscard]] const host::com::ComPtr<host::word::automation::Comments> &getCachedComments();
void releaseCachedComments();
