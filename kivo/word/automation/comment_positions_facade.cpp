/*
 * Finds where comment marks stand by asking Word for the comments of a document range, and hides
 * or shows the marks. The searches rely on a range listing its comments in document order, so the
 * first and last items are the nearest ones. Searching leaves the selection alone, while hiding or
 * showing in a range moves it from mark to mark.
 */
#include "kivo/word/automation/comment_positions_facade.h"

#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/comment_mark_reference.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"

using namespace kivo_automation;

namespace {

long markStart(const ComPtr<Comments> &comments, LONG index) {
  return wordGet(wordGet(wordGet(comments, &Comments::Item, index), &Comment::get_Reference),
                 &Range::get_Start);
}

ComPtr<Comments> commentsBetween(long start, long end) {
  return wordGet(documentRange(activeDocument(), start, end), &Range::get_Comments);
}

} // namespace

// A count that cannot be read is 0 and gives -1 too; an error in reading the mark itself is
// raised.
long getFirstCommentPosition() {
  ComPtr<Comments> comments = wordGet(activeDocument(), &Document::get_Comments);
  return guardedCount(comments) >= 1 ? markStart(comments, 1) : -1;
}

long getLastCommentPositionBefore() {
  long end = currentSelectionEnd();
  // Of the comments between the document's start and the selection's end, the last is the nearest.
  // Failures inside the step give -1, but one in reading the selection above is passed on.
  return guarded(
      [&] {
        ComPtr<Comments> comments = commentsBetween(0, end);
        LONG count = guardedCount(comments);
        return count >= 1 ? markStart(comments, count) : -1L;
      },
      -1L);
}

long getNextCommentPosition() {
  long start = currentSelectionStart();
  long storyEnd = 0;
  getUnitEndAt(wdStory, 0, storyEnd);
  return guarded(
      [&] {
        ComPtr<Comments> comments = commentsBetween(start, storyEnd);
        LONG count = guardedCount(comments);
        if (count == 0) {
          return -1L;
        }
        // With the selection at 40 and marks at 40 and 75, the first is not beyond 40, so the
        // second, 75, is the answer. With a mark at 40 alone the answer is -1.
        long first = markStart(comments, 1);
        if (first > start) {
          return first;
        }
        // The mark under the insertion point is not the next one.
        return count >= 2 ? markStart(comments, 2) : -1L;
      },
      -1L);
}

std::vector<KivoCommentMarkAt> commentMarksHolding(const KivoString &text, long start, long end) {
  std::vector<KivoCommentMarkAt> marks;
  if (start >= end) {
    return marks;
  }
  // The list lives outside the guarded step, so a failure halfway keeps the marks gathered until
  // then. The step returns a bool only because guarded needs a value.
  guarded(
      [&] {
        ComPtr<Comments> comments = commentsBetween(start, end);
        const LONG count = guardedCount(comments);
        // The range's comments are the document's from the first after those before it.
        const LONG before = start > 0 ? guardedCount(commentsBetween(0, start)) : 0;
        // The index in the mark is the number of comments before the range plus the place within
        // it: with two before start, the first one here is 2 + 1 = 3. This spares asking Word for
        // each comment's index.
        for (LONG i = 1; i <= count; ++i) {
          ComPtr<Comment> comment = wordGet(comments, &Comments::Item, i);
          const KivoString initials = fromWord(wordGet(comment, &Comment::get_Initial));
          KivoString mark = commentMarkReference(initials, before + i);
          // A comment's reference range is asked for only when its mark is wanted.
          if (mark.find(text.str()) < 1) {
            // A hit must lie past the bracket at index 0: for "[AB3]", the text "AB" is found at 1
            // and kept, while "[A" is found at 0 and skipped.
            continue;
          }
          marks.push_back({wordGet(wordGet(comment, &Comment::get_Reference), &Range::get_Start),
                           std::move(mark)});
        }
        return true;
      },
      false);
  return marks;
}

namespace {

// The mark is a single character, so mark to mark + 1 selects just that. The selection is not put
// back where the caller had it.
void setCommentMarksHiddenInRange(long start, long end, long hidden) {
  ComPtr<Comments> comments = getRangeComments(start, end);
  // getRangeComments gives null for an empty range or on failure; either way the loop then does
  // nothing.
  LONG count = comments ? guardedCount(comments) : 0;
  for (LONG i = 1; i <= count; ++i) {
    long mark = markStart(comments, i);
    setSelectionBounds(mark, mark + 1);
    wordCall(wordGet(selection(), &Selection::get_Font), &Font::put_Hidden, LONG{hidden});
    moveLeft(wdCharacter, 1, 0);
  }
}

} // namespace

void hideCommentMarksInRange(long start, long end) { setCommentMarksHiddenInRange(start, end, 1); }

void showCommentMarksInRange(long start, long end) { setCommentMarksHiddenInRange(start, end, 0); }

void hideCommentMarks() {
  ComPtr<Comments> comments = wordGet(activeDocument(), &Document::get_Comments);
  LONG count = wordGet(comments, &Comments::get_Count);
  for (LONG i = 1; i <= count; ++i) {
    ComPtr<Range> reference =
        wordGet(wordGet(comments, &Comments::Item, i), &Comment::get_Reference);
    Variant styleHolder = wordGet(reference, &Range::get_Style);
    ComPtr<Style> style;
    if (styleHolder.get()->vt == VT_DISPATCH && styleHolder.get()->pdispVal != nullptr) {
      checkResult(ComPtr<IDispatch>(styleHolder.get()->pdispVal).queryInterface(style));
    }
    // The mark first takes the font of its style and is hidden afterwards. The other way round,
    // put_Font would replace the hidden setting along with the rest.
    wordCall(reference, &Range::put_Font, wordGet(style, &Style::get_Font).get());
    wordCall(wordGet(reference, &Range::get_Font), &Font::put_Hidden, LONG{-1});
  }
}
