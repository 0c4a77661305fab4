// Fragments reach the model from files (a reader builds one for a whole body), so their
// structure is checked before any of it enters a document.
#include "host/word/model/fragment.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace host::word {

// Offsets come out in ascending order, one per matching character. TableCheck relies on that
// order, both to pair the marks with the fragment's mark records and to search them by halving.
std::vector<Position> positionsOf(std::u16string_view text, CharClass k) {
  std::vector<Position> out;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (inClass(text[i], k))
      out.push_back(static_cast<Position>(i));
  return out;
}

namespace {

// A range may be empty and may reach the very end: for length 5, {5, 5} passes and {3, 6} does
// not.
bool validRange(TextRange r, Position length) {
  return r.start >= 0 && r.start <= r.end && r.end <= length;
}

// Serves the fragment's own text and each comment's text, since both index the fragment's two
// format lists. With those lists empty, only an empty text without runs passes.
std::string runsFault(const Fragment &f, const std::vector<StyledRun> &runs, Position length) {
  Position covered = 0;
  for (const StyledRun &run : runs) {
    // Refusing runs of zero or negative length keeps a negative run from hiding an excess
    // elsewhere in the sum.
    if (run.length <= 0 || run.style.charFormat >= f.charFormats.size() ||
        run.style.paraFormat >= f.paraFormats.size())
      return "a run with a bad length or format";
    covered += run.length;
  }
  return covered == length ? "" : "runs that do not cover their text";
}

// Rebuilds the fields from the characters alone and compares them with the records one by one, so
// the records must be in begin order. With begins at 0 and 2, ends at 4 and 8 and a separator at
// 6, the scan gives {0, 6, 8} and {2, -1, 4}.
std::string fieldsFault(const Fragment &f) {
  // The fields must be exactly those the field characters of the text nest into.
  std::vector<Fragment::FieldCopy> scanned;
  // Indexes into `scanned` of the fields not yet ended, innermost last. They are indexes because
  // `scanned` may move its elements as it grows.
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < f.text.size(); ++i) {
    auto p = static_cast<Position>(i);
    if (f.text[i] == wch::FieldBegin) {
      open.push_back(scanned.size());
      scanned.push_back({p, -1, -1});
    } else if (f.text[i] == wch::FieldSeparator) {
      // A separator belongs to the innermost open field, and a second one for the same field is
      // refused as well.
      if (open.empty() || scanned[open.back()].separator >= 0)
        return "a field separator outside a field";
      scanned[open.back()].separator = p;
    } else if (f.text[i] == wch::FieldEnd) {
      if (open.empty())
        return "a field end without a begin";
      scanned[open.back()].end = p;
      open.pop_back();
    }
  }
  if (!open.empty() || scanned.size() != f.fields.size())
    return "fields that do not match their characters";
  for (std::size_t i = 0; i < scanned.size(); ++i)
    if (scanned[i].begin != f.fields[i].begin || scanned[i].separator != f.fields[i].separator ||
        scanned[i].end != f.fields[i].end)
      return "fields that do not match their characters";
  return "";
}

// Checks that the table records, the mark records and the mark characters describe the same
// nesting. It keeps a reference to the fragment, which must outlive it.
class TableCheck {
public:
  explicit TableCheck(const Fragment &f)
      : f_(f), marks_(positionsOf(f.text, CharClass::TableMark)) {}

