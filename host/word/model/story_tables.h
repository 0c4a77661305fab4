// The tables of a story as a walk through its text meets them: a fragment's copies, or a
// document's own tables where they lie (Document::StoryCopy), so that a writer of a whole story
// never holds a copy of its rows.
#pragma once

#include "host/word/model/fragment.h"

#include <cstddef>
#include <string>
#include <vector>

namespace host::word {

class StoryTables {
public:
  virtual ~StoryTables() = default;

  // Tables are numbered by start, outer before inner.
  virtual std::size_t tableCount() const = 0;
  virtual Position tableStart(std::size_t table) const = 0;
  // Just after the table's last row mark.
  virtual Position tableEnd(std::size_t table) const = 0;
  virtual const TableProperties &tableProperties(std::size_t table) const = 0;
  virtual std::size_t rowCount(std::size_t table) const = 0;
  virtual bool heading(std::size_t table, std::size_t row) const = 0;
  virtual const std::string &rowKeptXml(std::size_t table, std::size_t row) const = 0;
  virtual const std::string &rowElementXml(std::size_t table, std::size_t row) const = 0;
  virtual std::size_t cellCount(std::size_t table, std::size_t row) const = 0;
  virtual const CellProperties &cell(std::size_t table, std::size_t row,
                                     std::size_t cell) const = 0;
  // What each cell or row mark of the text stands for, in text order: asking in that order is
  // cheapest.
  virtual std::size_t markCount() const = 0;
  virtual Fragment::MarkCopy mark(std::size_t index) = 0;
};

// A fragment's own tables.
class FragmentTables : public StoryTables {
public:
  explicit FragmentTables(const Fragment &fragment);

  std::size_t tableCount() const override { return f_.tables.size(); }
  Position tableStart(std::size_t table) const override { return f_.tables[table].start; }
  Position tableEnd(std::size_t table) const override { return ends_[table]; }
  const TableProperties &tableProperties(std::size_t table) const override {
    return f_.tables[table].properties;
  }
  std::size_t rowCount(std::size_t table) const override { return f_.tables[table].rows.size(); }
  bool heading(std::size_t table, std::size_t row) const override {
    return f_.tables[table].rows[row].heading;
  }
  const std::string &rowKeptXml(std::size_t table, std::size_t row) const override {
    return f_.tables[table].rows[row].keptXml;
  }
  const std::string &rowElementXml(std::size_t table, std::size_t row) const override {
    return f_.tables[table].rows[row].elementXml;
  }
  std::size_t cellCount(std::size_t table, std::size_t row) const override {
    return f_.tables[table].rows[row].cells.size();
  }
  const CellProperties &cell(std::size_t table, std::size_t row, std::size_t cell) const override {
    return f_.tables[table].rows[row].cells[cell];
  }
  std::size_t markCount() const override { return f_.marks.size(); }
  Fragment::MarkCopy mark(std::size_t index) override { return f_.marks[index]; }

private:
  const Fragment &f_;
  std::vector<Position> ends_;
};

} // namespace host::word
