#include "host/word/model/document.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace host::word {

Document::Document() {
  ParagraphFormat commentText;
  commentText.style = u"Comment Text";
  commentParagraphFormat_ = paraFormats_.intern(commentText);
  main_.text.insert(0, u"\r", RunStyle{});
}

Document::~Document() = default;

void Document::Story::inserted(Position position, Position length, bool movePointsAtPosition) {
  points.textInserted(position, length, movePointsAtPosition);
  marks.textInserted(position, length, movePointsAtPosition);
  revisions.textInserted(position, length, movePointsAtPosition);
}

void Document::Story::deleted(Position start, Position end) {
  points.textDeleted(start, end);
  marks.textDeleted(start, end);
  revisions.textDeleted(start, end);
}

Position Document::length(StoryKind kind) const { return story(kind).text.length(); }

char16_t Document::charAt(Position position, StoryKind kind) const {
  if (position < 0 || position >= length(kind))
    throw ModelError(ModelErrorCode::BadPosition, "position outside the story");
  return story(kind).text.at(position);
}

std::u16string Document::rawText(TextRange range, StoryKind kind) const {
  Position end = std::min(range.end, length(kind));
  if (range.start < 0 || range.start > end)
    throw ModelError(ModelErrorCode::BadPosition, "range outside the story");
  return story(kind).text.text(range.start, end);
}

CharFormat Document::charFormatAt(Position position, StoryKind kind) const {
  charAt(position, kind);
  return charFormats_[story(kind).text.styleAt(position).charFormat];
}

ParagraphFormat Document::paragraphFormatAt(Position position) const {
  charAt(position);
  Position mark = main_.text.nextOf(CharClass::ParagraphEnd, position);
  return paraFormats_[main_.text.styleAt(mark).paraFormat];
}

std::vector<StyledRun> Document::runs(TextRange range, StoryKind kind) const {
  rawText({range.start, range.start}, kind);
  return story(kind).text.runs(range.start, std::min(range.end, length(kind)));
}

void Document::checkPosition(Position position, bool insertion) const {
  Position last = length() - (insertion ? 1 : 0);
  if (position < 0 || position > last)
    throw ModelError(ModelErrorCode::BadPosition, "position outside the main story");
  if (insertion && main_.text.at(position) == wch::CellMark) {
    auto *mark = static_cast<TableMark *>(AnchorTree::payload(
        tableMarks_.at(main_.text.countBefore(CharClass::TableMark, position))));
    if (mark->cell < 0)
      throw ModelError(ModelErrorCode::BadPosition, "nothing can be inserted at a row's end mark");
  }
}

RunStyle Document::insertionStyle(Position position, const std::optional<CharFormat> &format) {
  bool paragraphStart =
      position == 0 || inClass(main_.text.at(position - 1), CharClass::ParagraphEnd);
  RunStyle style = main_.text.styleAt(paragraphStart ? position : position - 1);
  if (format)
    style.charFormat = charFormats_.intern(*format);
  Position mark = main_.text.nextOf(CharClass::ParagraphEnd, position);
  style.paraFormat = main_.text.styleAt(mark).paraFormat;
  return style;
}

void Document::rawInsert(Position position, std::u16string_view text,
                         const std::vector<StyledRun> &runs, bool movePointsAtPosition) {
  main_.text.insert(position, text, runs);
  main_.inserted(position, static_cast<Position>(text.size()), movePointsAtPosition);
  touch();
}

AnchorTree::Handle Document::registerChar(AnchorTree &list, CharClass k, Position position,
                                          void *payload) {
  return list.insertAtRank(main_.text.countBefore(k, position), payload);
}

Position Document::markPosition(const AnchorTree &list, CharClass k, AnchorTree::Handle h) const {
  return main_.text.positionOf(k, list.rankOf(h));
}

void Document::replaceObjectChar(Position position, char16_t character) {
  RunStyle style = main_.text.styleAt(position);
  main_.text.erase(position, position + 1);
  main_.text.insert(position, std::u16string_view(&character, 1), style);
  touch();
}

void Document::refuseObjectChars(std::u16string_view text) {
  for (char16_t c : text)
    if (isObjectChar(c))
      throw ModelError(ModelErrorCode::BadCharacter, "object characters cannot be typed");
}

void Document::insertText(Position position, std::u16string_view text,
                          const std::optional<CharFormat> &format) {
  checkPosition(position, true);
  refuseObjectChars(text);
  rawInsert(position, text,
            {{static_cast<Position>(text.size()), insertionStyle(position, format)}});
}

void Document::insertStyledText(Position position, std::u16string_view text,
                                const std::vector<StyledRun> &runs) {
  checkPosition(position, true);
  Position total = 0;
  for (const StyledRun &r : runs)
    total += r.length;
  if (total != static_cast<Position>(text.size()))
    throw ModelError(ModelErrorCode::BadRange, "runs do not cover the text");
  refuseObjectChars(text);
  rawInsert(position, text, runs);
}

void Document::setCharFormat(TextRange range, const CharFormatChange &change, StoryKind kind) {
  rawText(range, kind);
  std::unordered_map<std::uint32_t, std::uint32_t> changed;
  story(kind).text.restyle(range.start, range.end, [&](RunStyle style) {
    auto [it, added] = changed.try_emplace(style.charFormat, 0);
    if (added) {
      CharFormat format = charFormats_[style.charFormat];
      change.applyTo(format);
      it->second = charFormats_.intern(format);
    }
    style.charFormat = it->second;
    return style;
  });
  touch();
}

