// A walk through a fragment in text order that knows its table structure: which character opens
// a table, a row or a cell, and what each cell and row mark closes. The .docx writer and the
// web-page export both render a document this way; the writer walks the records of a fragment
// over a text and tables that stay in the document.
#pragma once

#include "host/word/docx/story_text_view.h"
#include "host/word/model/fragment.h"
#include "host/word/model/story_tables.h"

#include <memory>
#include <vector>

namespace host::word::docx {

class FragmentWalker {
public:
  explicit FragmentWalker(const Fragment &fragment);
  // The records of `fragment` over `text` and `tables`, which the fragment's own text, runs and
  // tables then leave to them; the fragment's own tables when `tables` is null.
  FragmentWalker(const Fragment &fragment, StoryTextView text, StoryTables *tables);
  virtual ~FragmentWalker();

  void walk();

protected:
  // Called for the character at `position` once the tables starting there are open; `rowEnd`
  // when it is the end mark of a row.
  virtual void beforeCharacter(Position, bool /*rowEnd*/) {}
  // Tables are the indices of `tables_`.
  virtual void openTable(std::size_t table) = 0;
  virtual void openRow(std::size_t table, std::size_t row) = 0;
  virtual void openCell(std::size_t table, std::size_t row, std::size_t cell) = 0;
  // A cell mark: it also ends the cell's last paragraph.
  virtual void closeCell(std::size_t table, std::size_t row, RunStyle style, Position position) = 0;
  virtual void closeRow(std::size_t table, std::size_t row) = 0;
  virtual void closeTable() = 0;
  virtual void paragraphEnd(RunStyle style, Position position) = 0;
  virtual void character(char16_t c, RunStyle style, Position position) = 0;

  bool inTable() const { return !open_.empty(); }
  // Where the row or cell being opened starts (valid inside openTable, openRow and openCell).
  Position opening() const { return opening_; }
  // Where the next table to open starts; past every position when none is left.
  Position nextTableStart() const { return nextTableStart_; }

  const Fragment &fragment_;

private:
  std::unique_ptr<FragmentTables> ownTables_;

protected:
  StoryTables &tables_;

private:
  StoryTextView text_;
  struct OpenTable {
    std::size_t index;
    std::size_t row = 0;
    std::size_t cell = 0;
  };
  void openTablesAt(Position position);
  // Reads where the table nextTable_ starts: a story's tables tell it by a walk of their own, so
  // it is read once a table, not at every character.
  void readNextTableStart();
  void tableMark(RunStyle style, Position position);

  std::vector<OpenTable> open_;
  std::size_t nextTable_ = 0;
  std::size_t nextMark_ = 0;
  std::size_t markCount_ = 0;
  std::size_t tableCount_ = 0;
  Position nextTableStart_ = 0;
  // The mark nextMark_ when it was read ahead.
  Fragment::MarkCopy nextMarkCopy_;
  bool nextMarkRead_ = false;
  Position opening_ = 0;
};

} // namespace host::word::docx
