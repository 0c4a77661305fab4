/*
 * Moves the insertion point from comment mark to comment mark and searches the marks for a
 * keyword. Word's selection is the only state: a step reads its starting place there and leaves
 * its result there, so a repeated search goes on from the last hit. The search loops end because a
 * step that did not move the insertion point counts as failed.
 */
#include "kivo/word/services/comment_stepping.h"

#include "kivo/foundation/platform/timing_accounts.h"
#include "kivo/word/automation/comment_positions_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/capi/word_api_selection.h"

#include <cstdint>

namespace {

// The account is popped also when Word raises inside the step.
class ChargedTo {
public:
  explicit ChargedTo(const char *account) { pushAccount(account); }
  // A copy would pop the account a second time.
  ChargedTo(const ChargedTo &) = delete;
  ChargedTo &operator=(const ChargedTo &) = delete;
  ~ChargedTo() { popAccount(); }
};

// The mark at the insertion point holds the text after its opening bracket.
bool markHolds(const KivoString &text) { return getSelectedCommentMark().find(text) >= 1; }

} // namespace

bool moveToPreviousComment() {
  const long mark = getLastCommentPositionBefore();
  // A negative position means there is no such comment; the selection is then left alone.
  if (mark < 0) {
    return false;
  }
  wordSetSelectionRange(static_cast<std::int32_t>(mark), static_cast<std::int32_t>(mark));
  return true;
}

bool stepToPreviousComment() {
  const long before = currentSelectionStart();
  return moveToPreviousComment() && currentSelectionStart() != before;
}

bool moveToNextCommentFromStart() {
  const long mark = getNextCommentPosition();
  if (mark < 0) {
    return false;
  }
  setSelectionBounds(mark, mark);
  return true;
}

bool nextAnnotation() {
  ChargedTo charged("NextAnnotation");
  const long before = currentSelectionStart();
  const bool moved = moveToNextCommentFromStart();
  const long after = currentSelectionStart();
  if (after == before + 1 && !getSelectedCommentMark().isEmpty()) {
    return true;
  }
  return after != before && moved;
}

bool findPreviousCommentMark(const KivoString &text) {
  // The step comes before the test, so the mark the search starts on is not a hit. After a failed
  // search the insertion point stays where the last step left it.
  while (stepToPreviousComment()) {
    if (markHolds(text)) {
      return true;
    }
  }
  return false;
}

bool findNextAnnotationMark(const KivoString &text) {
  while (nextAnnotation()) {
    if (markHolds(text)) {
      return true;
    }
  }
  return false;
}
