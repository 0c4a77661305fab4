/*
 * Walks the comments behind a position: the constructor fixes collection and count, next() moves
 * on, and mark() and position() read the current comment, turning failures into neutral values.
 */
#include "kivo/word/automation/comments_after_facade.h"

#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/comment_mark_reference.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/text_facade.h"

#include <utility>

using namespace kivo_automation;

KivoCommentsAfter::KivoCommentsAfter(long position) {
  long storyEnd = 0;
  getUnitEndAt(wdStory, 0, storyEnd);
  // Starting one character further on leaves out a mark standing at the position itself.
  comments_ = getRangeComments(position + 1, storyEnd);
  count_ = comments_ ? guardedCount(comments_) : 0;
}

bool KivoCommentsAfter::next() {
  if (ordinal_ >= count_) {
    return false;
  }
  ComPtr<Comment> following =
      guarded([&] { return wordGet(comments_, &Comments::Item, static_cast<LONG>(ordinal_ + 1)); },
              ComPtr<Comment>());
  if (!following) {
    // Lowering the count to what was reached makes every later call return false without asking
    // Word again.
    count_ = ordinal_;
    return false;
  }
  current_ = std::move(following);
  ++ordinal_;
  return true;
}

KivoString KivoCommentsAfter::mark() const {
  return guarded(
      [&] {
        // ordinal_ counts only from the starting position, so the document-wide index has to come
        // from Word.
        const LONG index = wordGet(current_, &Comment::get_Index);
        const KivoString initials = fromWord(wordGet(current_, &Comment::get_Initial));
        return commentMarkReference(initials, index);
      },
      KivoString());
}

long KivoCommentsAfter::position() const {
  return guarded(
      [&] {
        return static_cast<long>(
            wordGet(wordGet(current_, &Comment::get_Reference), &Range::get_Start));
      },
      -1L);
}
