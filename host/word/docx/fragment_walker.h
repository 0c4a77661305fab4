// A walk through a fragment in text order that knows its table structure: which character opens
// a table, a row or a cell, and what each cell and row mark closes. The .docx writer and the
// web-page export both render a document this way; the writer walks the records of a fragment
// over a text that stays in the document.
#pragma once

#include "host/word/docx/story_text_view.h"
#include "host/word/model/fragment.h"

#include <vector>

namespace host::word::docx {

class FragmentWalker {
public:
  explicit FragmentWalker(const Fragment &fragment) : fragment_(fragment), text_(fragment) {}
  // The records of `fragment` over `text`, which the fragment's own text and runs then leave
  // to it.
  FragmentWalker(const Fragment &fragment, StoryTextView text)
      : fragment_(fragment), text_(std::move(text)) {}
  virtual ~FragmentWalker() = default;

  void walk();

protected:
  // Called for the character at `position` once the tables starting there are open; `rowEnd`
  // when it is the end mark of a row.
  virtual void beforeCharacter(Position, bool /*rowEnd*/) {}
  virtual void openTable(const Fragment::TableCopy &table) = 0;
  virtual void openRow(const Fragment::TableCopy &table, std::size_t row) = 0;
  virtual void openCell(const Fragment::TableCopy &table, std::size_t row, std::size_t cell) = 0;
  // A cell mark: it also ends the cell's last paragraph.
  virtual void closeCell(const Fragment::TableCopy &table, std::size_t row, RunStyle style,
                         Position position) = 0;
  virtual void closeRow(const Fragment::TableCopy &table, std::size_t row) = 0;
  virtual void closeTable() = 0;
  virtual void paragraphEnd(RunStyle style, Position position) = 0;
  virtual void character(char16_t c, RunStyle style, Position position) = 0;

  bool inTable() const { return !open_.empty(); }
  // Where the row or cell being opened starts (valid inside openTable, openRow and openCell).
  Position opening() const { return opening_; }

  const Fragment &fragment_;

private:
  StoryTextView text_;
  struct OpenTable {
    std::size_t index;
    std::size_t row = 0;
    std::size_t cell = 0;
  };
  void openTablesAt(Position position);
  void tableMark(RunStyle style, Position position);

  std::vector<OpenTable> open_;
  std::size_t nextTable_ = 0;
  std::size_t nextMark_ = 0;
  Position opening_ = 0;
};

} // namespace host::word::docx
