#include "host/word/docx/fragment_walker.h"

namespace host::word::docx {

void FragmentWalker::walk() {
  const Position length = text_.length();
  for (Position p = 0; p < length; ++p) {
    const RunStyle style = text_.styleAt(p);
    openTablesAt(p);
    const char16_t c = text_.at(p);
    const bool rowEnd = c == wch::CellMark && nextMark_ < fragment_.marks.size() &&
                        fragment_.marks[nextMark_].cell < 0;
    beforeCharacter(p, rowEnd);
    if (c == wch::ParagraphMark)
      paragraphEnd(style, p);
    else if (c == wch::CellMark)
      tableMark(style, p);
    else
      character(c, style, p);
  }
}

void FragmentWalker::openTablesAt(Position position) {
  while (nextTable_ < fragment_.tables.size() && fragment_.tables[nextTable_].start == position) {
    const Fragment::TableCopy &table = fragment_.tables[nextTable_];
    opening_ = position;
    open_.push_back({nextTable_++});
    openTable(table);
    openRow(table, 0);
    openCell(table, 0, 0);
  }
}

void FragmentWalker::tableMark(RunStyle style, Position position) {
  if (nextMark_ >= fragment_.marks.size() || open_.empty())
    return;
  const Fragment::MarkCopy mark = fragment_.marks[nextMark_++];
  OpenTable &open = open_.back();
  const Fragment::TableCopy &table = fragment_.tables[open.index];
  opening_ = position + 1;
  if (mark.cell >= 0) {
    closeCell(table, open.row, style, position);
    if (++open.cell < table.rows[open.row].cells.size())
      openCell(table, open.row, open.cell);
    return;
  }
  closeRow(table, open.row);
  open.cell = 0;
  if (++open.row < table.rows.size()) {
    openRow(table, open.row);
    openCell(table, open.row, 0);
    return;
  }
  open_.pop_back();
  closeTable();
}

} // namespace host::word::docx
