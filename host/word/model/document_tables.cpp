// Tables: each cell's content ends with its cell mark, each row with its row mark; the marks
// are ranked in one list, and a table's start is a point.
#include "host/word/model/document.h"

#include <algorithm>

namespace host::word {

// Counts the leading run alone and stops at the first ordinary row. With rows heading, heading,
// plain, heading the result is 2.
std::size_t Table::headingRowCount() const {
  std::size_t n = 0;
  while (n < rows_.size() && rows_[n]->heading)
    ++n;
  return n;
}

// The first row starts at the table's start point, and a later one right after the row mark of the
// row above. That makes `index_` load-bearing: it has to match the row's place in `rows_`.
Position Document::rowStart(const TableRow &row) const {
  if (row.index_ > 0)
    return rowEnd(*row.table_->rows_[row.index_ - 1]) + 1;
  return main_.points.positionOf(row.table_->start_);
}

// Gives the position of the row mark itself, not the one after it, so ranges that include the row
// add 1.
Position Document::rowEnd(const TableRow &row) const {
  return markPosition(tableMarks_, CharClass::TableMark, row.endAnchor_);
}

Position Document::cellStart(const TableRow &row, std::size_t cell) const {
  if (cell == 0)
    return rowStart(row);
  return markPosition(tableMarks_, CharClass::TableMark, row.cells_[cell - 1]->markAnchor_) + 1;
}

// Half-open and covering the last row mark. The table must already have a row, since `front()` and
// `back()` are taken unchecked.
TextRange Document::tableRange(const Table &table) const {
  return {rowStart(*table.rows_.front()), rowEnd(*table.rows_.back()) + 1};
}

TextRange Document::rowRange(const Table &table, std::size_t row) const {
  const TableRow &r = table.row(row);
  return {rowStart(r), rowEnd(r) + 1};
}

TextRange Document::cellRange(const Table &table, std::size_t row, std::size_t cell) const {
  const TableRow &r = table.row(row);
  return {cellStart(r, cell),
          markPosition(tableMarks_, CharClass::TableMark, r.cell(cell).markAnchor_) + 1};
}

// Rows may differ in their number of cells, so the widest one decides. A table without rows gives
// 0.
std::size_t Document::columnCount(const Table &table) const {
  std::size_t columns = 0;
  for (const auto &row : table.rows_)
    columns = std::max(columns, row->cells_.size());
  return columns;
}

Table *Document::tableById(std::uint64_t id) const {
  auto it = tables_.find(id);
  return it == tables_.end() ? nullptr : it->second.get();
}

// Top-level tables in document order. The map is keyed by id, which says nothing about place, so
// the start points are sorted instead.
std::vector<Table *> Document::tables() const {
  std::vector<std::pair<Position, Table *>> found;
  for (const auto &[id, table] : tables_)
    if (!table->parentRow)
      found.emplace_back(main_.points.positionOf(table->start_), table.get());
  std::sort(found.begin(), found.end());
  std::vector<Table *> out;
  for (auto &[start, table] : found)
    out.push_back(table);
  return out;
}

// One level down only: a table inside a nested table belongs to that table's row and is left out.
std::vector<Table *> Document::nestedTables(const Table &table) const {
  std::vector<std::pair<Position, Table *>> found;
  for (const auto &[id, t] : tables_)
    if (t->parentRow && t->parentRow->table_ == &table)
      found.emplace_back(main_.points.positionOf(t->start_), t.get());
  std::sort(found.begin(), found.end());
  std::vector<Table *> out;
  for (auto &[start, t] : found)
    out.push_back(t);
  return out;
}

// Equal mark counts show that no cell or row mark lies between the ends. That is not enough alone:
// from a paragraph just before a table into its first cell no mark is crossed either, so the cells
// at both ends are compared too. Two ends outside any table count as together.
bool Document::withinOneCell(TextRange range) const {
  if (main_.text.countBefore(CharClass::TableMark, range.end) !=
      main_.text.countBefore(CharClass::TableMark, range.start))
    return false;
  std::optional<CellLocation> first = cellAt(range.start);
  std::optional<CellLocation> last = cellAt(range.end);
  if (first.has_value() != last.has_value())
    return false;
  return !first ||
         (first->table == last->table && first->row == last->row && first->cell == last->cell);
}

std::optional<CellLocation> Document::cellAt(Position position) const {
  if (position < 0 || position >= length())
    return std::nullopt;
  // The first mark at or after the position is in the innermost cell holding it, unless the
  // position lies before that mark's table: then that table is skipped.
  Position from = position;
  // Say an outer cell starts at 0, holds a nested table over 3 to 8, and the position is 1. The
  // first mark found is the nested first cell's, whose start 3 is past 1, so the search resumes at
  // 8. There the outer cell's own mark comes next, and its start 0 fits.
  while (true) {
    // The number of table marks before a position is also the rank of the next mark in
    // `tableMarks_`. This holds only while text and list carry the same marks in the same order.
    std::size_t rank = main_.text.countBefore(CharClass::TableMark, from);
    if (rank >= tableMarks_.size())
      return std::nullopt;
    auto *mark = static_cast<TableMark *>(AnchorTree::payload(tableMarks_.at(rank)));
    TableRow &row = *mark->row;
    // A row mark has cell -1 and spans just itself, so it matches only a position right on it.
    // Callers then see -1 as the cell.
    Position start = mark->cell >= 0 ? cellStart(row, static_cast<std::size_t>(mark->cell))
                                     : main_.text.positionOf(CharClass::TableMark, rank);
    if (start <= position)
      return CellLocation{row.table_, row.index_, mark->cell};
    // Taking at least `from + 1` makes every round advance.
    from = std::max(from + 1, tableRange(*row.table_).end);
  }
}

void Document::renumberRows(Table &table, std::size_t from) {
  for (std::size_t i = from; i < table.rows_.size(); ++i)
    table.rows_[i]->index_ = i;
}

// The record comes back without rows, and the caller must add one before asking for its range.
// `tables_` owns it. A parent location on a row mark (cell -1) leaves the table without a parent
// row.
Table &Document::newTable(Position start, const CellLocation *parent) {
  auto record = std::make_unique<Table>();
  Table &table = *record;
  table.id = nextId_++;
  table.start_ = main_.points.insertAt(start, nullptr);
  if (parent && parent->cell >= 0) {
    table.parentRow = &parent->table->row(parent->row);
    table.parentCell = parent->cell;
  }
  tables_.emplace(table.id, std::move(record));
  return table;
}

// Destroys the record, so the reference and any pointer to the table or its rows are dead on
// return.
void Document::removeTable(Table &table) {
  main_.points.erase(table.start_);
  tables_.erase(table.id);
}

// Equal properties must hash alike, so whatever is mixed in here has to count in their equality as
// well. A member left out would cost only extra collisions.
std::size_t Document::CellPropertiesHash::operator()(const CellProperties &properties) const {
  std::size_t seed = std::hash<double>{}(properties.width);
  auto mix = [&](std::size_t value) { seed ^= value + 0x9e3779b9 + (seed << 6) + (seed >> 2); };
  for (const Border &border : properties.borders) {
    mix(static_cast<std::size_t>(border.lineStyle));
    mix(static_cast<std::size_t>(border.lineWidth));
    mix(static_cast<std::uint32_t>(border.color));
  }
  for (const auto &[number, value] : properties.values) {
    mix(static_cast<std::size_t>(number));
    mix(static_cast<std::size_t>(value));
  }
  mix(std::hash<std::string>{}(properties.keptXml));
  return seed;
}

// Cells with equal properties get the same record. Writing through one cell's pointer would change
// the others and leave the record at odds with its key.
std::shared_ptr<CellProperties> Document::sharedCellProperties(const CellProperties &properties) {
  auto [shared, added] = cellProperties_.try_emplace(properties);
  if (added)
    shared->second = std::make_shared<CellProperties>(properties);
  return shared->second;
}

// Builds the row's records only. The mark characters and their anchors are up to the caller, and
// until those are registered the row has no usable positions.
TableRow &Document::newRow(Table &table, std::size_t index, const Fragment::RowCopy &properties) {
  auto row = std::make_unique<TableRow>();
  TableRow &r = *row;
  r.table_ = &table;
  r.heading = properties.heading;
  r.keptXml = properties.keptXml;
  r.elementXml = properties.elementXml;
  const std::vector<CellProperties> &cells = properties.cells;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    auto cell = std::make_unique<TableCell>();
    cell->properties_ = sharedCellProperties(cells[i]);
    // The mark points back to its row and cell number, which is how `cellAt` gets from a character
    // to a cell. Row and cell are heap objects, so these addresses survive growth of the vectors.
    cell->mark_ = {&r, static_cast<int>(i)};
    r.cells_.push_back(std::move(cell));
  }
  r.endMark_ = {&r, -1};
  table.rows_.insert(table.rows_.begin() + static_cast<std::ptrdiff_t>(index), std::move(row));
  // A report's table grows a row at a time at its end: only the rows below are renumbered.
  renumberRows(table, index);
  return r;
}

