// The comments a run read before it changed the document's content, kept for its reading of the
// commands: a later run reads its thousands of row comments once, not again after its table
// regions were made tables, which edit the document only from a place they tell.
#pragma once

#include "host/word/interfaces/word_object_model.h"
#include "kivo/word/automation/comment_positions_facade.h"
#include "kivo/word/automation/comments_facade.h"

#include <optional>
#include <vector>

// The active document's comments, in their order, as it holds them now.
void keepCommentsRead(std::vector<KivoCommentMark> comments);
// The document changed from `position` on, apart from formats, and nowhere else since the
// comments were last kept: those whose marks stand there or after are read again.
void forgetCommentsFrom(int position);
void stopKeepingComments();

// The comments of the collection of [start, end) of the active document, as commentMarksOf reads
// them: the kept ones of the range where the document is still as they were kept (same document,
// same content revision), the rest read. Taken once: the next reading reads.
[[nodiscard]] std::vector<KivoCommentMark>
takeCommentsOf(host::word::automation::Comments *comments, long start, long end);
// What commentMarksHolding answers, from the kept comments, where the document is still as they
// were kept and none of [start, end) was forgotten; none otherwise.
[[nodiscard]] std::optional<std::vector<KivoCommentMarkAt>>
keptCommentMarksHolding(const KivoString &text, long start, long end);
