// Where the main story changed, and the stretch around a change that a copy restores: what lets
// a history of edits keep, for each step, only the part of the story the step touched.
#include "host/word/model/document.h"

#include <algorithm>

namespace host::word {

std::optional<TextRange> Document::changedStretch() const {
  if (watch_.everywhere)
    return TextRange{0, length()};
  if (!watch_.any)
    return std::nullopt;
  return watch_.range;
}

void Document::restartChangeWatch() const { watch_ = {}; }

void Document::propertiesChanged(const Table &table) { touch(tableRange(table)); }

void Document::propertiesChanged(const Picture &picture) {
  const Position at = picturePosition(picture);
  touch({at, at + 1});
}

void Document::watchChange(TextRange range) {
  if (watch_.everywhere)
    return;
  if (!watch_.any)
    watch_.range = range;
  else
    watch_.range = {std::min(watch_.range.start, range.start),
                    std::max(watch_.range.end, range.end)};
  watch_.any = true;
}

TextRange Document::commentMarksOf(TextRange entries) const {
  // The entry holding a character of the comments story is that of the last mark at or before it.
  auto rankAt = [&](Position p) {
    return comments_.text.countBefore(CharClass::CommentMark, std::min(p + 1, length(StoryKind::Comments)));
  };
  const std::size_t first = rankAt(entries.start);
  const std::size_t last = rankAt(std::max(entries.start, entries.end - 1));
  if (last == 0)
    return {0, 0};
  const Position from = main_.text.positionOf(CharClass::CommentMark, first > 0 ? first - 1 : 0);
  return {from, main_.text.positionOf(CharClass::CommentMark, last - 1) + 1};
}

std::vector<Bookmark *> Document::bookmarksMeeting(TextRange range) const {
  std::vector<Bookmark *> found;
  for (auto h = main_.marks.at(main_.marks.countBefore(range.start));
       h && main_.marks.positionOf(h) <= range.end; h = main_.marks.next(h)) {
    auto *bookmark = static_cast<Bookmark *>(AnchorTree::payload(h));
    // Once each: by its start, or by its end when the start lies before the range.
    if (h == bookmark->start_ || main_.marks.positionOf(bookmark->start_) < range.start)
      found.push_back(bookmark);
  }
  return found;
}

std::optional<TextRange> Document::restorableStretch(TextRange range) const {
  Position a = std::clamp(range.start, Position{0}, length() - 1);
  Position b = std::clamp(range.end, a, length() - 1);
  for (;;) {
    const TextRange was{a, b};
    if (!widenToRestorable(a, b))
      return std::nullopt;
    if (TextRange{a, b} == was)
      return was;
  }
}

bool Document::widenToRestorable(Position &a, Position &b) const {
  // Whole paragraphs; the final paragraph mark is never taken out.
  const Position last = length() - 1;
  const Position asked = b;
  a = main_.text.previousOf(CharClass::ParagraphEnd, std::min(a, last)) + 1;
  b = std::min(main_.text.nextOf(CharClass::ParagraphEnd, std::max(a, b - 1)) + 1, last);
  // An empty stretch has one edge: a scope's point there may belong at either end of what is
  // put back in its place.
  auto scopePointAt = [&](Position p) {
    return main_.points.countAtOrBefore(p) > main_.points.countBefore(p);
  };
  if (a >= b)
    return a == b && !scopePointAt(a);

  // Rows and tables keep marks and the paragraph before them through a deletion: a copy put
  // back beside or across them would not land where it was. Inside one cell, the stretch is of
  // the cell's text, short of its mark.
  const std::optional<CellLocation> cell = cellAt(a);
  if (cell) {
    if (cell->cell < 0)
      return false;
    const Position mark =
        cellRange(*cell->table, cell->row, static_cast<std::size_t>(cell->cell)).end - 1;
    if (asked > mark)
      return false;
    b = std::min(b, mark);
    if (a == b && scopePointAt(a))
      return false;
  }
  const TextRope::ClassCounts before = main_.text.countsBefore(a);
  const TextRope::ClassCounts upTo = main_.text.countsBefore(b);
  auto count = [&](CharClass k) {
    return upTo[static_cast<int>(k)] - before[static_cast<int>(k)];
  };
  const std::optional<CellLocation> cellAtEnd = cellAt(b);
  const bool sameCell = cell && cellAtEnd && cell->table == cellAtEnd->table &&
                        cell->row == cellAtEnd->row && cell->cell == cellAtEnd->cell;
  if (count(CharClass::TableMark) > 0 || (cell || cellAtEnd) != sameCell)
    return false;
  auto pointsIn = [&](const AnchorTree &points) {
    return points.countAtOrBefore(b) - points.countBefore(a);
  };
  if (pointsIn(main_.revisions) > 0 || pointsIn(main_.wrappers) > 0)
    return false;

  Position wideA = a;
  Position wideB = b;
  auto widen = [&](TextRange whole) {
    wideA = std::min(wideA, whole.start);
    wideB = std::max(wideB, whole.end);
  };
  const std::pair<const AnchorTree *, CharClass> fieldLists[] = {
      {&fieldBegins_, CharClass::FieldBegin},
      {&fieldSeparators_, CharClass::FieldSeparator},
      {&fieldEnds_, CharClass::FieldEnd}};
  for (auto [list, k] : fieldLists)
    for (std::size_t r = before[static_cast<int>(k)]; r < upTo[static_cast<int>(k)]; ++r)
      widen(fieldRange(*static_cast<Field *>(AnchorTree::payload(list->at(r)))));

  // A comment goes and comes back with its mark, its scope along. The copy is put back before
  // the stretch it replaces goes, so points at the stretch's very ends stay where they belong:
  // only a scope reaching inside from a mark outside must come along.
  auto widenToComment = [&](const Comment &comment) {
    const TextRange scope = commentScope(comment);
    const Position mark = commentMark(comment);
    widen({std::min(scope.start, mark), std::max(scope.end, mark + 1)});
  };
  auto within = [&](Position p) { return a < p && p < b; };
  std::size_t scopePoints = 0;
  for (std::size_t r = before[static_cast<int>(CharClass::CommentMark)];
       r < upTo[static_cast<int>(CharClass::CommentMark)]; ++r) {
    const Comment &comment = *static_cast<Comment *>(AnchorTree::payload(commentMarks_.at(r)));
    widenToComment(comment);
    const TextRange scope = commentScope(comment);
    scopePoints += scope.start == scope.end ? within(scope.start)
                                            : within(scope.start) + within(scope.end);
  }
  // Points within that no comment of the stretch explains are scopes of comments whose marks lie
  // outside it (tables were ruled out above): those are sought among all.
  if (main_.points.countBefore(b) - main_.points.countAtOrBefore(a) > scopePoints)
    for (const auto &[id, comment] : commentRecords_) {
      const TextRange scope = commentScope(*comment);
      if (within(scope.start) || within(scope.end))
        widenToComment(*comment);
    }
  a = wideA;
  b = wideB;
  return true;
}

} // namespace host::word
