// A copy of a range with some spans filled with texts of their own, inserted in one step: what
// pasting the pieces between the spans one by one and typing each text after the first
// character of its span, then deleting that character and what else of the span came along,
// leaves. A generator that repeats one region per record makes the copy once and fills it each
// time, so that no comment it leaves out is made and deleted again.
#include "host/word/model/document.h"

#include <algorithm>

namespace host::word {

namespace {

// Walks the runs of a fragment once, handing out those of successive ranges of its text.
class RunCursor {
public:
  explicit RunCursor(const std::vector<StyledRun> &runs) : runs_(runs) {}

  template <class Add> void take(Position from, Position to, Add add) {
    while (index_ < runs_.size() && runStart_ + runs_[index_].length <= from) {
      runStart_ += runs_[index_].length;
      ++index_;
    }
    Position start = runStart_;
    for (std::size_t i = index_; i < runs_.size() && start < to; start += runs_[i].length, ++i) {
      const Position length = std::min(to, start + runs_[i].length) - std::max(from, start);
      if (length > 0)
        add(StyledRun{length, runs_[i].style});
    }
  }
  RunStyle styleAt(Position offset) const {
    Position start = 0;
    for (const StyledRun &run : runs_) {
      if (offset < start + run.length)
        return run.style;
      start += run.length;
    }
    return runs_.empty() ? RunStyle{} : runs_.back().style;
  }

private:
  const std::vector<StyledRun> &runs_;
  std::size_t index_ = 0;
  Position runStart_ = 0;
};

// Text and comments, in whole rows of one table or outside tables: a report's table row is
// filled as its paragraphs are.
bool onlyTextAndComments(const Fragment &f) {
  const bool rowsOfOneTable = f.isRowsOnly() && f.tables.size() == 1;
  return f.fields.empty() && f.bookmarks.empty() && f.revisions.empty() && f.wrappers.empty() &&
         f.pictures.empty() && f.objects.empty() &&
         ((f.tables.empty() && f.marks.empty()) || rowsOfOneTable);
}

// True when a span would take away a cell or row mark, which would break the row.
bool holdsTableMark(const std::u16string &text, Position from, Position to) {
  return std::any_of(text.begin() + from, text.begin() + to,
                     [](char16_t c) { return inClass(c, CharClass::TableMark); });
}

} // namespace

void Document::setCommentInitials(const Comment &comment, std::u16string_view initials) {
  commentRecords_.at(comment.id)->initials = commentTexts_.intern(initials);
  const Position mark = commentMark(comment);
  touch({mark, mark + 1});
}

const Fragment &Document::keptCopyWithOwnFormats(TextRange range) const {
  KeptCopy &kept = keptCopy_;
  if (!kept.fragment || kept.range != range || kept.contentRevision != contentRevision_ ||
      kept.bookmarkRevision != bookmarkRevision_) {
    kept.fragment = copyWithOwnFormats(range);
    kept.range = range;
    kept.contentRevision = contentRevision_;
    kept.bookmarkRevision = bookmarkRevision_;
  }
  return *kept.fragment;
}

std::optional<TextRange> Document::insertFilledFrom(const Document &source, Position position,
                                                    TextRange range,
                                                    const std::vector<FilledSpan> &spans,
                                                    const RenamedComment *renamed) {
  checkPosition(position, true);
  if (renamed && std::any_of(renamed->text.begin(), renamed->text.end(), isObjectChar))
    return std::nullopt;
  const Fragment &f = source.keptCopyWithOwnFormats(range);
  if (!onlyTextAndComments(f) || f.length() != range.end - range.start)
    return std::nullopt;
  const Position a = range.start;
  Position previous = a;
  for (const FilledSpan &span : spans) {
    if (span.start < previous || span.end < span.start || span.end > range.end ||
        span.formatAt < a || span.formatAt >= range.end ||
        inClass(f.text[span.formatAt - a], CharClass::ParagraphEnd) ||
        holdsTableMark(f.text, span.start - a, span.end - a) ||
        std::any_of(span.text.begin(), span.text.end(), isObjectChar))
      return std::nullopt;
    previous = span.end;
  }
  // Where a fragment offset lands once the spans before it are filled; an offset at a span's end
  // goes after its text.
  auto landing = [&](Position offset) {
    Position moved = offset;
    for (const FilledSpan &span : spans)
      if (offset >= span.end - a)
        moved += static_cast<Position>(span.text.size()) - (span.end - span.start);
    return moved;
  };
  auto spanHolding = [&](Position offset) -> const FilledSpan * {
    for (const FilledSpan &span : spans)
      if (offset >= span.start - a && offset < span.end - a)
        return &span;
    return nullptr;
  };

  Fragment g;
  g.formatSource = serial_;
  bool renamedFound = false;
  for (const Fragment::CommentCopy &c : f.comments) {
    if (const FilledSpan *span = spanHolding(c.mark)) {
      if (c.scope.start < span->start - a)
        return std::nullopt;
      continue;
    }
    for (const FilledSpan &span : spans)
      if (c.scope.end > span.start - a && c.scope.start < span.end - a)
        return std::nullopt;
    Fragment::CommentCopy copy = c;
    copy.mark = landing(c.mark);
    copy.scope = {landing(c.scope.start), landing(c.scope.end)};
    for (StyledRun &run : copy.textRuns)
      run.style = styleFrom(source, run.style);
    if (copy.endStyle)
      copy.endStyle = styleFrom(source, *copy.endStyle);
    if (renamed && c.mark == renamed->mark - a) {
      renamedFound = true;
      // The new text takes its first character's style, as setCommentText gives it.
      const RunStyle style = copy.textRuns.empty() ? RunStyle{0, commentParagraphFormat_}
                                                   : copy.textRuns.front().style;
      copy.text = renamed->text;
      copy.textRuns.clear();
      if (!copy.text.empty())
        copy.textRuns.push_back({static_cast<Position>(copy.text.size()), style});
    }
    g.comments.push_back(std::move(copy));
  }
  if (renamed && !renamedFound)
    return std::nullopt;

  RunCursor cursor(f.runs);
  // Neighbours of one style are one run, as typing into a run leaves it.
  auto append = [&](StyledRun run) {
    if (!g.runs.empty() && g.runs.back().style == run.style)
      g.runs.back().length += run.length;
    else
      g.runs.push_back(run);
  };
  auto addRun = [&](StyledRun run) {
    run.style = styleFrom(source, run.style);
    append(run);
  };
  Position from = 0;
  for (const FilledSpan &span : spans) {
    g.text.append(f.text, static_cast<std::size_t>(from),
                  static_cast<std::size_t>(span.start - a - from));
    cursor.take(from, span.start - a, addRun);
    if (!span.text.empty()) {
      g.text += span.text;
      RunStyle typed = styleFrom(source, cursor.styleAt(span.formatAt - a));
      // Typed text within a paragraph carries no paragraph format; values hold no paragraph end.
      typed.paraFormat = 0;
      append({static_cast<Position>(span.text.size()), typed});
    }
    from = span.end - a;
  }
  g.text.append(f.text, static_cast<std::size_t>(from), std::string::npos);
  cursor.take(from, f.length(), addRun);
  // No span holds a table mark: the marks keep their order, the one table its start.
  g.tables = f.tables;
  g.marks = f.marks;
  if (g.text.empty())
    return TextRange{position, position};
  return placeOwnFragment(position, g);
}

} // namespace host::word
