// Copying a range into a fragment and inserting a fragment: the clipboard's road, and the one
// generation takes for every region it repeats, so both stay proportional to the fragment.
#include "host/word/model/document.h"

#include "host/word/model/fragment_formats.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace host::word {

// Carries ranges of the main story into fragments and fragments into a document. copyRange widens
// a range to whole fields and rows and stores its text and records with offsets from the start.
// Its callers differ in the style function, which gives ids local to the fragment or leaves the
// document's own, noted in formatSource; StoryCopy has it leave text, comments and tables where
// they lie and reads them on request. Insertion ends in placeFragment, which puts in the text
// first and then registers its characters in text order, because the anchor lists go by rank.
template <class LocalStyle>
Fragment::CommentCopy Document::copyComment(std::size_t rank, TextRange range,
                                            const LocalStyle &localStyle) const {
  const Comment &c = *static_cast<Comment *>(AnchorTree::payload(commentMarks_.at(rank)));
  Fragment::CommentCopy copy;
  const Fragment::CommentAnchor anchor = commentAnchor(c, range);
  copy.mark = anchor.mark;
  copy.scope = anchor.scope;
  copy.initials = c.initials;
  copy.author = c.author;
  copy.date = c.date;
  copy.keptText = c.keptText;
  copy.extensions = c.extensions;
  const TextRange textRange = commentTextRange(c);
  copy.text = comments_.text.text(textRange.start, textRange.end);
  copy.textRuns = comments_.text.runs(textRange.start, textRange.end);
  for (StyledRun &run : copy.textRuns)
    run.style = localStyle(run.style);
  // The style of the paragraph mark that closes the entry, which the runs above do not cover;
  // placeFragment gives it to the new entry's mark.
  copy.endStyle = localStyle(comments_.text.styleAt(textRange.end));
  return copy;
}

// The scope is cut to the range: for range 10 to 30, a mark at 20 becomes 10 and a scope of 5 to
// 18 becomes 0 to 8. The mark is not clipped, so it must lie in the range, as it does for the
// ranks copyRange takes.
Fragment::CommentAnchor Document::commentAnchor(const Comment &comment, TextRange range) const {
  auto clip = [&](Position p) { return std::clamp(p, range.start, range.end) - range.start; };
  const TextRange scope = commentScope(comment);
  return {commentMark(comment) - range.start, {clip(scope.start), clip(scope.end)}};
}

// Called for its side effect: localStyle meets the styles in the order copyComment would pass
// them, runs first and the end after, and the results are dropped. Keep the two in step, so that a
// StoryCopy's formats are met in the same order as a full copy's.
template <class LocalStyle>
void Document::localizeCommentFormats(std::size_t rank, const LocalStyle &localStyle) const {
  const Comment &c = *static_cast<Comment *>(AnchorTree::payload(commentMarks_.at(rank)));
  const TextRange textRange = commentTextRange(c);
  for (const StyledRun &run : comments_.text.runs(textRange.start, textRange.end))
    localStyle(run.style);
  localStyle(comments_.text.styleAt(textRange.end));
}

namespace {

// A copy's comments are new comments wherever it goes: the file's entries were for the originals.
void dropCommentExtensions(Fragment &f) {
  for (Fragment::CommentCopy &comment : f.comments)
    comment.extensions = {};
}

} // namespace

// Keeps the comments' extensions, which copy drops. Styles become ids into the fragment's own
// format lists, and formatSource is not set, as insertFragment requires.
Fragment Document::copyToPutBack(TextRange range) const {
  Fragment f;
  FragmentFormats formats(*this, f);
  copyRange(range, f, [&](RunStyle s) { return formats.local(s); });
  return f;
}

Fragment Document::copy(TextRange range) const {
  Fragment f = copyToPutBack(range);
  dropCommentExtensions(f);
  return f;
}

