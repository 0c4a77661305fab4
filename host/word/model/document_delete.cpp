// Deletion with Word's side effects: whole fields go, comments die with their marks, rows
// wholly inside go while the marks of the others stay.
#include "host/word/model/document.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace host::word {

TextRange Document::deleteRange(TextRange range) {
  if (range.start < 0 || range.start > range.end || range.end > length())
    throw ModelError(ModelErrorCode::BadPosition, "range outside the main story");
  Position a = range.start;
  Position b = std::min(range.end, length() - 1);
  if (a >= b)
    return {a, a};

  // A field goes whole when any of its characters goes. The counts end up those of the final
  // range, for the steps below.
  TextRope::ClassCounts before{};
  TextRope::ClassCounts upTo{};
  for (bool widened = true; widened;) {
    widened = false;
    const std::pair<AnchorTree *, CharClass> lists[] = {
        {&fieldBegins_, CharClass::FieldBegin},
        {&fieldSeparators_, CharClass::FieldSeparator},
        {&fieldEnds_, CharClass::FieldEnd}};
    before = main_.text.countsBefore(a);
    upTo = main_.text.countsBefore(b);
    for (auto [list, k] : lists) {
      for (std::size_t r = before[static_cast<int>(k)], last = upTo[static_cast<int>(k)]; r < last;
           ++r) {
        TextRange whole = fieldRange(*static_cast<Field *>(AnchorTree::payload(list->at(r))));
        if (whole.start < a || whole.end > b) {
          a = std::min(a, whole.start);
          b = std::max(b, whole.end);
          widened = true;
        }
      }
    }
  }

  // Marks of rows that are not wholly inside stay, and so does the paragraph mark that
  // separates a surviving table from the text before it.
  std::vector<Position> kept;
  std::unordered_set<Table *> touched;
  std::unordered_set<TableRow *> deadRowSet;
  std::size_t firstMark = before[static_cast<int>(CharClass::TableMark)];
  std::size_t lastMark = upTo[static_cast<int>(CharClass::TableMark)];
  for (std::size_t r = firstMark; r < lastMark; ++r) {
    auto *mark = static_cast<TableMark *>(AnchorTree::payload(tableMarks_.at(r)));
    TableRow *row = mark->row;
    touched.insert(&row->table());
    if (rowStart(*row) >= a && rowEnd(*row) < b)
      deadRowSet.insert(row);
    else
      kept.push_back(main_.text.positionOf(CharClass::TableMark, r));
  }
  if (lastMark < tableMarks_.size())
    for (TableRow *row =
             static_cast<TableMark *>(AnchorTree::payload(tableMarks_.at(lastMark)))->row;
         row; row = row->table().parentRow)
      touched.insert(&row->table());
  for (Table *table : touched) {
    Position start = main_.points.positionOf(table->start_);
    bool survives = false;
    for (std::size_t i = 0; i < table->rowCount() && !survives; ++i)
      survives = !deadRowSet.count(&table->row(i));
    // Rows that go right before it (a table adjacent to it) leave it after the paragraph mark
    // that stood before them.
    while (survives && start > a && main_.text.at(start - 1) == wch::CellMark) {
      const std::size_t rank =
          main_.text.countsBefore(start - 1)[static_cast<int>(CharClass::TableMark)];
      TableRow *row = static_cast<TableMark *>(AnchorTree::payload(tableMarks_.at(rank)))->row;
      if (!deadRowSet.count(row))
        break;
      start = rowStart(*row);
    }
    if (survives && start > a && start <= b && main_.text.at(start - 1) == wch::ParagraphMark)
      kept.push_back(start - 1);
  }
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());

  // Bookmarks and revisions wholly inside go with the text.
  auto whollyInside = [&](TextRange r) {
    return r.start < r.end ? a <= r.start && r.end <= b : a < r.start && r.start < b;
  };
  std::vector<Bookmark *> deadBookmarks;
  for (auto h = main_.marks.at(main_.marks.countBefore(a)); h && main_.marks.positionOf(h) <= b;
       h = main_.marks.next(h)) {
    auto *bookmark = static_cast<Bookmark *>(AnchorTree::payload(h));
    if (h == bookmark->start_ && whollyInside(bookmarkRange(*bookmark)))
      deadBookmarks.push_back(bookmark);
  }
  for (Bookmark *bookmark : deadBookmarks)
    removeBookmark(bookmark);
  std::vector<Revision *> deadRevisions;
  for (auto h = main_.revisions.at(main_.revisions.countBefore(a));
       h && main_.revisions.positionOf(h) <= b; h = main_.revisions.next(h)) {
    auto *revision = static_cast<Revision *>(AnchorTree::payload(h));
    if (h == revision->start_ && whollyInside(revisionRange(*revision)))
      deadRevisions.push_back(revision);
  }
  for (Revision *revision : deadRevisions)
    deleteRevision(*revision);
  std::vector<Wrapper *> deadWrappers;
  for (auto h = main_.wrappers.at(main_.wrappers.countBefore(a));
       h && main_.wrappers.positionOf(h) <= b; h = main_.wrappers.next(h)) {
    auto *wrapper = static_cast<Wrapper *>(AnchorTree::payload(h));
    // Deleting exactly a wrapper's content empties it, as typing over a content control's
    // text keeps the control; a deletion reaching beyond it takes it along.
    const TextRange r = wrapperRange(*wrapper);
    if (h == wrapper->start_ && whollyInside(r) && (a < r.start || r.end < b))
      deadWrappers.push_back(wrapper);
  }
  for (Wrapper *wrapper : deadWrappers)
    deleteWrapper(*wrapper);

  std::vector<TableRow *> deadRows;
  if (kept.empty()) {
    // One segment, whose counts are known (removing bookmarks, revisions and wrappers above
    // left the characters as they were).
    deleteSegment(a, b, before, upTo, deadRows);
  } else {
    Position segmentEnd = b;
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
      deleteSegment(*it + 1, segmentEnd, main_.text.countsBefore(*it + 1),
                    main_.text.countsBefore(segmentEnd), deadRows);
      segmentEnd = *it;
    }
    deleteSegment(a, segmentEnd, main_.text.countsBefore(a), main_.text.countsBefore(segmentEnd),
                  deadRows);
  }
  dropDeadRows(deadRows);
  // The marks kept are all that is left of the range.
  touch({a, a + static_cast<Position>(kept.size())});
  return {a, b};
}

