// The column grid (w:tblGrid) of a table: the one the file had while it still fits the rows,
// otherwise one made from the cells' widths. A grid that says no more than the cells do is not
// kept, so that tables the engine made read back as they were.
#pragma once

#include "host/word/model/fragment.h"
#include "host/word/model/story_tables.h"

#include <string>

namespace host::word::docx {

// A grid of as many columns as the widest row has cells, each as wide as the first cell of its
// column that has a width (an inch otherwise), as XML.
std::string madeGrid(const Fragment::TableCopy &table);

// The grid to write for table `table` of `tables`: the kept one unless a row now has more cells
// than it has columns (merged cells span several columns, so fewer cells than columns is usual).
std::string gridToWrite(const StoryTables &tables, std::size_t table);

} // namespace host::word::docx
