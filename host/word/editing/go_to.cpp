/*
 * Resolves go-to requests to positions in the main story, and finds and selects neighbouring
 * fields. Two small walkers, one over fields and one over comments, offer the same at/after/before
 * calls, so a single template can step through either kind from the start of the given range. That
 * template gives up with an empty result as soon as an item is missing. goToTarget and
 * editGotoTarget take a const document and leave moving the selection to their caller, while
 * nextField and previousField select what they find.
 */
#include "host/word/editing/go_to.h"

#include "host/word/editing/editing_error.h"
#include "host/word/editing/text_units.h"
#include "host/word/editing/word_codes.h"

namespace host::word {

namespace {

// Folds a to z only, so "\cell" equals "\CELL" but accented letters must match exactly.
bool equalIgnoringCase(std::u16string_view a, std::u16string_view b) {
  auto fold = [](char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
  };
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i]))
      return false;
  return true;
}

// Fields and comments walked by position, in the model's logarithmic steps.
struct FieldWalk {
  const Document &document;
  std::u16string_view name;
  bool matches(const Field &field) const {
    return name.empty() || equalIgnoringCase(fieldTypeKeyword(document.fieldType(field)), name);
  }
  Position at(const Field &field) const { return document.fieldBounds(field).begin; }
  Field *after(Position p) const {
    // The search starts at p + 1, so a field beginning at p itself is not found again. After a
    // rejected field it resumes just past that field's begin, not its end, so a field beginning
    // inside it is still considered.
    for (Field *f = document.fieldBeginningAtOrAfter(p + 1); f;
         f = document.fieldBeginningAtOrAfter(at(*f) + 1))
      if (matches(*f))
        return f;
    return nullptr;
  }
  Field *before(Position p) const {
    Field *f = document.fieldBeginningAtOrAfter(p);
    // Field indexes start at 1. With three fields and none at or after p, index is 4 and the first
    // candidate is field 3.
    std::size_t index = f ? document.fieldIndex(*f) : document.fieldCount() + 1;
    for (; index > 1; --index)
      if (Field &candidate = document.fieldByIndex(index - 1); matches(candidate))
        return &candidate;
    return nullptr;
  }
};

struct CommentWalk {
  const Document &document;
  Position at(const Comment &comment) const { return document.commentMark(comment); }
  Comment *after(Position p) const { return document.commentAtOrAfter(p + 1); }
  Comment *before(Position p) const { return document.commentBefore(p); }
};

template <class Walk>
std::optional<TextRange> walkTo(const Walk &walk, Position from, int which, int count,
                                Position storyEnd) {
  if (count < 1)
    count = 1;
  Position p = from;
  switch (which) {
  case go_to::Next:
  case go_to::Previous:
    for (int i = 0; i < count; ++i) {
      auto *item = which == go_to::Next ? walk.after(p) : walk.before(p);
      if (!item)
        return std::nullopt;
      // The next step starts from the item just found, so a count of 3 reaches the third item;
      // running out earlier yields nothing, not the last item reached.
      p = walk.at(*item);
    }
    break;
  case go_to::First: { // also "absolute": the count-th item
    // after() searches from p + 1, so -1 lets an item at position 0 count as the first.
    p = -1;
    for (int i = 0; i < count; ++i) {
      auto *item = walk.after(p);
      if (!item)
        return std::nullopt;
      p = walk.at(*item);
    }
    break;
  }
  case go_to::Last: {
    // The count plays no part here.
    auto *item = walk.before(storyEnd);
    if (!item)
      return std::nullopt;
    p = walk.at(*item);
    break;
  }
  default:
    throw EditingError(EditingErrorCode::BadArgument, "unknown go-to direction");
  }
  return TextRange{p, p};
}

} // namespace

std::optional<TextRange> goToTarget(const Document &document, TextRange from, int what, int which,
                                    int count, std::u16string_view name) {
  if (what == go_to::Field)
    return walkTo(FieldWalk{document, name}, from.start, which, count, document.length());
  if (what == go_to::Comment)
    return walkTo(CommentWalk{document}, from.start, which, count, document.length());
  throw EditingError(EditingErrorCode::BadArgument, "unknown go-to item kind");
}

std::optional<TextRange> editGotoTarget(const Document &document, TextRange from,
                                        std::u16string_view target) {
  if (equalIgnoringCase(target, u"\\StartOfDoc"))
    return TextRange{0, 0};
  if (equalIgnoringCase(target, u"\\EndOfDoc")) {
    Position last = lastInsertionPoint(document, StoryKind::Main);
    return TextRange{last, last};
  }
  if (equalIgnoringCase(target, u"\\Cell")) {
    std::optional<CellLocation> at = document.cellAt(from.start);
    // A negative cell means the position is on a row's end mark, which belongs to no cell.
    if (!at || at->cell < 0)
      return std::nullopt;
    TextRange cell = document.cellRange(*at->table, at->row, at->cell);
    return TextRange{cell.start, cell.end - 1};
  }
  // Compared exactly, so "T+" falls through to the bookmark lookup.
  if (target == u"t+" || target == u"t-") {
    std::optional<TextRange> found;
    for (Table *table : document.tables()) {
      TextRange whole = document.tableRange(*table);
      if (target == u"t+" && whole.start > from.start)
        return TextRange{whole.start, whole.start};
      // Later matches overwrite earlier ones, leaving the last table that ends by the start. With
      // tables at 10 to 20 and 30 to 40, "t-" from 35 gives 10, because the table around the
      // position has not ended.
      if (target == u"t-" && whole.end <= from.start)
        found = TextRange{whole.start, whole.start};
    }
    return found;
  }
  if (Bookmark *bookmark = document.bookmark(target))
    return document.bookmarkRange(*bookmark);
  return std::nullopt;
}

Field *nextField(Selection &selection) {
  const Document &document = selection.document();
  if (selection.story() != StoryKind::Main)
    return nullptr;
  // Searching from the selection's end makes repeated calls advance, since the field found becomes
  // the selection.
  Field *field = document.fieldBeginningAtOrAfter(selection.end());
  if (field)
    selection.select(document.fieldRange(*field));
  return field;
}

Field *previousField(Selection &selection) {
  const Document &document = selection.document();
  if (selection.story() != StoryKind::Main)
    return nullptr;
  Field *field = document.fieldEndingBefore(selection.start());
  if (field)
    selection.select(document.fieldRange(*field));
  return field;
}

} // namespace host::word
