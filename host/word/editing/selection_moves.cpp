// Moving the selection by unit, with and without Extend; lines without layout.
#include "host/word/editing/selection.h"

#include "host/word/editing/editing_error.h"
#include "host/word/editing/text_units.h"
#include "host/word/editing/word_codes.h"

#include <algorithm>
#include <cstdlib>

namespace host::word {

namespace {

// The cell after (or before) the one at `location`, in reading order; nothing at the table's
// edge.
std::optional<std::pair<std::size_t, std::size_t>> neighbourCell(const CellLocation &location,
                                                                 bool forward) {
  const Table &table = *location.table;
  std::size_t cells = table.row(location.row).cellCount();
  // On a row's end mark the cell is negative, so the first test fails and the move goes on to the
  // next row. In a row of three cells, cell 2 does the same, since 3 < 3 is false.
  if (forward) {
    if (location.cell >= 0 && static_cast<std::size_t>(location.cell) + 1 < cells)
      return std::pair{location.row, static_cast<std::size_t>(location.cell) + 1};
    if (location.row + 1 < table.rowCount())
      return std::pair{location.row + 1, std::size_t{0}};
    return std::nullopt;
  }
  // Going back from the row's end mark reaches the last cell of that same row.
  if (location.cell < 0)
    return std::pair{location.row, cells - 1};
  if (location.cell > 0)
    return std::pair{location.row, static_cast<std::size_t>(location.cell) - 1};
  if (location.row > 0)
    return std::pair{location.row - 1, table.row(location.row - 1).cellCount() - 1};
  return std::nullopt;
}

bool isRowEndMark(const Document &document, Position position) {
  // The length is checked first because charAt needs a position inside the story. Ordinary cells
  // end in the same character, so cellAt must then tell a row's end from a cell's.
  if (position >= document.length() || document.charAt(position) != wch::CellMark)
    return false;
  std::optional<CellLocation> at = document.cellAt(position);
  return at && at->cell < 0;
}

// Word extends a selection over a field as one unit: a character step across the field's begin
// or end character takes in the whole field, so that formatting and deleting reach all of it.
Position acrossWholeField(const Document &document, Position from, Position to, bool forward) {
  // At the end of the story from can equal the length, so this has to return before a character is
  // read there.
  if (to == from)
    return to;
  // For a field covering 10 to 20, a step right from 10 lands on 20, and a step left from 20 sees
  // the end character at 19 and lands on 10.
  if (forward && document.charAt(from) == wch::FieldBegin)
    if (Field *field = document.fieldBeginningAtOrAfter(from))
      return document.fieldRange(*field).end;
  if (!forward && document.charAt(to) == wch::FieldEnd)
    if (Field *field = document.innermostFieldAt(to))
      return document.fieldRange(*field).start;
  return to;
}

} // namespace

// Returning from itself signals that no move was possible, and the moving loops stop on it.
Position Selection::step(int unitCode, Position from, bool forward, bool extend) const {
  // An extended selection may take in the final paragraph mark, but an insertion point must stay
  // before it.
  Position limit = extend ? storyLength(document_, story_) : lastInsertionPoint(document_, story_);
  switch (unitCode) {
  case unit::Character: {
    Position to = forward ? std::min(from + 1, limit) : std::max<Position>(from - 1, 0);
    return extend && story_ == StoryKind::Main ? acrossWholeField(document_, from, to, forward)
                                               : to;
  }
  case unit::Word:
    return forward ? std::min(nextWordStart(document_, story_, from), limit)
                   : previousWordStart(document_, story_, from);
  case unit::Paragraph:
  case unit::Line: {
    auto bounds = [&](Position p) {
      return unitCode == unit::Line ? lineAt(document_, story_, p)
                                    : paragraphAt(document_, story_, p);
    };
    if (forward)
      return std::min(bounds(from).end, limit);
    Position start = bounds(from).start;
    // Going back first reaches the start of the current line or paragraph, and from there the
    // start of the previous one. With paragraphs at 0 to 5 and 5 to 12, 8 goes to 5 and 5 goes to
    // 0; position 0 stays put.
    return start < from || from == 0 ? start : bounds(from - 1).start;
  }
  case unit::Story:
    return forward ? limit : 0;
  case unit::Cell: {
    if (story_ != StoryKind::Main)
      return from;
    std::optional<CellLocation> at = document_.cellAt(from);
    if (!at)
      return from;
    auto next = neighbourCell(*at, forward);
    return next ? document_.cellRange(*at->table, next->first, next->second).start : from;
  }
  default:
    throw EditingError(EditingErrorCode::BadArgument, "this unit cannot be moved by");
  }
}

void Selection::moveActiveTo(Position position, bool extend) {
  if (!extend) {
    place({position, position}, false);
    return;
  }
  // The anchor is the end that is not active. When the move crosses it, the ends swap roles: from
  // 5 to 8 with the end active, moving to 3 gives 3 to 5 with the start active.
  Position anchor = startActive_ ? end() : start();
  if (position < anchor)
    place({position, anchor}, true);
  else
    place({anchor, position}, false);
}

int Selection::moveHorizontally(int unitCode, int count, bool extend, bool forward) {
  // A negative count reverses the direction, but the result is still a count of units, not a
  // signed distance.
  if (count < 0) {
    forward = !forward;
    count = -count;
  }
  int moved = 0;
  if (!extend && !isCollapsed() && count > 0) {
    // Without Extend a selection first collapses toward the move; that counts as one unit.
    collapse(forward ? collapse::End : collapse::Start);
    // A count of 3 on an extended selection is therefore one collapse and two steps.
    ++moved;
    --count;
  }
  for (; count > 0; --count) {
    // Read again on each pass, since place() may have clamped the previous move.
    Position from = extend ? activePosition() : start();
    Position to = step(unitCode, from, forward, extend);
    if (to == from)
      break;
    moveActiveTo(to, extend);
    ++moved;
  }
  return moved;
}

int Selection::moveLeft(int unitCode, int count, bool extend) {
  return moveHorizontally(unitCode, count, extend, false);
}

int Selection::moveRight(int unitCode, int count, bool extend) {
  return moveHorizontally(unitCode, count, extend, true);
}

// The column is the offset into the line to aim for; the result is from when there is no line to
// go to.
Position Selection::lineStep(Position from, bool down, Position column) const {
  Position length = storyLength(document_, story_);
  TextRange line = lineAt(document_, story_, from);
  std::optional<TextRange> target;
  std::optional<CellLocation> at;
  if (story_ == StoryKind::Main)
    at = document_.cellAt(from);
  if (at) {
    // Inside a table: the next line of the same cell, else the same column of the neighbouring
    // row, else the line beside the table.
    const Table &table = *at->table;
    // A row's end mark has no cell, so a range of one character stands in. Both tests for another
    // line within the cell then fail, and the move goes straight to the neighbouring row, using
    // the last cell's column.
    TextRange cell =
        at->cell >= 0 ? document_.cellRange(table, at->row, at->cell) : TextRange{from, from + 1};
    // This is a cell index and hides the parameter of the same name, which is an offset into the
    // line and applies again at the return.
    std::size_t column =
        at->cell >= 0 ? static_cast<std::size_t>(at->cell) : table.row(at->row).cellCount() - 1;
    TextRange whole = document_.tableRange(table);
    if (down && line.end < cell.end) {
      target = lineAt(document_, story_, line.end);
    } else if (!down && line.start > cell.start) {
      target = lineAt(document_, story_, line.start - 1);
    } else if (down ? at->row + 1 < table.rowCount() : at->row > 0) {
      std::size_t row = down ? at->row + 1 : at->row - 1;
      // Rows can differ in length: from cell 3, a row of two cells is entered at cell 1.
      std::size_t cellIndex = std::min(column, table.row(row).cellCount() - 1);
      TextRange neighbour = document_.cellRange(table, row, cellIndex);
      // Moving down enters the cell at its first line, moving up at its last, found through the
      // cell's closing mark.
      target = lineAt(document_, story_, down ? neighbour.start : neighbour.end - 1);
    } else if (down ? whole.end < length : whole.start > 0) {
      target = lineAt(document_, story_, down ? whole.end : whole.start - 1);
    }
  } else if (down ? line.end < length : line.start > 0) {
    target = lineAt(document_, story_, down ? line.end : line.start - 1);
  }
  // A row's end mark is no line of its own: step over it.
  while (target && story_ == StoryKind::Main && isRowEndMark(document_, target->start)) {
    // When a row's end mark is the last thing in that direction, there is no line beyond it and
    // the position stays unchanged.
    if (down ? target->end >= length : target->start == 0)
      target.reset();
    else
      target = lineAt(document_, story_, down ? target->end : target->start - 1);
  }
  if (!target)
    return from;
  // A line too short for the column gives its last character, not the start of the following line:
  // column 12 on a line from 20 to 28 yields 27.
  return std::min(target->start + column, target->end - 1);
}

int Selection::moveVertically(int unitCode, int count, bool extend, bool down) {
  if (unitCode != unit::Line && unitCode != unit::Paragraph)
    throw EditingError(EditingErrorCode::BadArgument,
                       "moving up or down takes a line or paragraph");
  if (count < 0) {
    down = !down;
    count = -count;
  }
  // Unlike the horizontal moves, this collapse is not counted as a unit.
  if (!extend && !isCollapsed())
    collapse(down ? collapse::End : collapse::Start);
  Position from = extend ? activePosition() : start();
  // Measured once before the loop, so crossing a short line does not lose the column: a longer
  // line further on gets it back. Paragraph moves ignore it.
  Position column = from - lineAt(document_, story_, from).start;
  int moved = 0;
  for (; moved < count; ++moved) {
    Position to = unitCode == unit::Line ? lineStep(from, down, column)
                                         : step(unit::Paragraph, from, down, extend);
    if (to == from)
      break;
    moveActiveTo(to, extend);
    from = to;
  }
  return moved;
}

int Selection::moveUp(int unitCode, int count, bool extend) {
  return moveVertically(unitCode, count, extend, false);
}

int Selection::moveDown(int unitCode, int count, bool extend) {
  return moveVertically(unitCode, count, extend, true);
}

int Selection::moveEnd(int unitCode, int count) {
  bool forward = count >= 0;
  int moved = 0;
  TextRange target = range();
  for (int left = std::abs(count); left > 0; --left) {
    // Steps as if extending, so the end may pass the final paragraph mark and takes in fields
    // whole.
    Position to = step(unitCode, target.end, forward, true);
    if (to == target.end)
      break;
    target.end = to;
    // Moving the end left past the start pulls the start along. In plain text, 5 to 8 moved by -4
    // characters ends at {4, 4} and returns -4.
    target.start = std::min(target.start, to);
    ++moved;
  }
  place(target, false);
  return forward ? moved : -moved;
}

int Selection::homeKey(int unitCode, bool extend) {
  Position from = activePosition();
  Position to = from;
  if (unitCode == unit::Line) {
    to = lineAt(document_, story_, from).start;
  } else if (unitCode == unit::Story) {
    to = 0;
  } else if (unitCode == unit::Row) {
    checkMain("HomeKey by row");
    std::optional<CellLocation> at = document_.cellAt(from);
    if (!at)
      throw EditingError(EditingErrorCode::NotAvailable, "the selection is not in a table");
    to = document_.rowRange(*at->table, at->row).start;
  } else {
    throw EditingError(EditingErrorCode::BadArgument, "HomeKey takes a line, story or row");
  }
  // This runs even when the distance is zero, so without Extend an extended selection still
  // collapses.
  moveActiveTo(to, extend);
  return static_cast<int>(std::abs(from - to));
}

int Selection::endKey(int unitCode, bool extend) {
  Position from = activePosition();
  Position to = from;
  if (unitCode == unit::Line) {
    // The line's end is the start of the next line, so the insertion point goes before the last
    // character to remain on this one.
    to = lineAt(document_, story_, from).end - 1;
  } else if (unitCode == unit::Story) {
    // Only with Extend can the final paragraph mark be reached.
    to = extend ? storyLength(document_, story_) : lastInsertionPoint(document_, story_);
  } else if (unitCode == unit::Row) {
    checkMain("EndKey by row");
    std::optional<CellLocation> at = document_.cellAt(from);
    if (!at)
      throw EditingError(EditingErrorCode::NotAvailable, "the selection is not in a table");
    const TableRow &row = at->table->row(at->row);
    // This stops before the last cell's mark, and so before the row's end mark too.
    to = document_.cellRange(*at->table, at->row, row.cellCount() - 1).end - 1;
  } else {
    throw EditingError(EditingErrorCode::BadArgument, "EndKey takes a line, story or row");
  }
  moveActiveTo(to, extend);
  return static_cast<int>(std::abs(to - from));
}

int Selection::expand(int unitCode) {
  TextRange before = range();
  TextRange after = before;
  // The last selected character decides the closing unit, not the end position, which may already
  // belong to the next one. For 5 to 10 with a paragraph ending at 10, last is 9 and the following
  // paragraph stays out. An insertion point uses its own position.
  Position last = std::max(before.start, before.end - 1);
  switch (unitCode) {
  case unit::Character:
    // An insertion point grows by one character; a selection that already holds one is left as it
    // is.
    after.end = std::max(before.end, std::min(before.start + 1, storyLength(document_, story_)));
    break;
  case unit::Word:
    // Searching back from one past the start finds the word holding it, even when the start is
    // already a word start. With a word at 5 to 9 selected, the search from 6 gives 5; the end
    // goes back from 9 to 5 and forward to 9, so nothing grows.
    after.start = previousWordStart(document_, story_, before.start + 1);
    after.end =
        nextWordStart(document_, story_,
                      previousWordStart(document_, story_, std::max(before.end, before.start + 1)));
    break;
  case unit::Line:
    after = {lineAt(document_, story_, before.start).start, lineAt(document_, story_, last).end};
    break;
  case unit::Paragraph:
    after = {paragraphAt(document_, story_, before.start).start,
             paragraphAt(document_, story_, last).end};
    break;
  case unit::Story:
    after = {0, storyLength(document_, story_)};
    break;
  case unit::Cell:
  case unit::Row:
  case unit::Table: {
    checkMain("Expand by a table unit");
    std::optional<CellLocation> first = document_.cellAt(before.start);
    std::optional<CellLocation> final = document_.cellAt(last);
    // Both ends must lie in the same table as cellAt reports it; a selection running from one
    // table into another is refused.
    if (!first || !final || first->table != final->table)
      throw EditingError(EditingErrorCode::NotAvailable, "the selection is not in one table");
    const Table &table = *first->table;
    if (unitCode == unit::Table)
      after = document_.tableRange(table);
    else if (unitCode == unit::Row || first->cell < 0 || final->cell < 0)
      after = {document_.rowRange(table, first->row).start,
               document_.rowRange(table, final->row).end};
    else
      after = {document_.cellRange(table, first->row, first->cell).start,
               document_.cellRange(table, final->row, final->cell).end};
    break;
  }
  default:
    throw EditingError(EditingErrorCode::BadArgument, "this unit cannot be expanded to");
  }
  place(after, false);
  // The result is the growth in characters, which is zero when the selection already filled the
  // unit.
  return static_cast<int>((after.end - after.start) - (before.end - before.start));
}

// Covers the final paragraph mark too, which an extended range may include.
void Selection::wholeStory() { place({0, storyLength(document_, story_)}, false); }

} // namespace host::word