Table &Document::convertTextToTable(TextRange range, char16_t separator) {
  if (isObjectChar(separator) || inClass(separator, CharClass::ParagraphEnd))
    throw ModelError(ModelErrorCode::BadCharacter, "not a usable separator");
  checkPosition(range.start, false);
  Position first = paragraphBounds(range.start).start;
  // Looking up `end - 1` keeps a range that stops right after a paragraph mark from taking in the
  // next paragraph. An empty range falls back to its start.
  Position last = paragraphBounds(std::max(range.start, range.end - 1)).end;
  // The last paragraph must end in a real paragraph mark, so one closed by a cell mark is refused
  // too.
  if (!withinOneCell({first, last - 1}) || main_.text.at(last - 1) != wch::ParagraphMark)
    throw ModelError(ModelErrorCode::BadRange, "the text already holds a table");
  // A field reaching over a paragraph's end would end up across cells.
  for (Field *field : fieldsIn({first, last})) {
    TextRange whole = fieldRange(*field);
    if (whole.start < first || whole.end > last ||
        main_.text.countBefore(CharClass::ParagraphEnd, whole.end) !=
            main_.text.countBefore(CharClass::ParagraphEnd, whole.start))
      throw ModelError(ModelErrorCode::BadRange, "a field reaches over a paragraph's end");
  }
  // Found before any mark is added, while the place still belongs to the surrounding cell.
  std::optional<CellLocation> parent = cellAt(first);
  if (last == length()) {
    // A table is always followed by a paragraph: the story's final mark stays one.
    const char16_t mark = wch::ParagraphMark;
    rawInsert(last - 1, std::u16string_view(&mark, 1), {{1, main_.text.styleAt(last - 1)}});
  }

  Table &table = newTable(first, parent ? &*parent : nullptr);
  Position paragraph = first;
  while (paragraph < last) {
    Position mark = main_.text.nextOf(CharClass::ParagraphEnd, paragraph);
    std::u16string text = main_.text.text(paragraph, mark);
    std::vector<Position> cellMarks;
    int fieldDepth = 0; // a separator inside a field is the field's
    for (std::size_t i = 0; i < text.size(); ++i) {
      fieldDepth += text[i] == wch::FieldBegin ? 1 : text[i] == wch::FieldEnd ? -1 : 0;
      if (text[i] == separator && fieldDepth == 0)
        cellMarks.push_back(paragraph + static_cast<Position>(i));
    }
    cellMarks.push_back(mark);
    for (Position p : cellMarks)
      replaceObjectChar(p, wch::CellMark);
    const char16_t rowMark = wch::CellMark;
    rawInsert(mark + 1, std::u16string_view(&rowMark, 1), {{1, main_.text.styleAt(mark)}}, true);
    Fragment::RowCopy fresh;
    fresh.cells.resize(cellMarks.size());
    TableRow &row = newRow(table, table.rows_.size(), fresh);
    for (std::size_t i = 0; i < cellMarks.size(); ++i)
      row.cells_[i]->markAnchor_ =
          registerChar(tableMarks_, CharClass::TableMark, cellMarks[i], &row.cells_[i]->mark_);
    row.endAnchor_ = registerChar(tableMarks_, CharClass::TableMark, mark + 1, &row.endMark_);
    // For "a, separator, b, mark" at 0 to 3, positions 1 and 3 become cell marks and a row mark
    // goes in at 4. The next paragraph then starts at 5, and `last` grows by one for the inserted
    // character.
    paragraph = mark + 2;
    ++last;
  }
  return table;
}