// Fills the fragment with formats, fields, bookmarks, revisions, wrappers, pictures and objects,
// but not with text, comments or tables, which the methods below read. The table pointers and
// positions belong to the live document, so it must outlive the copy and stay unedited meanwhile.
Document::StoryCopy::StoryCopy(const Document &document, Position end, Fragment &into)
    : document_(document), formats_(std::make_unique<FragmentFormats>(document, into)) {
  copied_ = document.copyRange(
      {0, end}, into, [&](RunStyle s) { return formats_->local(s); }, &anchors);
  std::vector<std::pair<std::pair<Position, int>, const Table *>> found;
  for (const auto &[id, table] : document.tables_) {
    const Position start = document.main_.points.positionOf(table->start_);
    if (start < copied_.start || start >= copied_.end)
      continue;
    // A table nested at the very start of another has the same start position. The depth then puts
    // the outer one first, the order copyRange gives its tables too.
    int depth = 0;
    for (const TableRow *parent = table->parentRow; parent; parent = parent->table_->parentRow)
      ++depth;
    found.push_back({{start, depth}, table.get()});
  }
  std::sort(found.begin(), found.end());
  for (const auto &[order, table] : found) {
    tableIndex_.emplace(table, tables_.size());
    tables_.push_back(table);
  }
  const TextRope &text = document.main_.text;
  // Ranks in tableMarks_ count through the whole document; this one turns the indexes given to
  // mark() into ranks.
  firstMark_ = text.countBefore(CharClass::TableMark, copied_.start);
  markCount_ = text.countBefore(CharClass::TableMark, copied_.end) - firstMark_;
}

Position Document::StoryCopy::tableStart(std::size_t table) const {
  return document_.main_.points.positionOf(tables_[table]->start_) - copied_.start;
}

// rowEnd is the position of the row's last character, so one more makes the end exclusive. The
// table must have a row.
Position Document::StoryCopy::tableEnd(std::size_t table) const {
  return document_.rowEnd(*tables_[table]->rows_.back()) + 1 - copied_.start;
}

// Indexes read in rising order step from one anchor to the next; any other index, and the first,
// is looked up by rank. The cell is negative for the mark that ends a row.
Fragment::MarkCopy Document::StoryCopy::mark(std::size_t index) {
  lastMark_ = lastMark_ && index == lastMarkIndex_ + 1
                  ? document_.tableMarks_.next(lastMark_)
                  : document_.tableMarks_.at(firstMark_ + index);
  lastMarkIndex_ = index;
  const auto &mark = *static_cast<const TableMark *>(AnchorTree::payload(lastMark_));
  return {tableIndex_.at(mark.row->table_), mark.row->index_, mark.cell};
}

// Defined where FragmentFormats is a complete type, which deleting it through the unique_ptr
// member needs.
Document::StoryCopy::~StoryCopy() = default;

// Start and end are offsets in the copy, not story positions. The styles go through the same
// formats as in the constructor, whose walk has already met those of the copied text.
void Document::StoryCopy::read(Position start, Position end, std::u16string &text,
                               std::vector<StyledRun> &runs) const {
  const TextRope &rope = document_.main_.text;
  text = rope.text(copied_.start + start, copied_.start + end);
  runs = rope.runs(copied_.start + start, copied_.start + end);
  for (StyledRun &run : runs)
    run.style = formats_->local(run.style);
}

Fragment::CommentCopy Document::StoryCopy::comment(std::size_t index) const {
  // The copy starts at the story's start: its comments are the story's first, in order.
  return document_.copyComment(index, copied_, [&](RunStyle s) { return formats_->local(s); });
}

// Style ids stay those of this document and no format lists are filled. The serial lets
// insertFragmentFrom check where the ids belong and makes insertFragment refuse them.
Fragment Document::copyWithOwnFormats(TextRange range) const {
  Fragment f;
  f.formatSource = serial_;
  copyRange(range, f, [](RunStyle s) { return s; });
  dropCommentExtensions(f);
  return f;
}

