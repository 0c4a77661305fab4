// Comments: marks ranked in the main story, texts as entries of the comments story.
#include "host/word/model/document.h"

#include <algorithm>

namespace host::word {

// Accepts a rank past the last entry and gives the story's end, so callers can append, or find
// where the last entry stops, without a special case.
Position Document::commentsStoryEntry(std::size_t rank) const {
  if (rank >= comments_.text.count(CharClass::CommentMark))
    return comments_.text.length();
  return comments_.text.positionOf(CharClass::CommentMark, rank);
}

Comment &Document::addComment(TextRange scope, std::u16string_view text,
                              std::u16string_view initials, std::u16string_view author,
                              OleDate date) {
  if (scope.start > scope.end)
    throw ModelError(ModelErrorCode::BadPosition, "scope ends before it starts");
  checkPosition(scope.start, false);
  checkPosition(scope.end, true);
  refuseObjectChars(text);

  // The mark goes in at the scope's end, so the marks before that point give its rank. With marks
  // at 5 and 40, a scope {10, 20} gets rank 1 and its entry goes between the two existing ones.
  std::size_t rank = main_.text.countBefore(CharClass::CommentMark, scope.end);
  std::u16string entry;
  entry.reserve(text.size() + 2);
  entry += wch::CommentMark;
  entry += text;
  entry += wch::ParagraphMark;
  Position at = commentsStoryEntry(rank);
  comments_.text.insert(at, entry, RunStyle{0, commentParagraphFormat_});
  // The story's anchors must hear of each text change right after it, or their positions drift
  // from the text.
  comments_.inserted(at, static_cast<Position>(entry.size()));

  const char16_t mark = wch::CommentMark;
  const std::u16string_view markText(&mark, 1);
  rawInsert(scope.end, markText, insertionRuns(scope.end, markText, std::nullopt));

  auto record = std::make_unique<Comment>();
  Comment &comment = *record;
  comment.id = nextId_++;
  comment.initials = commentTexts_.intern(initials);
  comment.author = commentTexts_.intern(author);
  comment.date = date;
  // The same rank is used for the mark in the text, the handle here and the entry in the comments
  // story. Lookups go from one to another by rank alone, so the three orders must never differ.
  comment.mark_ = commentMarks_.insertAtRank(rank, &comment);
  // Placed after the mark is in the text, so the insertion cannot shift the new points. For {10,
  // 20} the mark stands at 20 and the scope ends just before it.
  placeCommentScope(comment, scope);
  commentRecords_.emplace(comment.id, std::move(record));
  return comment;
}

// An empty scope uses one point for both ends. The points carry no payload, so a comment cannot be
// reached from its scope point.
void Document::placeCommentScope(Comment &comment, TextRange scope) {
  comment.scopeStart_ = main_.points.insertAt(scope.start, nullptr);
  comment.scopeEnd_ =
      scope.end == scope.start ? comment.scopeStart_ : main_.points.insertAt(scope.end, nullptr);
}

void Document::dropCommentScope(Comment &comment) {
  // A shared point must be erased only once.
  if (comment.scopeEnd_ != comment.scopeStart_)
    main_.points.erase(comment.scopeEnd_);
  main_.points.erase(comment.scopeStart_);
}

// Drops just the scope points and the record, which frees the comment. The mark's character, its
// handle and the story entry are not touched here.
void Document::removeComment(Comment *comment) {
  dropCommentScope(*comment);
  commentRecords_.erase(comment->id);
}

void Document::deleteComment(const Comment &comment) {
  Position mark = commentMark(comment);
  deleteRange({mark, mark + 1});
}

Comment &Document::commentByIndex(std::size_t index) const {
  if (index < 1 || index > commentCount())
    throw ModelError(ModelErrorCode::NotFound, "no comment with that index");
  return *static_cast<Comment *>(AnchorTree::payload(commentMarks_.at(index - 1)));
}

// The inverse of commentByIndex, counting from 1 in the order of the marks.
std::size_t Document::commentIndex(const Comment &comment) const {
  return commentMarks_.rankOf(comment.mark_) + 1;
}

Position Document::commentMark(const Comment &comment) const {
  return markPosition(commentMarks_, CharClass::CommentMark, comment.mark_);
}

TextRange Document::commentScope(const Comment &comment) const {
  return {main_.points.positionOf(comment.scopeStart_), main_.points.positionOf(comment.scopeEnd_)};
}

void Document::setCommentScope(const Comment &comment, TextRange scope) {
  if (scope.start > scope.end)
    throw ModelError(ModelErrorCode::BadPosition, "scope ends before it starts");
  checkPosition(scope.start, false);
  checkPosition(scope.end, false);
  // The records are created non-const and owned by the document, so casting const away is valid
  // here.
  Comment &c = const_cast<Comment &>(comment);
  const TextRange was = commentScope(c);
  const Position mark = commentMark(c);
  dropCommentScope(c);
  placeCommentScope(c, scope);
  // The mark stays where it is, but counts as changed with both scopes: from {10, 20} to {30, 35}
  // with the mark at 50, the change is {10, 51}.
  touch({std::min({was.start, scope.start, mark}), std::max({was.end, scope.end, mark + 1})});
}

// Leaves out the entry's leading mark and closing paragraph mark. An entry at 0 with the text
// "abc" has its paragraph mark at 4 and the next entry at 5, giving {1, 4}.
TextRange Document::commentTextRange(const Comment &comment) const {
  std::size_t rank = commentMarks_.rankOf(comment.mark_);
  return {comments_.text.positionOf(CharClass::CommentMark, rank) + 1,
          commentsStoryEntry(rank + 1) - 1};
}

std::u16string Document::commentText(const Comment &comment) const {
  TextRange range = commentTextRange(comment);
  return comments_.text.text(range.start, range.end);
}

void Document::setCommentText(const Comment &comment, std::u16string_view text,
                              const std::optional<CharFormat> &format) {
  refuseObjectChars(text);
  TextRange range = commentTextRange(comment);
  RunStyle style{0, commentParagraphFormat_};
  if (format)
    style.charFormat = charFormats_.intern(*format);
  else if (range.start < range.end)
    style = comments_.text.styleAt(range.start);
  comments_.text.erase(range.start, range.end);
  comments_.deleted(range.start, range.end);
  comments_.text.insert(range.start, text, style);
  comments_.inserted(range.start, static_cast<Position>(text.size()));
  const Position mark = commentMark(comment);
  // The text lives in the comments story, while changes are tracked in the main story, so the edit
  // is recorded at the comment's mark.
  touch({mark, mark + 1});
}

Comment *Document::commentAt(Position position) const {
  if (position < 0 || position >= length() || main_.text.at(position) != wch::CommentMark)
    return nullptr;
  return static_cast<Comment *>(AnchorTree::payload(
      commentMarks_.at(main_.text.countBefore(CharClass::CommentMark, position))));
}

// A mark exactly at the position counts, a negative position means the start, and null means no
// mark follows.
Comment *Document::commentAtOrAfter(Position position) const {
  auto h = commentMarks_.at(
      main_.text.countBefore(CharClass::CommentMark, std::max<Position>(position, 0)));
  return h ? static_cast<Comment *>(AnchorTree::payload(h)) : nullptr;
}

// Strictly before: a mark at the position itself is not returned.
Comment *Document::commentBefore(Position position) const {
  std::size_t rank = main_.text.countBefore(CharClass::CommentMark, position);
  return rank == 0 ? nullptr
                   : static_cast<Comment *>(AnchorTree::payload(commentMarks_.at(rank - 1)));
}

std::pair<std::size_t, std::size_t> Document::commentsIn(TextRange range) const {
  std::size_t first = main_.text.countBefore(CharClass::CommentMark, range.start);
  std::size_t last = main_.text.countBefore(CharClass::CommentMark, range.end);
  // Gives the index of the first comment, from 1, and the count. Marks at 5, 12 and 18 with the
  // range {10, 20} give {2, 2}. With a count of 0 the index may belong to no comment in the range.
  return {first + 1, last > first ? last - first : 0};
}

Comment *Document::commentById(std::uint64_t id) const {
  auto it = commentRecords_.find(id);
  return it == commentRecords_.end() ? nullptr : it->second.get();
}

} // namespace host::word