// Converts all the rows, which removes the table: the reference must not be used afterwards.
TextRange Document::convertTableToText(Table &table, char16_t separator) {
  return convertRowsToText(table, 0, table.rows_.size(), separator);
}

TextRange Document::convertRowsToText(Table &table, std::size_t first, std::size_t count,
                                      char16_t separator) {
  if (isObjectChar(separator) || inClass(separator, CharClass::ParagraphEnd))
    throw ModelError(ModelErrorCode::BadCharacter, "not a usable separator");
  if (count == 0 || first + count > table.rows_.size())
    throw ModelError(ModelErrorCode::NotFound, "no such rows");
  const std::size_t after = first + count;
  // Nested tables go first, because their parent rows are about to be destroyed. The range is
  // measured afterwards, as these conversions move the text.
  for (Table *nested : nestedTables(table))
    if (nested->parentRow->index_ >= first && nested->parentRow->index_ < after)
      convertTableToText(*nested, separator);
  TextRange range{rowStart(*table.rows_[first]), rowEnd(*table.rows_[after - 1]) + 1};
  // Compares before it decrements, so the unsigned index also stops properly when `first` is 0.
  for (std::size_t r = after; r-- > first;) {
    TableRow &row = *table.rows_[r];
    // Positions are read while the anchors still exist. From the first erase until the last
    // replacement below, the list and the text disagree, so no mark may be looked up in between.
    std::vector<Position> marks;
    for (const auto &cell : row.cells_)
      marks.push_back(markPosition(tableMarks_, CharClass::TableMark, cell->markAnchor_));
    Position end = rowEnd(row);
    for (const auto &cell : row.cells_)
      tableMarks_.erase(cell->markAnchor_);
    tableMarks_.erase(row.endAnchor_);
    main_.text.erase(end, end + 1);
    main_.deleted(end, end + 1);
    // Cell marks lie before the erased row mark, so their saved positions still hold. Three cells
    // give two separators and a closing paragraph mark.
    for (std::size_t i = 0; i < marks.size(); ++i)
      replaceObjectChar(marks[i], i + 1 < marks.size() ? separator : wch::ParagraphMark);
    --range.end;
  }
  if (first == 0 && after == table.rows_.size()) {
    removeTable(table);
    touch();
    return range;
  }
  const auto begin = table.rows_.begin();
  if (after < table.rows_.size()) {
    // The rows below start where the converted text ends.
    Table *below = &table;
    // Rows remain on both sides, so the lower ones move to a new table. With five rows, first 1
    // and count 2, rows 3 and 4 move and row 0 stays. Only the owning pointers move, so marks and
    // nested tables keep pointing at the same row objects.
    if (first > 0) {
      below = &newTable(range.end, nullptr);
      below->parentRow = table.parentRow;
      below->parentCell = table.parentCell;
      below->properties = table.properties;
      for (auto row = begin + static_cast<std::ptrdiff_t>(after); row != table.rows_.end(); ++row) {
        (*row)->table_ = below;
        below->rows_.push_back(std::move(*row));
      }
      table.rows_.erase(begin + static_cast<std::ptrdiff_t>(after), table.rows_.end());
    } else {
      // No rows remain above, so the table keeps its record and id, and its start point moves
      // behind the converted text.
      main_.points.erase(table.start_);
      table.start_ = main_.points.insertAt(range.end, nullptr);
    }
    renumberRows(*below);
  }
  table.rows_.erase(table.rows_.begin() + static_cast<std::ptrdiff_t>(first),
                    table.rows_.begin() + static_cast<std::ptrdiff_t>(after));
  renumberRows(table);
  touch();
  return range;
}

