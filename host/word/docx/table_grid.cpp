/*
 * Gives the w:tblGrid text of a table, either the text kept from the file or one built from cell
 * widths. Both public functions wrap their table in a GridRows, so one builder serves copied
 * fragments and story tables alike. gridToWrite tries the kept text first and turns to the builder
 * when that is empty, does not parse or has too few columns.
 */
#include "host/word/docx/table_grid.h"

#include "host/word/docx/kept_properties.h"
#include "host/word/docx/wml_values.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace host::word::docx {

namespace {

// The rows of a table as the grid reads them: how many, each one's cell count, and a cell's
// width.
struct GridRows {
  // The callables made below capture by reference, so a GridRows must not outlive its table.
  std::function<std::size_t()> count;
  std::function<std::size_t(std::size_t)> cells;
  std::function<double(std::size_t, std::size_t)> width;
};

std::size_t widestRow(const GridRows &rows) {
  std::size_t columns = 0;
  for (std::size_t r = 0, count = rows.count(); r < count; ++r)
    columns = std::max(columns, rows.cells(r));
  return columns;
}

std::string madeGrid(const GridRows &rows) {
  pugi::xml_document document;
  pugi::xml_node grid = document.append_child("w:tblGrid");
  for (std::size_t i = 0, columns = widestRow(rows); i < columns; ++i) {
    double width = 0;
    // Rows may differ in length, so the cell count is tested before the width is asked; a zero or
    // negative width passes the search to the next row.
    for (std::size_t r = 0, count = rows.count(); r < count; ++r)
      if (i < rows.cells(r) && rows.width(r, i) > 0) {
        width = rows.width(r, i);
        break;
      }
    // A column without a width gets 72 * 20 = 1440 twips.
    grid.append_child("w:gridCol").append_attribute("w:w") =
        std::llround((width > 0 ? width : 72.0) * kTwipsPerPoint);
  }
  return keptElement(grid);
}

} // namespace

std::string madeGrid(const Fragment::TableCopy &table) {
  return madeGrid(GridRows{
      [&] { return table.rows.size(); }, [&](std::size_t r) { return table.rows[r].cells.size(); },
      [&](std::size_t r, std::size_t c) { return table.rows[r].cells[c].width; }});
}

std::string gridToWrite(const StoryTables &tables, std::size_t table) {
  const GridRows rows{[&] { return tables.rowCount(table); },
                      [&](std::size_t r) { return tables.cellCount(table, r); },
                      [&](std::size_t r, std::size_t c) { return tables.cell(table, r, c).width; }};
  const std::string &kept = tables.tableProperties(table).gridXml;
  pugi::xml_document parsed;
  if (kept.empty() || !parsed.load_buffer(kept.data(), kept.size()))
    return madeGrid(rows);
  const auto columns = parsed.child("w:tblGrid").children("w:gridCol");
  // A kept grid of 4 columns serves rows of up to 4 cells; a fifth cell has it remade.
  if (static_cast<std::size_t>(std::distance(columns.begin(), columns.end())) < widestRow(rows))
    return madeGrid(rows);
  return kept;
}

} // namespace host::word::docx