  // Works in an order that later steps depend on: marks are dealt out to their tables, then each
  // table's rows and parent are checked, and only then are nested marks counted and cell extents
  // compared.
  std::string fault() {
    // Equal counts let marks_[i] and f_.marks[i] be read as the position and the meaning of the
    // same mark.
    if (marks_.size() != f_.marks.size())
      return "cell marks that do not match the tables";
    const std::size_t count = f_.tables.size();
    cellMarks_.resize(count);
    rowEnds_.resize(count);
    // The row and cell each table expects next. Counters are kept per table because the marks of a
    // nested table come between those of its parent.
    std::vector<std::size_t> nextRow(count, 0), nextCell(count, 0);
    for (std::size_t i = 0; i < marks_.size(); ++i) {
      const Fragment::MarkCopy &m = f_.marks[i];
      if (m.table >= count || m.row != nextRow[m.table] || m.row >= f_.tables[m.table].rows.size())
        return "cell marks out of their rows' order";
      const std::size_t cells = f_.tables[m.table].rows[m.row].cells.size();
      if (m.cell < 0) {
        // A row mark counts only after all its row's cells. Rows without cells are refused, which
        // also ensures that a complete table has a first cell mark.
        if (nextCell[m.table] != cells || cells == 0)
          return "a row mark before the row's cells";
        rowEnds_[m.table].push_back(marks_[i]);
        ++nextRow[m.table];
        nextCell[m.table] = 0;
      } else {
        if (static_cast<std::size_t>(m.cell) != nextCell[m.table])
          return "cell marks out of their rows' order";
        // Cell marks of all rows go into one flat list per table, read back later with a running
        // cell index.
        cellMarks_[m.table].push_back(marks_[i]);
        ++nextCell[m.table];
      }
    }
    for (std::size_t t = 0; t < count; ++t) {
      const Fragment::TableCopy &table = f_.tables[t];
      if (table.rows.empty() || nextRow[t] != table.rows.size())
        return "a table whose rows are not all there";
      // A parent must have a lower index than its child, which rules out cycles and lets
      // countNested work from the last table to the first. The parent's row and cell are checked
      // here, before they are used as keys.
      if (table.parentTable >= static_cast<int>(t) ||
          (table.parentTable >= 0 &&
           (table.parentRow >= f_.tables[table.parentTable].rows.size() || table.parentCell < 0 ||
            static_cast<std::size_t>(table.parentCell) >=
                f_.tables[table.parentTable].rows[table.parentRow].cells.size())))
        return "a nested table without its cell";
      if (table.start < 0 || table.start > cellMarks_[t].front())
        return "a table starting after its first cell";
      if (table.start > 0 && !inClass(f_.text[table.start - 1], CharClass::ParagraphEnd))
        return "a table that does not start a paragraph";
    }
    countNested();
    // Each cell holds exactly the marks of the tables nested in it.
    // Parents come first, so a nested table's cell has its start by the time the table is seen.
    std::map<std::tuple<std::size_t, std::size_t, int>, Position> cellStarts;
    for (std::size_t t = 0; t < count; ++t) {
      const Fragment::TableCopy &table = f_.tables[t];
      // A parent index below t was required above, so this lookup finds an entry stored in an
      // earlier round.
      if (table.parentTable >= 0 &&
          table.start < cellStarts[{static_cast<std::size_t>(table.parentTable), table.parentRow,
                                    table.parentCell}])
        return "a nested table starting before its cell";
      std::size_t cellIndex = 0;
      for (std::size_t r = 0; r < f_.tables[t].rows.size(); ++r) {
        // The first row begins where the table does, and a later one right after the row mark
        // before it.
        Position start = r == 0 ? f_.tables[t].start : rowEnds_[t][r - 1] + 1;
        for (std::size_t c = 0; c < f_.tables[t].rows[r].cells.size(); ++c, ++cellIndex) {
          cellStarts[{t, r, static_cast<int>(c)}] = start;
          Position end = cellMarks_[t][cellIndex];
          auto nested = nested_.find({t, r, static_cast<int>(c)});
          std::size_t expected = nested == nested_.end() ? 0 : nested->second;
          // An empty cell has its end equal to its start. If a one-cell table with marks at 1 and
          // 2 sits in a cell running from 0 to its mark at 4, two marks lie between and two are
          // expected.
          if (end < start || marksBetween(start, end) != expected)
            return "a cell holding marks of tables not nested in it";
          start = end + 1;
        }
        // After the last cell, `start` is one past its mark, so no text can stand between that
        // mark and the row mark.
        if (rowEnds_[t][r] != start)
          return "a row mark not right after the row's last cell";
      }
    }
    return "";
  }

private:
  const Fragment &f_;
  std::vector<Position> marks_;
  std::vector<std::vector<Position>> cellMarks_;
  std::vector<std::vector<Position>> rowEnds_;
  // Keyed by table, row and cell; a cell without nested tables has no entry and counts as 0.
  std::map<std::tuple<std::size_t, std::size_t, int>, std::size_t> nested_;

  // Counts the marks from `start` up to but not including `end`, so a cell's own closing mark is
  // left out.
  std::size_t marksBetween(Position start, Position end) const {
    return static_cast<std::size_t>(std::lower_bound(marks_.begin(), marks_.end(), end) -
                                    std::lower_bound(marks_.begin(), marks_.end(), start));
  }