void Document::insertRowAbove(Table &table, std::size_t row) {
  TableRow &below = table.row(row);
  Position at = rowStart(below);
  // The new row looks like the one it goes above, but is no heading row of its own.
  Fragment::RowCopy properties;
  properties.keptXml = below.keptXml;
  properties.elementXml = below.elementXml;
  for (const auto &cell : below.cells_)
    properties.cells.push_back(cell->properties());
  const std::vector<CellProperties> &cells = properties.cells;
  // One mark per cell and one for the row, all empty of content. Two cells inserted at 10 get
  // marks at 10 and 11 and the row mark at 12.
  std::u16string marks(cells.size() + 1, wch::CellMark);
  rawInsert(at, marks, {{static_cast<Position>(marks.size()), main_.text.styleAt(at)}});
  TableRow &fresh = newRow(table, row, properties);
  for (std::size_t i = 0; i < cells.size(); ++i)
    fresh.cells_[i]->markAnchor_ = registerChar(
        tableMarks_, CharClass::TableMark, at + static_cast<Position>(i), &fresh.cells_[i]->mark_);
  fresh.endAnchor_ = registerChar(tableMarks_, CharClass::TableMark,
                                  at + static_cast<Position>(cells.size()), &fresh.endMark_);
}

// Takes the text from the first row's start through the last row's mark and leaves the row records
// to `deleteRange`.
void Document::deleteRows(Table &table, std::size_t first, std::size_t count) {
  if (count == 0 || first + count > table.rowCount())
    throw ModelError(ModelErrorCode::NotFound, "no such rows");
  deleteRange({rowStart(table.row(first)), rowEnd(table.row(first + count - 1)) + 1});
}

} // namespace host::word