// Returns the range as widened, from whose start the fragment's offsets count. With commentAnchors
// given, text, runs, comments and tables are not stored, only the comments' anchors; the other
// records are filled either way.
template <class LocalStyle>
TextRange Document::copyRange(TextRange range, Fragment &f, const LocalStyle &localStyle,
                              std::vector<Fragment::CommentAnchor> *commentAnchors) const {
  if (range.start < 0 || range.start > range.end || range.end > length())
    throw ModelError(ModelErrorCode::BadPosition, "range outside the main story");
  Position a = range.start;
  Position b = range.end;
  // Whole fields and whole rows come along. The whole story but its final mark holds every row
  // whole already: no row ends at or after the final mark.
  const bool rowsWhole = a == 0 && b >= length() - 1;
  TextRope::ClassCounts before = main_.text.countsBefore(a);
  TextRope::ClassCounts upTo = main_.text.countsBefore(b);
  // Taking in one field or row can bring in characters of another, so rounds go on until one
  // changes nothing. The counts are taken again after each round that widened, so they end up
  // those of the final range, which the steps below rely on.
  for (bool widened = true; widened;) {
    widened = false;
    auto widen = [&](TextRange whole) {
      if (whole.start < a || whole.end > b) {
        a = std::min(a, whole.start);
        b = std::max(b, whole.end);
        widened = true;
      }
    };
    // Any of a field's characters brings in the whole field. A range within a result that holds
    // none of them is not widened for it.
    const std::pair<const AnchorTree *, CharClass> lists[] = {
        {&fieldBegins_, CharClass::FieldBegin},
        {&fieldSeparators_, CharClass::FieldSeparator},
        {&fieldEnds_, CharClass::FieldEnd}};
    for (auto [list, k] : lists)
      for (std::size_t r = before[static_cast<int>(k)], last = upTo[static_cast<int>(k)]; r < last;
           ++r)
        widen(fieldRange(*static_cast<Field *>(AnchorTree::payload(list->at(r)))));
    // A row comes along when the range holds one of its marks; text from inside a single cell is
    // copied without a table. For the whole story the loop's end equals its start and it is
    // skipped.
    for (std::size_t r = before[static_cast<int>(CharClass::TableMark)],
                     last = rowsWhole ? r : upTo[static_cast<int>(CharClass::TableMark)];
         r < last; ++r) {
      TableRow &row = *static_cast<TableMark *>(AnchorTree::payload(tableMarks_.at(r)))->row;
      widen({rowStart(row), rowEnd(row) + 1});
    }
    if (widened) {
      before = main_.text.countsBefore(a);
      upTo = main_.text.countsBefore(b);
    }
  }

  // Each list holds one class of characters in text order, so the counts before the two ends are
  // the ranks of those in the range, the last exclusive.
  auto ranks = [&](CharClass k) {
    return std::pair{before[static_cast<int>(k)], upTo[static_cast<int>(k)]};
  };
  auto [firstComment, lastComment] = ranks(CharClass::CommentMark);
  if (commentAnchors) {
    // The text stays where it lies: a light walk through its runs, a stretch at a time, gives
    // their formats the ids a copy would give them, and the comments' formats follow.
    constexpr Position kStretch = 1 << 16;
    // Stretches of 65536 characters keep each list of runs short. A run cut at a stretch's end is
    // met twice, which only asks for the same style again.
    for (Position p = a; p < b; p += kStretch)
      for (const StyledRun &run : main_.text.runs(p, std::min(b, p + kStretch)))
        localStyle(run.style);
    commentAnchors->reserve(lastComment - firstComment);
    for (std::size_t r = firstComment; r < lastComment; ++r) {
      commentAnchors->push_back(commentAnchor(
          *static_cast<Comment *>(AnchorTree::payload(commentMarks_.at(r))), {a, b}));
      localizeCommentFormats(r, localStyle);
    }
  } else {
    f.text = main_.text.text(a, b);
    f.runs = main_.text.runs(a, b);
    for (StyledRun &run : f.runs)
      run.style = localStyle(run.style);
    f.comments.reserve(lastComment - firstComment);
    for (std::size_t r = firstComment; r < lastComment; ++r)
      f.comments.push_back(copyComment(r, {a, b}, localStyle));
  }

  for (auto [r, last] = ranks(CharClass::FieldBegin); r < last; ++r) {
    FieldBounds bounds =
        fieldBounds(*static_cast<Field *>(AnchorTree::payload(fieldBegins_.at(r))));
    // The -1 for a missing separator must not be shifted: with a at 100, a field from 104 to 110
    // without one becomes 4, -1, 10.
    f.fields.push_back(
        {bounds.begin - a, bounds.separator < 0 ? -1 : bounds.separator - a, bounds.end - a});
  }

  // Both ends of a bookmark are in the list, and acting on the start anchor alone copies it once.
  // The walk includes position b, where an empty bookmark may stand. Bookmarks reaching outside
  // the range are left out, not cut, and so are the revisions and wrappers below.
  for (auto h = main_.marks.at(main_.marks.countBefore(a)); h && main_.marks.positionOf(h) <= b;
       h = main_.marks.next(h)) {
    auto *bookmark = static_cast<Bookmark *>(AnchorTree::payload(h));
    TextRange r = bookmarkRange(*bookmark);
    if (h == bookmark->start_ && r.start >= a && r.end <= b)
      f.bookmarks.push_back({bookmark->name, {r.start - a, r.end - a}});
  }

  for (auto h = main_.revisions.at(main_.revisions.countBefore(a));
       h && main_.revisions.positionOf(h) <= b; h = main_.revisions.next(h)) {
    auto *revision = static_cast<Revision *>(AnchorTree::payload(h));
    TextRange r = revisionRange(*revision);
    if (h == revision->start_ && r.start >= a && r.end <= b)
      f.revisions.push_back(
          {revision->kind, revision->author, revision->date, {r.start - a, r.end - a}});
  }

  for (auto h = main_.wrappers.at(main_.wrappers.countBefore(a));
       h && main_.wrappers.positionOf(h) <= b; h = main_.wrappers.next(h)) {
    auto *wrapper = static_cast<Wrapper *>(AnchorTree::payload(h));
    TextRange r = wrapperRange(*wrapper);
    if (h == wrapper->start_ && r.start >= a && r.end <= b)
      f.wrappers.push_back(
          {wrapper->level, wrapper->xml, {r.start - a, r.end - a}, wrapper->placeholder});
  }
  // Outer wrappers before those inside them: by start, and at the same start the longer first, so
  // 0 to 10 precedes 0 to 4. placeFragment adds them in this order.
  std::stable_sort(f.wrappers.begin(), f.wrappers.end(), [](const auto &x, const auto &y) {
    return x.range.start != y.range.start ? x.range.start < y.range.start
                                          : x.range.end > y.range.end;
  });

  // Pictures and objects are stored without positions: the nth belongs to the nth character of its
  // class in the text, which is how placeFragment pairs them.
  for (auto [r, last] = ranks(CharClass::Picture); r < last; ++r)
    f.pictures.push_back(static_cast<Picture *>(AnchorTree::payload(pictureChars_.at(r)))->data);
  for (auto [r, last] = ranks(CharClass::InlineObject); r < last; ++r) {
    auto *object = static_cast<InlineObject *>(AnchorTree::payload(objectChars_.at(r)));
    f.objects.push_back({object->character, object->payload});
  }

  // Tables: every mark's row is whole here; number tables and rows as first met. The story's
  // copy reads them where they lie.
  if (commentAnchors)
    return {a, b};
  // A cell's mark stands at its end, so a nested table's marks can be met before the first mark of
  // the table around it. The numbers given here are therefore provisional and replaced after the
  // sort below.
  std::unordered_map<const Table *, std::size_t> tableIndex;
  std::unordered_map<const TableRow *, std::size_t> rowIndex;
  std::vector<const Table *> sources;
  for (auto [r, last] = ranks(CharClass::TableMark); r < last; ++r) {
    const TableMark &mark = *static_cast<TableMark *>(AnchorTree::payload(tableMarks_.at(r)));
    const TableRow &row = *mark.row;
    auto [t, newTable] = tableIndex.try_emplace(row.table_, f.tables.size());
    if (newTable) {
      Fragment::TableCopy table;
      // The first mark met lies in the first row copied of its table, so that row's start is the
      // table's start.
      table.start = rowStart(row) - a;
      table.properties = row.table_->properties;
      f.tables.push_back(std::move(table));
      sources.push_back(row.table_);
    }
    // Rows are numbered within the copy, not as in the source table: copying only the rows with
    // index 3 and 4 gives 0 and 1.
    auto [rw, newRow] = rowIndex.try_emplace(&row, f.tables[t->second].rows.size());
    if (newRow) {
      Fragment::RowCopy copy;
      copy.heading = row.heading;
      copy.keptXml = row.keptXml;
      copy.elementXml = row.elementXml;
      for (const auto &cell : row.cells_)
        copy.cells.push_back(cell->properties());
      f.tables[t->second].rows.push_back(std::move(copy));
    }
    f.marks.push_back({t->second, rw->second, mark.cell});
  }
  std::vector<int> depth(f.tables.size(), 0);
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const TableRow *parentRow = sources[i]->parentRow;
    // Looked up once all marks are read, since the parent's row may be met after the nested one.
    // When that row is not in the copy, the table counts as an outer one.
    auto parent = parentRow ? rowIndex.find(parentRow) : rowIndex.end();
    if (parent != rowIndex.end()) {
      f.tables[i].parentTable = static_cast<int>(tableIndex.at(parentRow->table_));
      f.tables[i].parentRow = parent->second;
      f.tables[i].parentCell = sources[i]->parentCell;
    }
  }
  for (std::size_t i = 0; i < f.tables.size(); ++i)
    for (int p = f.tables[i].parentTable; p >= 0; p = f.tables[p].parentTable)
      ++depth[i];
  // Outer tables first, so that a nested table's parent exists when it is made.
  std::vector<std::size_t> order(f.tables.size());
  std::iota(order.begin(), order.end(), 0);
  // The start alone cannot decide when a nested table begins where its outer does; the smaller
  // depth then goes first.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    return std::pair(f.tables[x].start, depth[x]) < std::pair(f.tables[y].start, depth[y]);
  });
  // The inverse of order, from old number to new. With a nested table met first as 0 and its outer
  // as 1, order is 1, 0: the outer becomes 0, the nested one 1, and its parentTable changes from 1
  // to 0.
  std::vector<std::size_t> renumber(order.size());
  std::vector<Fragment::TableCopy> sorted;
  for (std::size_t i = 0; i < order.size(); ++i) {
    renumber[order[i]] = i;
    sorted.push_back(std::move(f.tables[order[i]]));
  }
  for (auto &table : sorted)
    if (table.parentTable >= 0)
      table.parentTable = static_cast<int>(renumber[table.parentTable]);
  for (auto &mark : f.marks)
    mark.table = renumber[mark.table];
  f.tables = std::move(sorted);
  return {a, b};
}

