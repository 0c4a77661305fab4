/*
 * Answers questions about the table at Word's selection and reads or writes its outer borders.
 * Position questions go through information, which turns Word's variant answer into a long.
 * Functions that take a position reach the table in two ways: getTableBounds and getTableSize go
 * through tableAt, which moves the selection there, while tableRowCellsAt works on a range and
 * leaves the selection alone.
 */
#include "kivo/word/automation/tables_facade.h"

#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/word_basic_facade.h"

using namespace kivo_automation;

namespace {

long information(LONG type) {
  Variant value = wordGet(selection(), &Selection::Information, type);
  Variant converted;
  // Information answers with numbers for some questions and booleans for others; converting to
  // VT_I4 makes both readable through lVal, a true becoming -1. A failed conversion is raised by
  // checkResult.
  checkResult(VariantChangeType(converted.get(), value.get(), 0, VT_I4));
  return converted.get()->lVal;
}

// A yes or no of Information: -1 or 0.
short flag(LONG type) { return static_cast<short>(information(type)); }

// The first table of the selection, or null when it holds none (or Word cannot count).
ComPtr<Table> selectionTableIfAny() {
  ComPtr<Tables> tables = wordGet(selection(), &Selection::get_Tables);
  return guardedCount(tables) >= 1 ? wordGet(tables, &Tables::Item, LONG{1}) : ComPtr<Table>();
}

// The selection stays collapsed at the position afterwards, so a caller that needs the old one
// must save and restore it. The first table is requested without a count, so a position outside
// any table is an error here, not a null.
ComPtr<Table> tableAt(long position) {
  selectBounds(position, position);
  return wordGet(wordGet(selection(), &Selection::get_Tables), &Tables::Item, LONG{1});
}

ComPtr<Border> borderAt(const ComPtr<Borders> &borders, LONG index) {
  return wordGet(borders, &Borders::Item, index);
}

} // namespace

short isSelectionInTable() { return flag(wdWithInTable); }
long getSelectionStartRow() { return information(wdStartOfRangeRowNumber); }
long getSelectionEndRow() { return information(wdEndOfRangeRowNumber); }
long getTableRowCount() { return information(wdMaximumNumberOfRows); }
long getSelectionStartColumn() { return information(wdStartOfRangeColumnNumber); }
long getSelectionEndColumn() { return information(wdEndOfRangeColumnNumber); }
long selectionEndColumn() { return getSelectionEndColumn(); }
long getTableColumnCount() { return information(wdMaximumNumberOfColumns); }
short isAtEndOfRowMarker() { return flag(wdAtEndOfRowMarker); }

void selectCellAtSelection() {
  wordBasicEditGoto("\\Cell");
  // The second argument extends: the start stays at the cell's start and the end moves one
  // character further.
  moveRightChars(1, 1);
}

int selectionCoversCell() {
  ComPtr<Selection> current = selection();
  ComPtr<Cells> cells = wordGet(current, &Selection::get_Cells);
  // Item 1 may be requested only once the count shows that there is a cell.
  if (wordGet(cells, &Cells::get_Count) < 1) {
    return 0;
  }
  ComPtr<Range> cell = wordGet(wordGet(cells, &Cells::Item, LONG{1}), &Cell::get_Range);
  // Both ends must enclose the cell. For a cell at 10 to 15, a selection of 10 to 15 or 8 to 20
  // gives 1, and one of 11 to 15 gives 0.
  return wordGet(cell, &Range::get_Start) >= wordGet(current, &Selection::get_Start) &&
                 wordGet(current, &Selection::get_End) >= wordGet(cell, &Range::get_End)
             ? 1
             : 0;
}

