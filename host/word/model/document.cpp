/*
 * Holds a document's main story and its edits, and keeps everything that refers to text positions
 * in step with them. Text insertions check the position and the characters, work out or take
 * styled runs, and go through rawInsert, which changes the rope, shifts the story's anchors and
 * tracked ranges, and touches the new text. Formats are interned, and runs carry their ids; a
 * paragraph's format is read from its end mark. Objects such as table marks sit in ranked lists
 * whose order matches that of their characters in the text.
 */
#include "host/word/model/document.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

namespace host::word {

// Atomic, so documents made on different threads get different serials; the first is 1.
static std::uint64_t nextSerial() {
  static std::atomic<std::uint64_t> serial{0};
  return ++serial;
}

Document::Document() : serial_(nextSerial()) {
  ParagraphFormat commentText;
  commentText.style = u"Comment Text";
  commentParagraphFormat_ = paraFormats_.intern(commentText);
  // The story starts with one paragraph mark, and insertions are accepted only before the last
  // character, so there is a mark for new text to take its paragraph format from.
  main_.text.insert(0, u"\r", RunStyle{});
  // Registered by address like any tracked range, so edits move it too.
  main_.tracked.push_back(&watch_.range);
}

Document::~Document() = default;

void Document::Story::inserted(Position position, Position length, bool movePointsAtPosition) {
  points.textInserted(position, length, movePointsAtPosition);
  // As an anchor: one at the position stays before the new text unless asked otherwise.
  auto moved = [&](Position &at) {
    // Start and end follow the same rule. Inserting 3 characters at 5 turns {5, 8} into {5, 11},
    // while inserting them at 8 leaves it alone; with movePointsAtPosition the insertion at 5
    // gives {8, 11}.
    if (at > position || (movePointsAtPosition && at == position))
      at += length;
  };
  for (TextRange *range : tracked) {
    moved(range->start);
    moved(range->end);
  }
  marks.textInserted(position, length, movePointsAtPosition);
  revisions.textInserted(position, length, movePointsAtPosition);
  wrappers.textInserted(position, length, movePointsAtPosition);
}

void Document::Story::deleted(Position start, Position end) {
  points.textDeleted(start, end);
  auto moved = [&](Position &at) {
    if (at > start)
      at = std::max(start, at - (end - start));
  };
  for (TextRange *range : tracked) {
    moved(range->start);
    moved(range->end);
  }
  marks.textDeleted(start, end);
  revisions.textDeleted(start, end);
  wrappers.textDeleted(start, end);
}

Position Document::length(StoryKind kind) const { return story(kind).text.length(); }

char16_t Document::charAt(Position position, StoryKind kind) const {
  if (position < 0 || position >= length(kind))
    throw ModelError(ModelErrorCode::BadPosition, "position outside the story");
  return story(kind).text.at(position);
}

std::u16string Document::rawText(TextRange range, StoryKind kind) const {
  // An end past the story is cut to its length, but a start past it, or a reversed range, is an
  // error. A start equal to the length gives empty text.
  Position end = std::min(range.end, length(kind));
  if (range.start < 0 || range.start > end)
    throw ModelError(ModelErrorCode::BadPosition, "range outside the story");
  return story(kind).text.text(range.start, end);
}

CharFormat Document::charFormatAt(Position position, StoryKind kind) const {
  // Called only for its bounds check, before the rope is asked for a style.
  charAt(position, kind);
  return charFormats_[story(kind).text.styleAt(position).charFormat];
}

ParagraphFormat Document::paragraphFormatAt(Position position) const {
  charAt(position);
  Position mark = main_.text.nextOf(CharClass::ParagraphEnd, position);
  return paraFormats_[main_.text.styleAt(mark).paraFormat];
}

std::vector<StyledRun> Document::runs(TextRange range, StoryKind kind) const {
  Position end = std::min(range.end, length(kind));
  if (range.start < 0 || range.start > end)
    throw ModelError(ModelErrorCode::BadPosition, "range outside the story");
  return story(kind).text.runs(range.start, end);
}

void Document::checkPosition(Position position, bool insertion) const {
  // An insertion must leave the story's last character last, so it may go no further than in front
  // of it; otherwise the position after the last character is allowed as well.
  Position last = length() - (insertion ? 1 : 0);
  if (position < 0 || position > last)
    throw ModelError(ModelErrorCode::BadPosition, "position outside the main story");
  if (insertion && main_.text.at(position) == wch::CellMark) {
    // The number of table marks before the position is this mark's rank in tableMarks_, which
    // leads from the character to its TableMark.
    auto *mark = static_cast<TableMark *>(AnchorTree::payload(
        tableMarks_.at(main_.text.countBefore(CharClass::TableMark, position))));
    if (mark->cell < 0)
      throw ModelError(ModelErrorCode::BadPosition, "nothing can be inserted at a row's end mark");
  }
}

RunStyle Document::insertionStyle(Position position, const std::optional<CharFormat> &format) {
  bool paragraphStart =
      position == 0 || inClass(main_.text.at(position - 1), CharClass::ParagraphEnd);
  // New text continues the character before it, but at a paragraph's start that character belongs
  // to the previous paragraph, so the one at the position is used.
  RunStyle style = main_.text.styleAt(paragraphStart ? position : position - 1);
  if (format)
    style.charFormat = charFormats_.intern(*format);
  Position mark = main_.text.nextOf(CharClass::ParagraphEnd, position);
  style.paraFormat = main_.text.styleAt(mark).paraFormat;
  // A section ends at the paragraph's own mark, never at one typed before it.
  if (const ParagraphFormat &paragraph = paraFormats_[style.paraFormat];
      !paragraph.sectionXml.empty()) {
    ParagraphFormat withoutBreak = paragraph;
    withoutBreak.sectionXml.clear();
    style.paraFormat = paraFormats_.intern(withoutBreak);
  }
  return style;
}

std::vector<StyledRun> Document::insertionRuns(Position position, std::u16string_view text,
                                               const std::optional<CharFormat> &format) {
  // Only paragraph ends carry a paragraph format; other characters get 0. With a paragraph format
  // other than 0, two letters, a paragraph end and a letter make runs of 2, 1 and 1.
  const RunStyle paragraphEnd = insertionStyle(position, format);
  const RunStyle other{paragraphEnd.charFormat, 0};
  std::vector<StyledRun> runs;
  for (char16_t c : text) {
    const RunStyle style = inClass(c, CharClass::ParagraphEnd) ? paragraphEnd : other;
    if (!runs.empty() && runs.back().style == style)
      ++runs.back().length;
    else
      runs.push_back({1, style});
  }
  return runs;
}

void Document::rawInsert(Position position, std::u16string_view text,
                         const std::vector<StyledRun> &runs, bool movePointsAtPosition) {
  // An empty scope stands with its comment's mark: what goes in before the mark goes before the
  // scope too, or a reader that anchors a comment at its scope would move the comment.
  Comment *carried = movePointsAtPosition ? nullptr : commentAt(position);
  // Looked up before the text goes in, while `position` still finds the comment. A scope that is
  // not empty at this position needs no carrying, as the story's own shifting handles it.
  if (carried && commentScope(*carried) != TextRange{position, position})
    carried = nullptr;
  const Position length = static_cast<Position>(text.size());
  main_.text.insert(position, text, runs);
  main_.inserted(position, length, movePointsAtPosition);
  if (carried) {
    // The shift leaves anchors at `position` where they were, while the text from there on moved
    // by `length`. The empty scope is therefore taken out and placed again behind the new text,
    // beside its mark.
    dropCommentScope(*carried);
    placeCommentScope(*carried, {position + length, position + length});
  }
  touch({position, position + length});
}

AnchorTree::Handle Document::registerChar(AnchorTree &list, CharClass k, Position position,
                                          void *payload) {
  // Counts only the characters of the class before the position, so the rank is the same whether
  // this object's own character is already in the text or not.
  return list.insertAtRank(main_.text.countBefore(k, position), payload);
}

Position Document::markPosition(const AnchorTree &list, CharClass k, AnchorTree::Handle h) const {
  // The reverse of registerChar: the entry's rank says which character of the class is its own.
  return main_.text.positionOf(k, list.rankOf(h));
}

void Document::replaceObjectChar(Position position, char16_t character) {
  RunStyle style = main_.text.styleAt(position);
  // Works on the rope alone. Going through inserted and deleted would disturb anchors and ranges
  // around the character, though no position changes.
  main_.text.erase(position, position + 1);
  main_.text.insert(position, std::u16string_view(&character, 1), style);
  touch({position, position + 1});
}

void Document::refuseObjectChars(std::u16string_view text) {
  for (char16_t c : text)
    if (isObjectChar(c))
      throw ModelError(ModelErrorCode::BadCharacter, "object characters cannot be typed");
}

void Document::insertText(Position position, std::u16string_view text,
                          const std::optional<CharFormat> &format) {
  // Both checks come before rawInsert, so a refused call leaves the text as it was. insertionRuns
  // also needs the position checked, since it reads the characters around it.
  checkPosition(position, true);
  refuseObjectChars(text);
  rawInsert(position, text, insertionRuns(position, text, format));
}

void Document::insertStyledText(Position position, std::u16string_view text,
                                const std::vector<StyledRun> &runs) {
  checkPosition(position, true);
  Position total = 0;
  // Runs of 3 and 2 go with a text of 5 characters and no other. Their style ids are used as they
  // are, so they must come from this document's format tables.
  for (const StyledRun &r : runs)
    total += r.length;
  if (total != static_cast<Position>(text.size()))
    throw ModelError(ModelErrorCode::BadRange, "runs do not cover the text");
  refuseObjectChars(text);
  rawInsert(position, text, runs);
}

void Document::setCharFormat(TextRange range, const CharFormatChange &change, StoryKind kind) {
  // The text is dropped; the call is there to throw on a bad range before any style changes.
  rawText(range, kind);
  // Maps old format ids to new ones, so each distinct format in the range is changed and interned
  // once, however many runs use it.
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
  // touch takes positions in the main story, so a change in another story is reported at the
  // comment marks that belong to it.
  touch(kind == StoryKind::Main ? range : commentMarksOf(range));
}

void Document::setParagraphFormat(TextRange range, const ParagraphFormatChange &change) {
  checkPosition(range.start, false);
  // The end is exclusive, so the paragraph of the last character inside the range decides. With
  // marks at 7, 9 and 14, {5, 10} changes 7 and 9 but not 14; an empty range at 5 still changes 7.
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
  touch({range.start, last + 1});
}

// The result includes the ending character: with ends at 4 and 9, position 6 gives {5, 10}. A last
// stretch without an ending character runs to the end of the text.
static TextRange boundsBetween(const TextRope &text, CharClass k, Position position) {
  position = std::min(position, text.length() - 1);
  Position before = text.previousOf(k, position);
  Position end = text.nextOf(k, position);
  return {before + 1, end < 0 ? text.length() : end + 1};
}

TextRange Document::paragraphBounds(Position position) const {
  // A position past the end counts as the last character; a negative one still throws.
  checkPosition(std::min(position, length() - 1), false);
  return boundsBetween(main_.text, CharClass::ParagraphEnd, position);
}

TextRange Document::lineBounds(Position position) const {
  checkPosition(std::min(position, length() - 1), false);
  return boundsBetween(main_.text, CharClass::LineEnd, position);
}

std::size_t Document::paragraphCount() const { return main_.text.count(CharClass::ParagraphEnd); }

std::size_t Document::paragraphIndexAt(Position position) const {
  checkPosition(std::min(position, length() - 1), false);
  // Paragraphs are numbered from 1. A mark belongs to the paragraph it ends, since only marks
  // before the position are counted.
  return main_.text.countBefore(CharClass::ParagraphEnd, position) + 1;
}

TextRange Document::paragraphByIndex(std::size_t index) const {
  if (index < 1 || index > paragraphCount())
    throw ModelError(ModelErrorCode::NotFound, "no such paragraph");
  // The index counts from 1 and the marks from 0, so a paragraph ends at mark index - 1 and starts
  // after mark index - 2. With marks at 4 and 9, index 2 gives {5, 10}.
  Position end = main_.text.positionOf(CharClass::ParagraphEnd, index - 1) + 1;
  Position start = index == 1 ? 0 : main_.text.positionOf(CharClass::ParagraphEnd, index - 2) + 1;
  return {start, end};
}

// --- Tracked ranges ---

TrackedRangeId Document::trackRange(StoryKind kind, TextRange range) {
  if (range.start < 0 || range.start > range.end || range.end > length(kind))
    throw ModelError(ModelErrorCode::BadPosition, "range outside the story");
  TrackedRangeId id{nextId_++};
  Tracked &added = tracked_[id.value] = {kind, range};
  // The story's edits write through this address, so the entry in tracked_ must stay where it is
  // until untrackRange removes the pointer.
  story(kind).tracked.push_back(&added.range);
  return id;
}

TextRange Document::trackedRange(TrackedRangeId id) const {
  auto it = tracked_.find(id.value);
  if (it == tracked_.end())
    throw ModelError(ModelErrorCode::NotFound, "no such tracked range");
  // Returns the range as edits have moved it since, not as it was first given.
  return it->second.range;
}

void Document::setTrackedRange(TrackedRangeId id, TextRange range) {
  auto it = tracked_.find(id.value);
  if (it == tracked_.end())
    throw ModelError(ModelErrorCode::NotFound, "no such tracked range");
  if (range.start < 0 || range.start > range.end || range.end > length(it->second.story))
    throw ModelError(ModelErrorCode::BadPosition, "range outside the story");
  // Written in place, so the pointer the story holds stays valid and the new range goes on
  // following edits.
  it->second.range = range;
}

void Document::untrackRange(TrackedRangeId id) {
  auto it = tracked_.find(id.value);
  // An unknown id is ignored here, unlike in the two methods above, so untracking twice does no
  // harm.
  if (it == tracked_.end())
    return;
  std::vector<TextRange *> &ranges = story(it->second.story).tracked;
  // The pointer leaves the story before the entry is destroyed; otherwise the next edit would
  // write to freed memory.
  std::erase(ranges, &it->second.range);
  tracked_.erase(it);
}

} // namespace host::word
