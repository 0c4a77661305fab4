#include "host/word/docx/table_grid.h"

#include "host/word/docx/kept_properties.h"
#include "host/word/docx/wml_values.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace host::word::docx {

namespace {

std::size_t widestRow(const Fragment::TableCopy &table) {
  std::size_t columns = 0;
  for (const auto &row : table.rows)
    columns = std::max(columns, row.cells.size());
  return columns;
}

} // namespace

std::string madeGrid(const Fragment::TableCopy &table) {
  pugi::xml_document document;
  pugi::xml_node grid = document.append_child("w:tblGrid");
  for (std::size_t i = 0, columns = widestRow(table); i < columns; ++i) {
    double width = 0;
    for (const auto &row : table.rows)
      if (i < row.cells.size() && row.cells[i].width > 0) {
        width = row.cells[i].width;
        break;
      }
    grid.append_child("w:gridCol").append_attribute("w:w") =
        std::llround((width > 0 ? width : 72.0) * kTwipsPerPoint);
  }
  return keptElement(grid);
}

std::string gridToWrite(const Fragment::TableCopy &table) {
  const std::string &kept = table.properties.gridXml;
  pugi::xml_document parsed;
  if (kept.empty() || !parsed.load_buffer(kept.data(), kept.size()))
    return madeGrid(table);
  const auto columns = parsed.child("w:tblGrid").children("w:gridCol");
  if (static_cast<std::size_t>(std::distance(columns.begin(), columns.end())) < widestRow(table))
    return madeGrid(table);
  return kept;
}

} // namespace host::word::docx