// For fragments whose styles are ids into their own format lists. The fault check comes before any
// format is interned or text inserted, because placeFragment follows the table, row and parent
// numbers as given. An empty fragment changes nothing.
TextRange Document::insertFragment(Position position, const Fragment &f) {
  if (f.formatSource != 0)
    throw ModelError(ModelErrorCode::BadRange, "a fragment without its formats");
  checkPosition(position, true);
  if (f.text.empty())
    return {position, position};
  if (std::string fault = fragmentFault(f); !fault.empty())
    throw ModelError(ModelErrorCode::BadRange, "a fragment with " + fault);
  // From an index in the fragment's lists to this document's id: a run with charFormat 2 gets the
  // id interned for f.charFormats[2].
  std::vector<std::uint32_t> charIds, paraIds;
  charIds.reserve(f.charFormats.size());
  paraIds.reserve(f.paraFormats.size());
  for (const CharFormat &format : f.charFormats)
    charIds.push_back(charFormats_.intern(format));
  for (const ParagraphFormat &format : f.paraFormats)
    paraIds.push_back(paraFormats_.intern(format));
  return placeFragment(position, f, [&](RunStyle s) {
    return RunStyle{charIds.at(s.charFormat), paraIds.at(s.paraFormat)};
  });
}

// The serials must match because the style ids mean something only in the tables of the document
// they came from. Within one document they are used as they are; from another each goes through
// styleFrom.
TextRange Document::insertFragmentFrom(const Document &source, Position position,
                                       const Fragment &f) {
  if (f.formatSource != source.serial_)
    throw ModelError(ModelErrorCode::BadRange, "a fragment of another document");
  checkPosition(position, true);
  if (f.text.empty())
    return {position, position};
  if (&source == this)
    return placeFragment(position, f, [](RunStyle s) { return s; });
  return placeFragment(position, f, [&](RunStyle s) { return styleFrom(source, s); });
}

