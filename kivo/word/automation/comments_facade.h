// Automation operations on Word comments, the carriers of the template markers: inserting one
// at the selection, reading and rewriting the comment at the selection, and finding comments
// in ranges of the active document.
#pragma once

#include "host/com/com_ptr.h"
#include "host/word/interfaces/word_object_model.h"
#include "kivo/foundation/kivo_string.h"

#include <functional>
#include <vector>

// Leaves one hidden reference mark at the insertion point, followed by the insertion point.
void insertCommentAtSelection(const KivoString &text);
void replaceSelectedCommentText(const KivoString &text);
// Rewrites the comment whose mark is the character before the selection.
void setCommentBeforeSelection(const KivoString &initials, const KivoString &text);
void setSelectedCommentsInitials(const KivoString &initials);
// The number deleted.
int deleteSelectedComments();
[[nodiscard]] KivoString getSelectedCommentText();
// "[" + initials + index + "]" of the comment at the selection; empty when there is none.
[[nodiscard]] KivoString getSelectedCommentMark();
[[nodiscard]] host::com::ComPtr<host::word::automation::Comments> getActiveDocumentComments();
// Null when start is not below end, or when Word fails.
[[nodiscard]] host::com::ComPtr<host::word::automation::Comments> getRangeComments(long start,
                                                                                   long end);
// The first comment's mark in the range; end when there is none; -1 when Word fails.
[[nodiscard]] long findCommentReferenceInRange(long start, long end);
[[nodiscard]] KivoString joinCommentTexts(const KivoString &separator, long start, long end);
// Takes over the collection's reference.
[[nodiscard]] KivoString getFirstCommentText(long &position,
                                             host::word::automation::Comments *comments);
// 1 when a comment's text does not start with a one-character type and ":".
[[nodiscard]] int hasUntypedComment();
// The active document's comments by their order (1 for the first): how many there are, where the
// ordinal-th one's mark stands (-1 when there is none) and its text.
[[nodiscard]] long commentCount();
[[nodiscard]] long commentMarkAt(long ordinal);
[[nodiscard]] KivoString commentTextAt(long ordinal);
// The active document's comments in their order, each read once: where its mark stands, its
// initials and its text.
struct KivoCommentMark {
  long mark = 0;
  KivoString initials;
  KivoString text;
};
[[nodiscard]] std::vector<KivoCommentMark> documentComments();
// The same, handed over one at a time: for a reader that keeps less than every text.
void forEachDocumentComment(const std::function<void(const KivoCommentMark &)> &visit);
// The same of a collection, such as the comments of a range, from its first-th comment (1 for
// the first).
[[nodiscard]] std::vector<KivoCommentMark>
commentMarksOf(host::word::automation::Comments *comments, long first = 1);
void goToNextComment();
void goToPreviousComment();