  // Marks of every table nested, at any depth, in each cell. Parents come before children.
  void countNested() {
    std::vector<std::size_t> total(f_.tables.size(), 0);
    // Going backwards completes a table's total before it is added to its parent's, so deeper
    // levels are carried upwards.
    for (std::size_t u = f_.tables.size(); u-- > 0;) {
      const Fragment::TableCopy &table = f_.tables[u];
      // Each row has one mark per cell and one for its own end: two rows of three cells give 8.
      for (const auto &row : table.rows)
        total[u] += row.cells.size() + 1;
      if (table.parentTable >= 0) {
        // Added up rather than set, because one cell may hold several tables.
        nested_[{static_cast<std::size_t>(table.parentTable), table.parentRow, table.parentCell}] +=
            total[u];
        total[table.parentTable] += total[u];
      }
    }
  }
};

} // namespace

// Returns the first fault found. Cheap count comparisons come before the checks that index by
// position, which rely on those counts.
std::string fragmentFault(const Fragment &f) {
  const Position length = f.length();
  if (std::string fault = runsFault(f, f.runs, length); !fault.empty())
    return fault;
  // One pass counts every class; the checks that need positions scan again only when the
  // fragment has something of their kind.
  std::array<std::size_t, kCharClassCount> counts{};
  // A character can be in several classes: bit k of its mask adds to counts[k], so a mask of 5
  // adds to counts 0 and 2. The values of CharClass must therefore be bit numbers.
  for (char16_t c : f.text)
    for (std::uint32_t bits = charClasses(c), k = 0; bits; ++k, bits >>= 1)
      counts[k] += bits & 1u;
  auto count = [&](CharClass k) { return counts[static_cast<int>(k)]; };
  if (count(CharClass::CommentMark) != f.comments.size())
    return "comment marks that do not match the comments";
  for (const auto &c : f.comments) {
    if (!validRange(c.scope, length))
      return "a comment scope outside the fragment";
    // A comment's copy has only text and runs, with no records that object characters could refer
    // to.
    if (std::any_of(c.text.begin(), c.text.end(), isObjectChar))
      return "a comment text holding object characters";
    if (std::string fault = runsFault(f, c.textRuns, static_cast<Position>(c.text.size()));
        !fault.empty())
      return "a comment text with " + fault;
    if (c.endStyle && (c.endStyle->charFormat >= f.charFormats.size() ||
                       c.endStyle->paraFormat >= f.paraFormats.size()))
      return "a comment text ending in a bad format";
  }
  const bool fieldChars = count(CharClass::FieldBegin) + count(CharClass::FieldSeparator) +
                              count(CharClass::FieldEnd) >
                          0;
  // Either side alone is enough to run the check, so field records without characters are caught
  // as well as characters without records.
  if (fieldChars || !f.fields.empty())
    if (std::string fault = fieldsFault(f); !fault.empty())
      return fault;
  for (const auto &b : f.bookmarks)
    if (!validRange(b.range, length))
      return "a bookmark outside the fragment";
  for (const auto &r : f.revisions)
    if (!validRange(r.range, length))
      return "a revision outside the fragment";
  for (const auto &w : f.wrappers)
    if (!validRange(w.range, length))
      return "a wrapper outside the fragment";
  if (count(CharClass::Picture) != f.pictures.size())
    return "picture characters that do not match the pictures";
  if (count(CharClass::InlineObject) != f.objects.size())
    return "object characters that do not match the objects";
  // The counts are equal by now, so objectAt has an entry for every object. Their characters can
  // differ, hence the comparison one by one.
  if (!f.objects.empty()) {
    std::vector<Position> objectAt = positionsOf(f.text, CharClass::InlineObject);
    for (std::size_t i = 0; i < f.objects.size(); ++i)
      if (f.text[objectAt[i]] != f.objects[i].character)
        return "an object whose character differs from the text's";
  }
  // Skips the table check only when tables, mark records and mark characters are all absent; one
  // of them without the others is a fault for TableCheck to find.
  if (f.tables.empty() && f.marks.empty() && count(CharClass::TableMark) == 0)
    return "";
  return TableCheck(f).fault();
}

} // namespace host::word