// Styles must already be ids of this document and the position already checked; insertFilledFrom
// sees to both before calling.
TextRange Document::placeOwnFragment(Position position, const Fragment &f) {
  return placeFragment(position, f, [](RunStyle s) { return s; });
}

// Remembers which id here answers to which id in the source, so that repeated copies intern a
// format once. Only one source is remembered; a call with another starts over. The 0 holds the
// place until intern gives the id.
RunStyle Document::styleFrom(const Document &source, RunStyle s) {
  if (&source == this)
    return s;
  if (formatLinks_.source != source.serial_)
    formatLinks_ = {source.serial_, {}, {}};
  auto [c, newChar] = formatLinks_.chars.try_emplace(s.charFormat, 0);
  if (newChar)
    c->second = charFormats_.intern(source.charFormats_[s.charFormat]);
  auto [p, newPara] = formatLinks_.paras.try_emplace(s.paraFormat, 0);
  if (newPara)
    p->second = paraFormats_.intern(source.paraFormats_[s.paraFormat]);
  return RunStyle{c->second, p->second};
}

// Where the fragment lands is settled first, on the unchanged text; then the text goes in, and
// last the records, whose characters must be there to be registered. hereStyle turns a run's style
// into ids of this document. The range returned covers the fragment alone, not a paragraph mark
// put in before it.
template <class HereStyle>
TextRange Document::placeFragment(Position position, const Fragment &f,
                                  const HereStyle &hereStyle) {

  if (!f.tables.empty() && innermostFieldAt(position))
    throw ModelError(ModelErrorCode::BadRange, "a table cannot go into a field");
  // Where rows of a table land: before the row starting here, or after a table ending here.
  Table *rowsTarget = nullptr;
  std::size_t rowsAt = 0;
  std::optional<CellLocation> context = cellAt(position);
  if (f.isRowsOnly()) {
    if (context && context->cell == 0 && rowStart(context->table->row(context->row)) == position) {
      rowsTarget = context->table;
      rowsAt = context->row;
    } else if (position > 0 && main_.text.at(position - 1) == wch::CellMark) {
      auto *mark = static_cast<TableMark *>(AnchorTree::payload(
          tableMarks_.at(main_.text.countBefore(CharClass::TableMark, position - 1))));
      // The same character closes cells and rows; a negative cell tells the row's end. Only the
      // last row matters here, since a position behind an earlier row is the start of the next
      // one, handled above.
      if (mark->cell < 0 && mark->row->index_ + 1 == mark->row->table_->rowCount()) {
        rowsTarget = mark->row->table_;
        rowsAt = rowsTarget->rowCount();
      }
    }
  }
  if (!rowsTarget && !f.tables.empty() && f.tables[0].start == 0 && position > 0 &&
      !inClass(main_.text.at(position - 1), CharClass::ParagraphEnd)) {
    // A table starts a paragraph: split the one it lands in.
    const char16_t mark = wch::ParagraphMark;
    const std::u16string_view markText(&mark, 1);
    rawInsert(position, markText, insertionRuns(position, markText, std::nullopt));
    // Everything below, and the range returned, counts from behind the new mark.
    ++position;
  }
  // Found before the fragment's field characters go in, while lists and text still match. It
  // becomes the parent of the fragment's outermost fields.
  Field *contextField = innermostFieldAt(position);

  auto localToHere = [&](std::vector<StyledRun> runs) {
    for (StyledRun &run : runs)
      run.style = hereStyle(run.style);
    return runs;
  };

  rawInsert(position, f.text, localToHere(f.runs));

  // Comments: texts as one piece of the comments story, then marks and scopes.
  if (!f.comments.empty()) {
    std::u16string entries;
    std::vector<StyledRun> entryRuns;
    std::size_t entriesLength = 0;
    std::size_t entryRunCount = 0;
    for (const auto &c : f.comments) {
      // Two more than the text: the mark that opens an entry and the paragraph mark that closes
      // it, each with a run of its own.
      entriesLength += c.text.size() + 2;
      entryRunCount += c.textRuns.size() + 2;
    }
    entries.reserve(entriesLength);
    entryRuns.reserve(entryRunCount);
    for (const auto &c : f.comments) {
      RunStyle entryStyle{0, commentParagraphFormat_};
      entries += wch::CommentMark;
      entryRuns.push_back({1, entryStyle});
      entries += c.text;
      for (const StyledRun &run : c.textRuns)
        entryRuns.push_back({run.length, hereStyle(run.style)});
      entries += wch::ParagraphMark;
      entryRuns.push_back({1, c.endStyle ? hereStyle(*c.endStyle) : entryStyle});
    }
    // The fragment's comments follow on from those before the position, in one run.
    const std::size_t commentRank = main_.text.countBefore(CharClass::CommentMark, position);
    // Entries follow the order of the marks in the text, so the number of marks before the
    // position gives the place of the first new entry. The marks just inserted stand at or behind
    // the position and do not count.
    Position at = commentsStoryEntry(commentRank);
    comments_.text.insert(at, entries, entryRuns);
    comments_.inserted(at, static_cast<Position>(entries.size()));
    std::vector<void *> placed;
    placed.reserve(f.comments.size());
    for (const auto &c : f.comments) {
      auto record = std::make_unique<Comment>();
      Comment &comment = *record;
      comment.id = nextId_++;
      comment.initials = commentTexts_.intern(c.initials);
      comment.author = commentTexts_.intern(c.author);
      comment.date = c.date;
      comment.keptText = c.keptText;
      comment.extensions = c.extensions;
      placeCommentScope(comment, {position + c.scope.start, position + c.scope.end});
      placed.push_back(&comment);
      commentRecords_.emplace(comment.id, std::move(record));
    }
    // The handles come back in the order of the records passed, so index i pairs a record with its
    // mark. The raw pointers stay good because only the owning pointers moved into
    // commentRecords_.
    const std::vector<AnchorTree::Handle> marks =
        commentMarks_.insertRunAtRank(commentRank, placed);
    for (std::size_t i = 0; i < marks.size(); ++i)
      static_cast<Comment *>(placed[i])->mark_ = marks[i];
  }

  // Fields: records in begin order, then separators and ends each in their own order.
  std::vector<Field *> made;
  for (const auto &copy : f.fields) {
    auto record = std::make_unique<Field>();
    record->id = nextId_++;
    record->begin_ =
        registerChar(fieldBegins_, CharClass::FieldBegin, position + copy.begin, record.get());
    made.push_back(record.get());
    fields_.emplace(record->id, std::move(record));
  }
  // Holds the fields not yet ended at the current begin, innermost last. For fields 0 to 20, 3 to
  // 8 and 10 to 15, the second gets the first as parent; the third drops the second, which ended
  // at 8, and gets the first too.
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < f.fields.size(); ++i) {
    while (!open.empty() && f.fields[open.back()].end < f.fields[i].begin)
      open.pop_back();
    made[i]->parent = open.empty() ? contextField : made[open.back()];
    open.push_back(i);
  }
  // Begin order does not serve for the other two characters: a field nested in another's code has
  // its separator and end before the outer separator. With an outer field at 0, 10, 14 and an
  // inner one at 3, 5, 8, the separators go 5, 10 and the ends 8, 14. Missing separators sort to
  // the front and are skipped.
  std::vector<std::size_t> bySeparator(f.fields.size()), byEnd(f.fields.size());
  std::iota(bySeparator.begin(), bySeparator.end(), 0);
  std::iota(byEnd.begin(), byEnd.end(), 0);
  std::sort(bySeparator.begin(), bySeparator.end(),
            [&](auto x, auto y) { return f.fields[x].separator < f.fields[y].separator; });
  std::sort(byEnd.begin(), byEnd.end(),
            [&](auto x, auto y) { return f.fields[x].end < f.fields[y].end; });
  for (std::size_t i : bySeparator)
    if (f.fields[i].separator >= 0)
      made[i]->separator_ = registerChar(fieldSeparators_, CharClass::FieldSeparator,
                                         position + f.fields[i].separator, made[i]);
  for (std::size_t i : byEnd)
    made[i]->end_ =
        registerChar(fieldEnds_, CharClass::FieldEnd, position + f.fields[i].end, made[i]);

  // A name the document already has keeps its bookmark where it is, and the fragment's copy of it
  // is left out.
  for (const auto &copy : f.bookmarks)
    if (!bookmark(copy.name))
      addBookmark(copy.name, {position + copy.range.start, position + copy.range.end});

  for (const auto &copy : f.wrappers)
    addWrapper(copy.level, copy.xml, {position + copy.range.start, position + copy.range.end},
               copy.placeholder);

  for (const auto &copy : f.revisions)
    addRevision(copy.kind, {position + copy.range.start, position + copy.range.end}, copy.author,
                copy.date);

  // Pictures, kept objects and table marks: their characters are looked for only when the
  // fragment has some.
  std::vector<Position> pictureAt;
  if (!f.pictures.empty())
    pictureAt = positionsOf(f.text, CharClass::Picture);
  // The nth picture character gets the nth picture; the loop stops at the shorter list. Objects
  // below are paired the same way.
  for (std::size_t i = 0; i < pictureAt.size() && i < f.pictures.size(); ++i) {
    auto record = std::make_unique<Picture>();
    record->id = nextId_++;
    record->data = f.pictures[i];
    record->char_ =
        registerChar(pictureChars_, CharClass::Picture, position + pictureAt[i], record.get());
    pictures_.emplace(record->id, std::move(record));
  }
  std::vector<Position> objectAt;
  if (!f.objects.empty())
    objectAt = positionsOf(f.text, CharClass::InlineObject);
  for (std::size_t i = 0; i < objectAt.size() && i < f.objects.size(); ++i) {
    auto record = std::make_unique<InlineObject>();
    record->id = nextId_++;
    record->character = f.objects[i].character;
    record->payload = f.objects[i].payload;
    record->char_ =
        registerChar(objectChars_, CharClass::InlineObject, position + objectAt[i], record.get());
    inlineObjects_.emplace(record->id, std::move(record));
  }

  // Tables, outer first; then every mark in text order.
  std::vector<Table *> tables;
  // The rows made for each table of the fragment, by their number there; marks and nested tables
  // find them through this, as their index in a joined table can differ.
  std::vector<std::vector<TableRow *>> rows(f.tables.size());
  for (std::size_t t = 0; t < f.tables.size(); ++t) {
    const Fragment::TableCopy &copy = f.tables[t];
    Table *table;
    std::size_t at = 0;
    // When rows join an existing table, that table stands in for the fragment's first and keeps
    // its own properties. Tables nested in the rows are still made anew.
    if (t == 0 && rowsTarget) {
      table = rowsTarget;
      at = rowsAt;
    } else {
      CellLocation parent;
      const CellLocation *where = nullptr;
      if (copy.parentTable >= 0) {
        // The index is read from the row made, not from the copy: with rows joined at 2, the
        // fragment's row 1 is row 3 of the target. The parent's entries exist already because
        // outer tables come first.
        parent = {tables[copy.parentTable], rows[copy.parentTable][copy.parentRow]->index_,
                  copy.parentCell};
        where = &parent;
      } else if (context) {
        where = &*context;
      }
      // A table without a parent in the fragment goes into the cell that holds the position, if
      // there is one.
      table = &newTable(position + copy.start, where);
      table->properties = copy.properties;
    }
    tables.push_back(table);
    for (const auto &rowCopy : copy.rows)
      rows[t].push_back(&newRow(*table, at++, rowCopy));
  }
  // The marks, in text order, follow on from those before the position, in one run: a row's
  // cells are ranked without a search each.
  if (!f.marks.empty()) {
    const auto inText = std::count_if(f.text.begin(), f.text.end(),
                                      [](char16_t c) { return inClass(c, CharClass::TableMark); });
    const std::size_t count = std::min(static_cast<std::size_t>(inText), f.marks.size());
    std::vector<void *> payloads;
    // Where each handle belongs, in the order of the payloads. The handles are known only once the
    // whole run is inserted, so they are written through these addresses afterwards.
    std::vector<AnchorTree::Handle *> anchors;
    payloads.reserve(count);
    anchors.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const Fragment::MarkCopy &m = f.marks[i];
      TableRow &row = *rows.at(m.table).at(m.row);
      if (m.cell < 0) {
        payloads.push_back(&row.endMark_);
        anchors.push_back(&row.endAnchor_);
      } else {
        TableCell &cell = *row.cells_.at(m.cell);
        payloads.push_back(&cell.mark_);
        anchors.push_back(&cell.markAnchor_);
      }
    }
    const std::vector<AnchorTree::Handle> made = tableMarks_.insertRunAtRank(
        main_.text.countBefore(CharClass::TableMark, position), payloads);
    for (std::size_t i = 0; i < made.size(); ++i)
      *anchors[i] = made[i];
  }
  return {position, position + f.length()};
}

} // namespace host::word
