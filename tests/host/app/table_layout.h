// A document's text with its tables' shape, as one string a test compares whole: the tables a
// report holds, nested or one after another, show as they stand.
#pragma once

#include "host/word/model/document.h"

#include <string>
#include <vector>

namespace kivo_test {

// Each paragraph's printable letters, ended by "\n" outside tables and parted by " / " in a cell;
// a row is "|" and each cell's text and "|", on a line of its own; a table in a cell is "{" and
// its rows parted by ";" and "}". A layout that leaves rows out leaves out a table without rows.
class TableLayout {
public:
  explicit TableLayout(const host::word::Document &document) : document_(document) {}
  virtual ~TableLayout() = default;

  std::string text() const { return flow({0, document_.length()}, document_.tables(), true); }
  // The tables, those in cells too.
  std::size_t tableCount() const { return count(document_.tables()); }

protected:
  virtual std::string letters(host::word::TextRange range, bool top) const {
    std::string out;
    for (const char16_t c : document_.rawText(range))
      if (c == host::word::wch::ParagraphMark)
        out += top ? "\n" : " / ";
      else if (c >= u' ' && c < 0x7F)
        out += static_cast<char>(c);
    return out;
  }
  virtual bool rowShown(const host::word::Table &, std::size_t) const { return true; }
  // What a cell's text starts with.
  virtual std::string cellPrefix(const host::word::Table &, std::size_t, std::size_t) const {
    return "";
  }
  // What a table outside cells starts with.
  virtual std::string tableOpening() const { return ""; }

  const host::word::Document &document_;

private:
  std::string flow(host::word::TextRange range, const std::vector<host::word::Table *> &tables,
                   bool top) const {
    std::string out;
    host::word::Position at = range.start;
    for (const host::word::Table *table : tables) {
      const host::word::TextRange bounds = document_.tableRange(*table);
      if (bounds.start < range.start || bounds.end > range.end)
        continue;
      out += letters({at, bounds.start}, top);
      const std::string tableRows = rows(*table, top);
      if (!tableRows.empty())
        out +=
            (top ? tableOpening() : "") + tableRows + (!top && bounds.end < range.end ? " / " : "");
      at = bounds.end;
    }
    return out + letters({at, range.end}, top);
  }
  std::string rows(const host::word::Table &table, bool top) const {
    std::string out;
    const std::vector<host::word::Table *> inner = document_.nestedTables(table);
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
      if (!rowShown(table, r))
        continue;
      out += top ? "|" : (out.empty() ? "{|" : ";|");
      for (std::size_t c = 0; c < table.row(r).cellCount(); ++c) {
        const host::word::TextRange cell = document_.cellRange(table, r, c);
        out += cellPrefix(table, r, c) + flow({cell.start, cell.end - 1}, inner, false) + "|";
      }
      out += top ? "\n" : "";
    }
    return top || out.empty() ? out : out + "}";
  }
  std::size_t count(const std::vector<host::word::Table *> &tables) const {
    std::size_t total = tables.size();
    for (const host::word::Table *table : tables)
      total += count(document_.nestedTables(*table));
    return total;
  }
};

} // namespace kivo_test