void Document::setParagraphFormat(TextRange range, const ParagraphFormatChange &change) {
  checkPosition(range.start, false);
  Position last = main_.text.nextOf(CharClass::ParagraphEnd,
                                    std::min(std::max(range.start, range.end - 1), length() - 1));
  for (Position mark = main_.text.nextOf(CharClass::ParagraphEnd, range.start);
       mark >= 0 && mark <= last; mark = main_.text.nextOf(CharClass::ParagraphEnd, mark + 1)) {
    main_.text.restyle(mark, mark + 1, [&](RunStyle style) {
      ParagraphFormat format = paraFormats_[style.paraFormat];
      change.applyTo(format);
      style.paraFormat = paraFormats_.intern(format);
      return style;
    });
  }
  touch();
}

static TextRange boundsBetween(const TextRope &text, CharClass k, Position position) {
  position = std::min(position, text.length() - 1);
  Position before = text.previousOf(k, position);
  Position end = text.nextOf(k, position);
  return {before + 1, end < 0 ? text.length() : end + 1};
}

TextRange Document::paragraphBounds(Position position) const {
  checkPosition(std::min(position, length() - 1), false);
  return boundsBetween(main_.text, CharClass::ParagraphEnd, position);
}

TextRange Document::lineBounds(Position position) const {
  checkPosition(std::min(position, length() - 1), false);
  return boundsBetween(main_.text, CharClass::LineEnd, position);
}

std::size_t Document::paragraphCount() const { return main_.text.count(CharClass::ParagraphEnd); }

TextRange Document::paragraphByIndex(std::size_t index) const {
  if (index < 1 || index > paragraphCount())
    throw ModelError(ModelErrorCode::NotFound, "no such paragraph");
  Position end = main_.text.positionOf(CharClass::ParagraphEnd, index - 1) + 1;
  Position start = index == 1 ? 0 : main_.text.positionOf(CharClass::ParagraphEnd, index - 2) + 1;
  return {start, end};
}

// --- Deletion ---

TextRange Document::deleteRange(TextRange range) {
  if (range.start < 0 || range.start > range.end || range.end > length())
    throw ModelError(ModelErrorCode::BadPosition, "range outside the main story");
  Position a = range.start;
  Position b = std::min(range.end, length() - 1);
  if (a >= b)
    return {a, a};

  // A field goes whole when any of its characters goes.
  for (bool widened = true; widened;) {
    widened = false;
    const std::pair<AnchorTree *, CharClass> lists[] = {
        {&fieldBegins_, CharClass::FieldBegin},
        {&fieldSeparators_, CharClass::FieldSeparator},
        {&fieldEnds_, CharClass::FieldEnd}};
    for (auto [list, k] : lists) {
      std::size_t first = main_.text.countBefore(k, a);
      std::size_t last = main_.text.countBefore(k, b);
      for (std::size_t r = first; r < last; ++r) {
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
  std::size_t firstMark = main_.text.countBefore(CharClass::TableMark, a);
  std::size_t lastMark = main_.text.countBefore(CharClass::TableMark, b);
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

  std::vector<TableRow *> deadRows;
  Position segmentEnd = b;
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    deleteSegment(*it + 1, segmentEnd, deadRows);
    segmentEnd = *it;
  }
  deleteSegment(a, segmentEnd, deadRows);
  dropDeadRows(deadRows);
  touch();
  return {a, b};
}

void Document::deleteSegment(Position start, Position end, std::vector<TableRow *> &deadRows) {
  if (start >= end)
    return;
  TextRope &text = main_.text;
  auto ranks = [&](CharClass k) {
    return std::pair{text.countBefore(k, start), text.countBefore(k, end)};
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

// --- Tracked ranges ---

TrackedRangeId Document::trackRange(StoryKind kind, TextRange range) {
  if (range.start < 0 || range.start > range.end || range.end > length(kind))
    throw ModelError(ModelErrorCode::BadPosition, "range outside the story");
  TrackedRangeId id{nextId_++};
  AnchorTree &points = story(kind).points;
  tracked_[id.value] = {kind, points.insertAt(range.start, nullptr),
                        points.insertAt(range.end, nullptr)};
  return id;
}

TextRange Document::trackedRange(TrackedRangeId id) const {
  auto it = tracked_.find(id.value);
  if (it == tracked_.end())
    throw ModelError(ModelErrorCode::NotFound, "no such tracked range");
  const AnchorTree &points = story(it->second.story).points;
  return {points.positionOf(it->second.start), points.positionOf(it->second.end)};
}

void Document::setTrackedRange(TrackedRangeId id, TextRange range) {
  auto it = tracked_.find(id.value);
  if (it == tracked_.end())
    throw ModelError(ModelErrorCode::NotFound, "no such tracked range");
  if (range.start < 0 || range.start > range.end || range.end > length(it->second.story))
    throw ModelError(ModelErrorCode::BadPosition, "range outside the story");
  AnchorTree &points = story(it->second.story).points;
  points.erase(it->second.start);
  points.erase(it->second.end);
  it->second.start = points.insertAt(range.start, nullptr);
  it->second.end = points.insertAt(range.end, nullptr);
}

void Document::untrackRange(TrackedRangeId id) {
  auto it = tracked_.find(id.value);
  if (it == tracked_.end())
    return;
  AnchorTree &points = story(it->second.story).points;
  points.erase(it->second.start);
  points.erase(it->second.end);
  tracked_.erase(it);
}

} // namespace host::word