void readTableBorders(short &top, short &left, short &bottom, short &right, short &horizontal,
                      short &vertical, short &colorIndex) {
  ComPtr<Table> table = selectionTableIfAny();
  if (!table) {
    // Without a table the outputs keep the caller's values, so they should be set before the call.
    return;
  }
  ComPtr<Borders> borders = wordGet(table, &Table::get_Borders);
  const std::pair<LONG, short *> sides[] = {
      {wdBorderTop, &top},     {wdBorderLeft, &left},         {wdBorderBottom, &bottom},
      {wdBorderRight, &right}, {wdBorderVertical, &vertical}, {wdBorderHorizontal, &horizontal}};
  for (auto [index, width] : sides) {
    ComPtr<Border> border = borderAt(borders, index);
    // Word reports wdUndefined, a number far above the real line styles, when the style is not
    // uniform; a width read then would mean nothing.
    if (wordGet(border, &Border::get_LineStyle) < wdUndefined) {
      *width = static_cast<short>(wordGet(border, &Border::get_LineWidth));
    }
  }
  // The colour is read whatever the line styles were, unlike the widths.
  colorIndex = static_cast<short>(wordGet(borders, &Borders::get_OutsideColorIndex));
}

void writeTableBorders(short top, short left, short bottom, short right, short, short,
                       short colorIndex) {
  ComPtr<Table> table = selectionTableIfAny();
  if (!table) {
    return;
  }
  ComPtr<Borders> borders = wordGet(table, &Table::get_Borders);
  // Only the four outer sides are written, so values from readTableBorders can be handed back
  // without touching the inner lines.
  wordCall(borderAt(borders, wdBorderTop), &Border::put_LineWidth, LONG{top});
  wordCall(borderAt(borders, wdBorderLeft), &Border::put_LineWidth, LONG{left});
  wordCall(borderAt(borders, wdBorderBottom), &Border::put_LineWidth, LONG{bottom});
  wordCall(borderAt(borders, wdBorderRight), &Border::put_LineWidth, LONG{right});
  wordCall(borders, &Borders::put_OutsideColorIndex, LONG{colorIndex});
}

void getTableBounds(long position, long &start, long &end) {
  ComPtr<Range> range = wordGet(tableAt(position), &Table::get_Range);
  start = wordGet(range, &Range::get_Start);
  end = wordGet(range, &Range::get_End);
}

std::vector<KivoRowCells> tableRowCellsAt(long position) {
  // An empty range at the position finds the table without selecting anything.
  ComPtr<Tables> tables =
      wordGet(documentRange(activeDocument(), position, position), &Range::get_Tables);
  if (guardedCount(tables) < 1) {
    return {};
  }
  ComPtr<Rows> rows = wordGet(wordGet(tables, &Tables::Item, LONG{1}), &Table::get_Rows);
  const LONG count = wordGet(rows, &Rows::get_Count);
  std::vector<KivoRowCells> found;
  found.reserve(static_cast<std::size_t>(count));
  // Word's collections count from 1, so the last row is at count itself.
  for (LONG index = 1; index <= count; ++index) {
    ComPtr<Row> row = wordGet(rows, &Rows::Item, index);
    ComPtr<Range> range = wordGet(row, &Row::get_Range);
    found.push_back({wordGet(range, &Range::get_Start), wordGet(range, &Range::get_End),
                     wordGet(wordGet(row, &Row::get_Cells), &Cells::get_Count)});
  }
  return found;
}

void getTableSize(long position, long &rows, long &columns) {
  // The columns and rows are both taken from this one table, so the selection moves only once.
  ComPtr<Table> table = tableAt(position);
  columns = wordGet(wordGet(table, &Table::get_Columns), &Columns::get_Count);
  rows = wordGet(wordGet(table, &Table::get_Rows), &Rows::get_Count);
}

int getSelectionTableCount() {
  // The answer is yes or no: three tables also give 1. The count is not guarded, so an error from
  // Word is not turned into 0 as in activeDocumentHasTables.
  return wordGet(wordGet(selection(), &Selection::get_Tables), &Tables::get_Count) >= 1 ? 1 : 0;
}

int activeDocumentHasTables() {
  return guardedCount(wordGet(activeDocument(), &Document::get_Tables)) >= 1 ? 1 : 0;
}
