/*
 * Walks a fragment's characters once and turns its table starts and cell marks into nested open
 * and close calls on the subclass. A stack holds the row and cell reached in each open table, the
 * innermost last. Tables and marks are taken by counters that only move forward, so both must come
 * in text order.
 */
#include "host/word/docx/fragment_walker.h"

#include <limits>

namespace host::word::docx {

FragmentWalker::FragmentWalker(const Fragment &fragment)
    : fragment_(fragment), ownTables_(std::make_unique<FragmentTables>(fragment)),
      tables_(*ownTables_), text_(fragment), markCount_(tables_.markCount()),
      tableCount_(tables_.tableCount()) {}

FragmentWalker::FragmentWalker(const Fragment &fragment, StoryTextView text, StoryTables *tables)
    : fragment_(fragment),
      ownTables_(tables ? nullptr : std::make_unique<FragmentTables>(fragment)),
      tables_(tables ? *tables : *ownTables_), text_(std::move(text)),
      markCount_(tables_.markCount()), tableCount_(tables_.tableCount()) {}

FragmentWalker::~FragmentWalker() = default;

void FragmentWalker::walk() {
  readNextTableStart();
  const Position length = text_.length();
  for (Position p = 0; p < length; ++p) {
    const RunStyle style = text_.styleAt(p);
    openTablesAt(p);
    const char16_t c = text_.at(p);
    bool rowEnd = false;
    // A negative cell tells a row's end mark. The copy read ahead here is used again by tableMark.
    if (c == wch::CellMark && nextMark_ < markCount_) {
      if (!nextMarkRead_) {
        nextMarkCopy_ = tables_.mark(nextMark_);
        nextMarkRead_ = true;
      }
      rowEnd = nextMarkCopy_.cell < 0;
    }
    beforeCharacter(p, rowEnd);
    if (c == wch::ParagraphMark)
      paragraphEnd(style, p);
    else if (c == wch::CellMark)
      tableMark(style, p);
    else
      character(c, style, p);
  }
}

void FragmentWalker::readNextTableStart() {
  nextTableStart_ = nextTable_ < tableCount_ ? tables_.tableStart(nextTable_)
                                             : std::numeric_limits<Position>::max();
}

void FragmentWalker::openTablesAt(Position position) {
  // Tables may start at the same position, the outer one first; its first cell is open before the
  // nested table opens.
  while (nextTableStart_ == position) {
    const std::size_t table = nextTable_++;
    readNextTableStart();
    opening_ = position;
    open_.push_back({table});
    openTable(table);
    openRow(table, 0);
    openCell(table, 0, 0);
  }
}

void FragmentWalker::tableMark(RunStyle style, Position position) {
  if (nextMark_ >= markCount_ || open_.empty())
    return;
  const Fragment::MarkCopy mark = nextMarkRead_ ? nextMarkCopy_ : tables_.mark(nextMark_);
  ++nextMark_;
  nextMarkRead_ = false;
  OpenTable &open = open_.back();
  const std::size_t table = open.index;
  opening_ = position + 1;
  if (mark.cell >= 0) {
    closeCell(table, open.row, style, position);
    // In a row of two cells the first mark opens cell 1, the second opens nothing, and the third,
    // the row's own, closes the row.
    if (++open.cell < tables_.cellCount(table, open.row))
      openCell(table, open.row, open.cell);
    return;
  }
  closeRow(table, open.row);
  open.cell = 0;
  if (++open.row < tables_.rowCount(table)) {
    openRow(table, open.row);
    openCell(table, open.row, 0);
    return;
  }
  // Popped first, so that inTable() inside closeTable tells of the enclosing table.
  open_.pop_back();
  closeTable();
}

} // namespace host::word::docx
