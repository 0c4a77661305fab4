// Information about the table at the selection, and the table verbs of the selection.
#include "host/word/editing/selection.h"

#include "host/word/editing/editing_error.h"
#include "host/word/editing/word_codes.h"

#include <algorithm>

namespace host::word {

namespace {

// A negative cell stands for the row's end mark, which is numbered one past the last cell: in a
// row of 3 cells, cell 0 gives 1 and the end mark gives 4.
int columnNumber(const CellLocation &at) {
  return at.cell >= 0 ? at.cell + 1 : static_cast<int>(at.table->row(at.row).cellCount()) + 1;
}

} // namespace

int Selection::information(int type) const {
  std::optional<CellLocation> first;
  std::optional<CellLocation> last;
  // Tables are looked up in the main story alone. In another story both locations stay empty, so
  // the answers are false or -1.
  if (story_ == StoryKind::Main) {
    TextRange r = range();
    first = document_.cellAt(r.start);
    // The end is exclusive, so the last selected character stands at end - 1: 5..9 looks at 8. For
    // a collapsed selection, max keeps the lookup at the start instead of the character before it.
    last = document_.cellAt(std::max(r.start, r.end - 1));
  }
  // Start and end are answered separately: a selection that begins before a table and ends in its
  // second row gives -1 for the start row and 2 for the end row.
  switch (type) {
  case information::WithInTable:
    return first ? kWordTrue : kWordFalse;
  case information::StartOfRangeRowNumber:
    return first ? static_cast<int>(first->row) + 1 : -1;
  case information::EndOfRangeRowNumber:
    return last ? static_cast<int>(last->row) + 1 : -1;
  case information::MaximumNumberOfRows:
    return first ? static_cast<int>(first->table->rowCount()) : -1;
  case information::StartOfRangeColumnNumber:
    return first ? columnNumber(*first) : -1;
  case information::EndOfRangeColumnNumber:
    return last ? columnNumber(*last) : -1;
  case information::MaximumNumberOfColumns:
    return first ? static_cast<int>(document_.columnCount(*first->table)) : -1;
  case information::AtEndOfRowMarker:
    // A selection that starts at the end mark but extends over text does not count.
    return first && first->cell < 0 && isCollapsed() ? kWordTrue : kWordFalse;
  default:
    throw EditingError(EditingErrorCode::BadArgument, "unknown Information type");
  }
}

Table *Selection::table() const {
  if (story_ != StoryKind::Main)
    return nullptr;
  // Only the start decides, so a selection that begins before a table and runs into it gives null.
  std::optional<CellLocation> at = document_.cellAt(start());
  return at ? at->table : nullptr;
}

namespace {

// Turns a failed lookup into NotAvailable, so the verbs below can use the table pointer without a
// check.
CellLocation cellOrRaise(const Document &document, Position position) {
  std::optional<CellLocation> at = document.cellAt(position);
  if (!at)
    throw EditingError(EditingErrorCode::NotAvailable, "the selection is not in a table");
  return *at;
}

// The last row of the selection in the table of its start.
std::size_t lastRow(const Document &document, const CellLocation &first, TextRange range) {
  std::optional<CellLocation> last = document.cellAt(std::max(range.start, range.end - 1));
  if (last && last->table == first.table)
    return last->row;
  // Reached when the selection's last character lies outside the first table: the selection then
  // runs through that table's last row.
  return range.end > range.start ? first.table->rowCount() - 1 : first.row;
}

} // namespace

void Selection::selectTable() {
  checkMain("Selecting a table");
  place(document_.tableRange(*cellOrRaise(document_, start()).table), false);
}

void Selection::selectRow() {
  checkMain("Selecting a row");
  CellLocation first = cellOrRaise(document_, start());
  std::size_t last = lastRow(document_, first, range());
  // Widens the selection to whole rows, from the start of the first row touched to the end of the
  // last.
  place({document_.rowRange(*first.table, first.row).start,
         document_.rowRange(*first.table, last).end},
        false);
}

void Selection::selectCell() {
  checkMain("Selecting a cell");
  CellLocation at = cellOrRaise(document_, start());
  // The negative index of an end mark must not reach cellRange.
  if (at.cell < 0)
    throw EditingError(EditingErrorCode::NotAvailable, "a row's end mark is no cell");
  place(document_.cellRange(*at.table, at.row, at.cell), false);
}

bool Selection::nextCell() {
  checkMain("NextCell");
  CellLocation at = cellOrRaise(document_, start());
  const Table &table = *at.table;
  std::size_t row = at.row;
  int cell = at.cell + 1;
  // The end mark needs its own test: from -1, cell + 1 would be 0 and lead back to the first cell
  // of the same row instead of on to the next row.
  if (at.cell < 0 || static_cast<std::size_t>(cell) >= table.row(row).cellCount()) {
    // After the last cell of the table the selection stays where it is and no row is added.
    if (row + 1 >= table.rowCount())
      return false;
    ++row;
    cell = 0;
  }
  TextRange whole = document_.cellRange(table, row, cell);
  // Leaves out the last character of the cell's range, its mark, which selectCell includes. A cell
  // with nothing but the mark gets a collapsed selection.
  place({whole.start, whole.end - 1}, false);
  return true;
}

bool Selection::previousCell() {
  checkMain("PreviousCell");
  CellLocation at = cellOrRaise(document_, start());
  const Table &table = *at.table;
  std::size_t row = at.row;
  // From the end mark the previous cell is the last one of the same row: with 3 cells, the mark
  // leads to index 2 and cell 2 to index 1.
  int cell = at.cell < 0 ? static_cast<int>(table.row(row).cellCount()) - 1 : at.cell - 1;
  if (cell < 0) {
    if (row == 0)
      return false;
    --row;
    cell = static_cast<int>(table.row(row).cellCount()) - 1;
  }
  TextRange whole = document_.cellRange(table, row, cell);
  place({whole.start, whole.end - 1}, false);
  return true;
}

void Selection::insertRowAbove() {
  checkMain("Inserting a row");
  CellLocation at = cellOrRaise(document_, start());
  document_.insertRowAbove(*at.table, at.row);
  // The new row has taken the index at.row and pushed the old one down, so the same index now
  // selects the new row.
  place(document_.rowRange(*at.table, at.row), false);
}

void Selection::deleteRows() {
  checkMain("Deleting rows");
  CellLocation first = cellOrRaise(document_, start());
  Table &table = *first.table;
  std::size_t last = lastRow(document_, first, range());
  // Worked out before the deletion changes the row count. Deleting rows 3 and 4 of 5 (counted from
  // 0) leaves 3; since 3 >= 3, the insertion point goes to row 2. Deleting rows 1 and 2 also
  // leaves 3, but 1 < 3, so the position taken below still fits.
  std::size_t remaining = table.rowCount() - (last - first.row + 1);
  Position at = document_.rowRange(table, first.row).start;
  document_.deleteRows(table, first.row, last - first.row + 1);
  // The row that took the place of the first deleted one, else the new last row; with no
  // rows left, where the table stood.
  if (remaining > 0 && first.row >= remaining)
    at = document_.rowRange(table, remaining - 1).start;
  place({at, at}, false);
}

} // namespace host::word
