// Automation operations on the tables at the selection: where the selection lies in its
// table, selecting cells, table bounds and size, and the table's border widths.
#pragma once

#include <vector>

// Row and column numbers are full-width: a report's table may hold more rows than a short counts.
[[nodiscard]] short isSelectionInTable();
[[nodiscard]] long getSelectionStartRow();
[[nodiscard]] long getSelectionEndRow();
[[nodiscard]] long getTableRowCount();
[[nodiscard]] long getSelectionStartColumn();
[[nodiscard]] long getSelectionEndColumn();
[[nodiscard]] long selectionEndColumn();
[[nodiscard]] long getTableColumnCount();
[[nodiscard]] short isAtEndOfRowMarker();
void selectCellAtSelection();
// 1 when the selection covers the whole of its first cell.
[[nodiscard]] int selectionCoversCell();

// Line widths of the first table's borders, and its outside colour index. A border whose line
// style is undefined leaves its value as it was.
void readTableBorders(short &top, short &left, short &bottom, short &right, short &horizontal,
                      short &vertical, short &colorIndex);
// The horizontal and vertical widths are not applied.
void writeTableBorders(short top, short left, short bottom, short right, short horizontal,
                       short vertical, short colorIndex);

void getTableBounds(long position, long &start, long &end);
void getTableSize(long position, long &rows, long &columns);

// A row of a table: its start, the position past its end mark, and its count of cells.
struct KivoRowCells {
  long start = 0;
  long end = 0;
  long cells = 0;
};
// The rows of the innermost table at the position, in order, read from the table itself: the
// selection does not move. None when the position stands in no table.
[[nodiscard]] std::vector<KivoRowCells> tableRowCellsAt(long position);
// 1 when the selection holds a table, whatever their number.
[[nodiscard]] int getSelectionTableCount();
// 1 when the active document holds a table anywhere in its main text.
[[nodiscard]] int activeDocumentHasTables();