void Document::deleteSegment(Position start, Position end, const TextRope::ClassCounts &before,
                             const TextRope::ClassCounts &upTo,
                             std::vector<TableRow *> &deadRows) {
  if (start >= end)
    return;
  TextRope &text = main_.text;
  auto ranks = [&](CharClass k) {
    return std::pair{before[static_cast<int>(k)], upTo[static_cast<int>(k)]};
  };

  auto [firstComment, lastComment] = ranks(CharClass::CommentMark);
  if (firstComment < lastComment) {
    Position from = commentsStoryEntry(firstComment);
    Position to = commentsStoryEntry(lastComment);
    comments_.text.erase(from, to);
    comments_.deleted(from, to);
    for (void *p : commentMarks_.eraseRanks(firstComment, lastComment))
      removeComment(static_cast<Comment *>(p));
  }

  auto [firstBegin, lastBegin] = ranks(CharClass::FieldBegin);
  auto [firstSeparator, lastSeparator] = ranks(CharClass::FieldSeparator);
  auto [firstEnd, lastEnd] = ranks(CharClass::FieldEnd);
  fieldSeparators_.eraseRanks(firstSeparator, lastSeparator);
  fieldEnds_.eraseRanks(firstEnd, lastEnd);
  for (void *p : fieldBegins_.eraseRanks(firstBegin, lastBegin))
    fields_.erase(static_cast<Field *>(p)->id);

  auto [firstPicture, lastPicture] = ranks(CharClass::Picture);
  for (void *p : pictureChars_.eraseRanks(firstPicture, lastPicture))
    pictures_.erase(static_cast<Picture *>(p)->id);
  auto [firstObject, lastObject] = ranks(CharClass::InlineObject);
  for (void *p : objectChars_.eraseRanks(firstObject, lastObject))
    inlineObjects_.erase(static_cast<InlineObject *>(p)->id);

  auto [firstMark, lastMark] = ranks(CharClass::TableMark);
  for (void *p : tableMarks_.eraseRanks(firstMark, lastMark)) {
    auto *mark = static_cast<TableMark *>(p);
    if (mark->cell < 0)
      deadRows.push_back(mark->row);
  }

  text.erase(start, end);
  main_.deleted(start, end);
}

void Document::dropDeadRows(const std::vector<TableRow *> &deadRows) {
  std::set<Table *> tables;
  std::unordered_set<TableRow *> dead(deadRows.begin(), deadRows.end());
  for (TableRow *row : deadRows)
    tables.insert(row->table_);
  for (Table *table : tables) {
    std::erase_if(table->rows_, [&](const auto &row) { return dead.count(row.get()) > 0; });
    renumberRows(*table);
  }
  for (Table *table : tables)
    if (table->rows_.empty())
      removeTable(*table);
}

} // namespace host::word
