// The selection's extent, typing and deleting, insertion-point formatting and the comments
// pane.
#include "host/word/editing/selection.h"

#include "host/word/editing/editing_error.h"
#include "host/word/editing/text_units.h"
#include "host/word/editing/tracked_edits.h"
#include "host/word/editing/word_codes.h"

#include <algorithm>

namespace host::word {

// The extent is held by the document as a tracked range and this object keeps its id, so the
// document must outlive the selection: the destructor still calls it.
Selection::Selection(Document &document, EditingSession &session)
    : document_(document), session_(session), main_(document.trackRange(StoryKind::Main, {})) {}

Selection::~Selection() {
  if (pane_)
    document_.untrackRange(*pane_);
  document_.untrackRange(main_);
}

// While the pane is open its range stands in for main_, which stays registered for the return to
// the main story.
TextRange Selection::range() const { return document_.trackedRange(pane_ ? *pane_ : main_); }

void Selection::checkMain(const char *verb) const {
  if (story_ != StoryKind::Main)
    throw EditingError(EditingErrorCode::NotAvailable,
                       std::string(verb) + " is not available in the comments pane");
}

// Apart from opening and closing the pane, changes of extent made here go through this clamp. With
// a story of length 10 whose last insertion point is 9, {4, 10} is kept but {10, 10} becomes {9,
// 9}. A collapsed range has no active start.
void Selection::place(TextRange target, bool startActive) {
  Position length = storyLength(document_, story_);
  target.start = std::clamp<Position>(target.start, 0, length);
  target.end = std::clamp<Position>(target.end, target.start, length);
  if (target.start == target.end) {
    target.start = target.end = std::min(target.start, lastInsertionPoint(document_, story_));
    startActive = false;
  }
  // This must be compared before the tracked range is updated; afterwards range() would equal the
  // target and pending formatting would survive a move.
  if (target != range())
    pending_.reset();
  document_.setTrackedRange(pane_ ? *pane_ : main_, target);
  startActive_ = startActive;
}

Position Selection::activePosition() const { return startActive_ ? start() : end(); }

void Selection::select(TextRange target) { place(target, false); }

void Selection::setStart(Position position) {
  if (position < 0)
    throw EditingError(EditingErrorCode::BadArgument, "a position cannot be negative");
  // With a selection of 2 to 5, a start of 8 gives {8, 8}.
  place({position, std::max(position, end())}, false);
}

void Selection::setEnd(Position position) {
  if (position < 0)
    throw EditingError(EditingErrorCode::BadArgument, "a position cannot be negative");
  place({std::min(position, start()), position}, false);
}

void Selection::setRange(Position startPosition, Position endPosition) {
  if (startPosition < 0 || endPosition < 0)
    throw EditingError(EditingErrorCode::BadArgument, "a position cannot be negative");
  place({std::min(startPosition, endPosition), endPosition}, false);
}

void Selection::collapse(int direction) {
  if (direction != collapse::End && direction != collapse::Start)
    throw EditingError(EditingErrorCode::BadArgument, "unknown collapse direction");
  Position at = direction == collapse::End ? end() : start();
  place({at, at}, false);
}

// --- Text and typing ---

std::u16string Selection::text(ViewOptions view) const {
  return document_.viewText(range(), view, story_);
}

// Comment text is changed by rebuilding the whole string, so the target must lie within a single
// comment; otherwise this throws before anything is changed.
void Selection::replaceInCommentsStory(TextRange target, std::u16string_view text) {
  // Comments are ordered in the story as by Index: find the one whose text holds the range.
  std::size_t low = 1, high = document_.commentCount();
  Comment *found = nullptr;
  // With no comments, high is 0 and the loop does not run. Since middle is at least 1, high cannot
  // wrap below zero.
  while (low <= high) {
    std::size_t middle = (low + high) / 2;
    Comment &candidate = document_.commentByIndex(middle);
    TextRange holds = document_.commentTextRange(candidate);
    if (target.start < holds.start) {
      high = middle - 1;
    } else if (target.start > holds.end) {
      // A start equal to holds.end still belongs to this comment, which allows inserting at the
      // end of its text.
      low = middle + 1;
    } else {
      found = target.end <= holds.end ? &candidate : nullptr;
      break;
    }
  }
  if (!found)
    throw EditingError(EditingErrorCode::NotAvailable,
                       "the selection does not lie within one comment's text");
  TextRange holds = document_.commentTextRange(*found);
  std::u16string old = document_.commentText(*found);
  // Story positions become string offsets by subtracting holds.start. For "hello" at 20 to 25,
  // replacing 21 to 23 with "u" joins "h", "u" and "lo".
  std::u16string updated = old.substr(0, target.start - holds.start);
  updated += text;
  updated += old.substr(target.end - holds.start);
  document_.setCommentText(*found, updated);
}

void Selection::setText(std::u16string_view text) {
  TextRange target = range();
  auto length = static_cast<Position>(text.size());
  if (story_ == StoryKind::Comments) {
    replaceInCommentsStory(target, text);
    place({target.start, target.start + length}, false);
    return;
  }
  // Pending formatting wins over that of the first replaced character. The latter has to be read
  // before the deletion, while target.start still refers to that character. At a plain insertion
  // point the format stays empty.
  std::optional<CharFormat> format = pending_;
  if (!format && target.start < target.end)
    format = document_.charFormatAt(target.start);
  Position at = target.start;
  if (target.start < target.end) {
    TextRange gone = deleteTracked(document_, session_, target);
    // With revision tracking on, the deleted text stays in the story, so the new text goes after
    // it rather than at the old start.
    at = gone.end;
  }
  insertTracked(document_, session_, at, text, format);
  place({at, at + length}, false);
}

void Selection::typeText(std::u16string_view text) {
  setText(text);
  collapse(collapse::End);
}

void Selection::insertAfter(std::u16string_view text) {
  TextRange target = range();
  // A selection may include the final paragraph mark, but text has to go in before it. In a story
  // of length 10, adding three characters to 4 to 10 inserts at 9 and selects 4 to 12, leaving the
  // mark outside.
  Position at = std::min(target.end, lastInsertionPoint(document_, story_));
  auto length = static_cast<Position>(text.size());
  if (story_ == StoryKind::Comments)
    replaceInCommentsStory({at, at}, text);
  else
    insertTracked(document_, session_, at, text);
  place({target.start, at + length}, false);
}

int Selection::deleteCollapsed(int unitCode, int count) {
  int deleted = 0;
  for (; deleted < count; ++deleted) {
    Position at = start();
    // Read again on each pass, because deletions can change the story's length. The final
    // paragraph mark and a cell mark both stop the loop, so the result may be lower than count.
    Position last = lastInsertionPoint(document_, story_);
    if (at >= last || document_.charAt(at, story_) == wch::CellMark)
      break;
    Position to =
        unitCode == unit::Word ? std::min(nextWordStart(document_, story_, at), last) : at + 1;
    if (story_ == StoryKind::Comments) {
      try {
        replaceInCommentsStory({at, to}, u"");
      } catch (const EditingError &) {
        break; // the end of the comment's text: nothing of it follows
      }
      continue;
    }
    TextRange gone = deleteTracked(document_, session_, {at, to});
    // Tracked deletions leave their text in place, so the insertion point must step past it or the
    // next pass would meet the same characters again.
    place({gone.end, gone.end}, false);
  }
  return deleted;
}

int Selection::deleteUnits(int unitCode, int count) {
  if (unitCode != unit::Character && unitCode != unit::Word)
    throw EditingError(EditingErrorCode::BadArgument, "Delete takes a character or word unit");
  // The count applies to an insertion point only; an extended selection goes as a whole and
  // reports 1, whatever its length.
  if (isCollapsed())
    return deleteCollapsed(unitCode, count);
  TextRange target = range();
  if (story_ == StoryKind::Comments) {
    replaceInCommentsStory(target, u"");
    place({target.start, target.start}, false);
    return 1;
  }
  TextRange gone = deleteTracked(document_, session_, target);
  place({gone.end, gone.end}, false);
  return 1;
}

int Selection::typeBackspace() {
  if (!isCollapsed()) {
    TextRange target = range();
    if (story_ == StoryKind::Comments)
      replaceInCommentsStory(target, u"");
    else
      target = deleteTracked(document_, session_, target);
    // Ending before the deleted text lets the next backspace reach the character to its left, even
    // when tracking keeps the marked text in place.
    place({target.start, target.start}, false);
    return 1;
  }
  Position at = start();
  // Nothing is deleted at the story's start or just after a cell mark, so backspace cannot remove
  // the boundary between two cells.
  if (at == 0 || document_.charAt(at - 1, story_) == wch::CellMark)
    return 0;
  if (story_ == StoryKind::Comments) {
    replaceInCommentsStory({at - 1, at}, u"");
    place({at - 1, at - 1}, false);
    return 1;
  }
  TextRange gone = deleteTracked(document_, session_, {at - 1, at});
  place({gone.start, gone.start}, false);
  return 1;
}

// --- Formatting ---

CharFormat Selection::insertionFormat() const {
  if (pending_)
    return *pending_;
  Position at = start();
  Position length = storyLength(document_, story_);
  if (length == 0)
    return CharFormat{};
  // An insertion point takes its formatting from the character before it, except after a paragraph
  // end, where the one that follows decides. At 5, after a letter, that is character 4; at the
  // start of a paragraph it is character 5. An extended selection uses its first character.
  if (isCollapsed() && at > 0 &&
      !inClass(document_.charAt(at - 1, story_), CharClass::ParagraphEnd))
    --at;
  return document_.charFormatAt(std::min(at, length - 1), story_);
}

void Selection::applyCharFormat(const CharFormatChange &change) {
  if (isCollapsed()) {
    // Starting from insertionFormat(), which returns any pending format first, makes changes add
    // up: bold followed by italic leaves both pending. The document itself is not touched.
    CharFormat format = insertionFormat();
    change.applyTo(format);
    pending_ = format;
    return;
  }
  document_.setCharFormat(range(), change, story_);
}

// --- The comments pane ---

void Selection::openCommentsPane() {
  if (pane_)
    return;
  // start() is still a main story position here because pane_ is empty. With no comment from there
  // on, the last one is used, and with no comments at all position 0.
  Comment *comment = document_.commentAtOrAfter(start());
  if (!comment && document_.commentCount() > 0)
    comment = &document_.commentByIndex(document_.commentCount());
  Position at = comment ? document_.commentTextRange(*comment).start : 0;
  // pane_ and story_ must change together: range() chooses by the first, while the text calls
  // choose by the second.
  pane_ = document_.trackRange(StoryKind::Comments, {at, at});
  story_ = StoryKind::Comments;
  startActive_ = false;
  pending_.reset();
}

void Selection::closeCommentsPane() {
  if (!pane_)
    return;
  // The id has to be released before it is reset. main_ was kept tracked, so range() addresses the
  // main story again.
  document_.untrackRange(*pane_);
  pane_.reset();
  story_ = StoryKind::Main;
  startActive_ = false;
  pending_.reset();
}

} // namespace host::word
