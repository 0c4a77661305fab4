// The cells of one table row, read and set through the selection: their vertical merges, a digit
// a cell as the table record keeps them (0 none, 1 the first cell of a merge, 2 a cell merged with
// the one above), so the text's length is the row's count of cells.
#pragma once

#include "kivo/foundation/kivo_string.h"

// The merges of the cells of the row that holds the position, in the active document.
[[nodiscard]] KivoString rowCellMerges(int position);
// Gives the cells of the row that holds the position those merges, as many as both have.
void setRowCellMerges(int position, const KivoString &merges);
