// A table of the active document read once: its bounds and the bounds of its rows, trusted while
// the document is the one it was read in and its content has not changed since. A check made for
// each of a table's rows asks it instead of moving the selection into the table each time.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/generation/table_rows.h"

#include <optional>
#include <vector>

class KivoKnownTable {
public:
  // True when the table read last holds the position and still stands as it was read.
  [[nodiscard]] bool holds(long position) const;
  // The table [start, end) that holds the position, as the selection's table gives it, read whole;
  // the table is forgotten instead when a cell of it holds a table, whose rows a position may
  // stand in too, or when its rows do not span it.
  void read(long position, long start, long end);
  // After holds or read, in the same state of the document: whether the table spans the position.
  [[nodiscard]] bool spans(long position) const;
  [[nodiscard]] long start() const { return start_; }
  [[nodiscard]] long end() const { return end_; }
  // Where the row that holds the position starts; none when the position stands in no row read.
  [[nodiscard]] std::optional<long> rowStartAt(long position) const;

private:
  KivoString document_;
  long long revision_ = -1;
  long start_ = -1;
  long end_ = -1;
  std::vector<KivoTableRow> rows_;
};
