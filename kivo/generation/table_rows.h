// The rows of a table of the active document as a check reads them: where each starts and how
// many cells it has; and the words of a range, to name a row by.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct KivoTableRow {
  long start = 0;
  long end = 0; // past the row's end mark
  int cells = 0;
};

// The rows from the one that holds `from` to the one that holds `to`, of the innermost table at
// `from`; none when either position stands outside a table or the two stand in different tables.
// The selection is left as it was.
[[nodiscard]] std::optional<std::vector<KivoTableRow>> tableRowsHolding(long from, long to);

// The rows of the innermost table at the position with their counts of cells, read at once
// without moving the selection; none when the position stands in no table or a cell of the table
// holds a table of its own, whose marks a row's text and a walk from cell to cell then meet too.
[[nodiscard]] std::optional<std::vector<KivoTableRow>> plainTableRowsAt(long position);

// Where the row that holds the position starts, and the position past its end mark. The
// selection is left as it was.
[[nodiscard]] std::pair<long, long> tableRowBoundsAt(long position);

// The words of a range of the active document as a person reads them: blanks and the ends of
// paragraphs and cells part them, a comment's mark parts nothing.
[[nodiscard]] std::string rangeWords(long start, long end);
