// The shapes of a REPEAT over table rows that the report cannot be written in. Each is told as a
// template error at the command to change, with how to write it, before anything is written:
// otherwise the report would lose rows silently or the run would fail with no place.
#include "kivo/generation/generator.h"

#include "kivo/foundation/messages.h"
#include "kivo/generation/cell_mark.h"
#include "kivo/generation/generation_status_codes.h"
#include "kivo/generation/marker_search.h"
#include "kivo/generation/output_markup.h"
#include "kivo/generation/row_cells.h"
#include "kivo/generation/table_rows.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/capi/word_api_tables.h"
#include "kivo/word/services/selection_helpers.h"

#include <algorithm>

namespace {

struct TableBounds {
  long start = -1;
  long end = -1;

  friend bool operator==(const TableBounds &, const TableBounds &) = default;
};

// The innermost table at the position.
TableBounds tableBoundsAt(int position) {
  TableBounds bounds;
  getTableBounds(position, bounds.start, bounds.end);
  return bounds;
}

// The start of the row at the position, and the position after its end mark.
std::pair<int, int> rowBoundsAt(int position) {
  const auto [start, end] = tableRowBoundsAt(position);
  return {static_cast<int>(start), static_cast<int>(end)};
}

// A cell of the rows from the one that holds `first` to the one that holds `last` before the last
// row's last cell holds a table of its own, or that last cell begins with one.
bool rowsHoldTableBeforeText(int first, int last) {
  const TableBounds table = tableBoundsAt(first);
  const int rowsStart = rowBoundsAt(first).first;
  const int rowsEnd = rowBoundsAt(last).second;
  const std::string text = wordGetRawText(rowsStart, rowsEnd).str();
  bool tableSeen = false;
  int lastCellStart = rowsStart;
  for (std::size_t at = text.find(kCellMark); at != std::string::npos;
       at = text.find(kCellMark, at + 1)) {
    const int mark = rowsStart + wordCharacterCount(KivoString(text.substr(0, at).c_str()));
    if (!(tableBoundsAt(mark) == table)) {
      tableSeen = true;
    } else if (mark < rowsEnd - 2) {
      if (tableSeen) {
        return true;
      }
      lastCellStart = mark + 1;
    }
  }
  return tableSeen && !(tableBoundsAt(lastCellStart) == table);
}

// A cell of the rows from the one that holds `first` to the one that holds `last` holds a table
// of its own.
bool rowsHoldTable(int first, int last) {
  const TableBounds table = tableBoundsAt(first);
  const int rowsStart = rowBoundsAt(first).first;
  const std::string text = wordGetRawText(rowsStart, rowBoundsAt(last).second).str();
  int mark = rowsStart;
  std::size_t counted = 0;
  for (std::size_t at = text.find(kCellMark); at != std::string::npos;
       at = text.find(kCellMark, at + 1)) {
    mark += wordCharacterCount(KivoString(text.substr(counted, at - counted).c_str()));
    counted = at;
    if (!(tableBoundsAt(mark) == table)) {
      return true;
    }
  }
  return false;
}

// Where the text a reader sees after the position in the cell that holds it starts, at its first
// word when it has one; -1 when the cell holds none after the position.
int textAfterInCell(int position) {
  const auto [rowStart, rowEnd] = rowBoundsAt(position);
  const std::string text = wordGetRawText(position + 1, rowEnd - 2).str();
  const auto isText = [](char c) { return static_cast<unsigned char>(c) >= ' '; };
  const auto isWord = [](char c) { return static_cast<unsigned char>(c) > ' '; };
  auto at = std::find_if(text.begin(), text.end(), isWord);
  if (at == text.end()) {
    at = std::find_if(text.begin(), text.end(), isText);
  }
  if (at == text.end()) {
    return -1;
  }
  return position + 1 + wordCharacterCount(KivoString(std::string(text.begin(), at)));
}

// A place in the last row the REPEAT repeats: the ENDREP's row when it stands in the REPEAT's
// table, which the REPEAT's rows then reach down to.
int lastRepeatedRowAt(int start, int end) {
  return getColumnAt(end) >= 0 && tableBoundsAt(end) == tableBoundsAt(start) ? end : start;
}

// The row of `rows` that holds the position; null when none does.
const KivoTableRow *rowHolding(const std::optional<std::vector<KivoTableRow>> &rows, int position) {
  if (!rows) {
    return nullptr;
  }
  const auto after =
      std::upper_bound(rows->begin(), rows->end(), position,
                       [](int at, const KivoTableRow &row) { return at < row.start; });
  return after != rows->begin() && position < std::prev(after)->end ? &*std::prev(after) : nullptr;
}

// The count of cells of each row from the one at `start` to the one at `end`: from `table`'s rows
// where they hold it, else by walking the row's cells.
std::vector<std::size_t> rowCellCounts(const std::optional<std::vector<KivoTableRow>> &table,
                                       int start, int end) {
  std::vector<std::size_t> counts;
  for (int row = start; row <= end;) {
    const KivoTableRow *known = rowHolding(table, row);
    counts.push_back(known != nullptr ? static_cast<std::size_t>(known->cells)
                                      : rowCellMerges(row).str().size());
    const int next = known != nullptr ? static_cast<int>(known->end) : rowBoundsAt(row).second;
    if (next <= row) {
      break;
    }
    row = next;
  }
  return counts;
}

} // namespace

bool KivoGeneratorCore::keptRowsFitRepeatRow(const KivoMarker &master, const KivoMarker &repeat,
                                             const KivoMarker &endRepeat) {
  // A later run meets every record's row here: the table's rows are read once, not walked
  // cell by cell.
  const auto table = plainTableRowsAt(repeat.getPosition());
  const std::vector<std::size_t> repeated =
      rowCellCounts(table, repeat.getPosition(), endRepeat.getPosition());
  int depth = 0;
  const KivoMarker *kept = nullptr;
  for (const KivoMarker *m = master.following(); m != nullptr && m != &repeat; m = m->following()) {
    if (!m->isLink()) {
      continue;
    }
    if (m->getEndFlag() == 0 && depth++ == 0) {
      kept = m;
    } else if (m->getEndFlag() != 0 && --depth == 0 && kept != nullptr) {
      const std::vector<std::size_t> rows =
          rowCellCounts(table, kept->getPosition(), m->getPosition());
      if (!table && rows.size() < repeated.size() &&
          rowsHoldTable(kept->getPosition(), m->getPosition())) {
        // An earlier version ran this document in place and kept the REPEAT's row as text, which
        // turned the table in its cell into rows of the REPEAT's own: a record's row would be
        // made of them.
        logPairingFailure(kStructureErrorCode, kMsgTableInRepeatedRowInPlace, kept->getPosition());
        return false;
      }
      if (!table && rowsHoldTable(kept->getPosition(), m->getPosition())) {
        // The template's rows hold no table here (a run in place refuses one), so a person put it
        // in a record's row, which is written again from the template's and would lose it.
        logPairingFailure(kStructureErrorCode, kMsgTableInKeptRowInPlace, kept->getPosition());
        return false;
      }
      for (std::size_t row = 0; row < std::min(rows.size(), repeated.size()); ++row) {
        if (rows[row] != repeated[row]) {
          const std::string counts = std::to_string(rows[row]) +
                                     " cells where its template row has " +
                                     std::to_string(repeated[row]);
          logPairingFailure(kStructureErrorCode, kMsgKeptRowCellsDiffer, kept->getPosition(),
                            commandNameOf(KivoString(repeat.getText())),
                            KivoString(counts.c_str()));
          return false;
        }
      }
    }
  }
  return true;
}

bool KivoGeneratorCore::tableRowShapeServed(const KivoMarker &master, const KivoMarker &repeat,
                                            const KivoMarker &endRepeat) {
  const int start = repeat.getPosition();
  const int end = endRepeat.getPosition();
  if (getColumnAt(start) < 0) {
    return true;
  }
  const long formerStart = getSelectionStart();
  const long formerEnd = getSelectionEnd();
  KivoMessageId refusal = 0;
  int at = start;
  // In place, each nested level's REPEAT would have to stay in a row of the table, which the
  // saved document shows as an empty row.
  if (mode_ == 0 && repeat.getRecursionLevel() == 0 && repeatGrowsLevels(repeat.getText())) {
    refusal = kMsgRecursiveTableRowInPlace;
    at = master.getPosition();
  } else if (mode_ == 0 && isTableInCellAt(start)) {
    // Generated in place, the REPEAT's own row would stay a hidden row of the table in the cell
    // instead of being kept as text for the next run.
    refusal = kMsgTableRowInCell;
  } else if (getColumnAt(end) >= 0 && tableBoundsAt(end) == tableBoundsAt(start) &&
             getColumnAt(end) != getColumnAt(rowBoundsAt(end).second - 2)) {
    refusal = kMsgEndRepeatBeforeLastCell;
    at = end;
  } else if (rowBoundsAt(lastRepeatedRowAt(start, end)).second < tableBoundsAt(start).end) {
    // The table's rows after the repeated one would be lost from the report.
    refusal = kMsgRowAfterRepeatedRow;
    at = master.getPosition();
  } else if (rowsHoldTableBeforeText(start, lastRepeatedRowAt(start, end))) {
    // The rows' cells are copied one by one up to the last, whose rest is copied whole after
    // its first paragraph.
    refusal = kMsgTableInRepeatedRow;
  } else if (mode_ == 0 && rowsHoldTable(start, lastRepeatedRowAt(start, end))) {
    // The REPEAT's own row is kept as text for the next run, and text holds no table: its rows
    // would become rows of the REPEAT's table.
    refusal = kMsgTableInRepeatedRowInPlace;
  }
  const int leftOut =
      refusal == 0 && getColumnAt(end) >= 0 && tableBoundsAt(end) == tableBoundsAt(start)
          ? textAfterInCell(end)
          : -1;
  if (leftOut >= 0) {
    // Each object's row is written up to the ENDREP; what follows it is told at its own place,
    // not lost silently.
    logMessage(okStatus(), loadString(kMsgTextAfterEndRepeatInRow), leftOut);
  }
  setSelectionRange(formerStart, formerEnd);
  if (refusal == 0) {
    // In place, a person may have added or removed a column of the rows a run wrote.
    return mode_ != 0 || keptRowsFitRepeatRow(master, repeat, endRepeat);
  }
  logPairingFailure(kStructureErrorCode, refusal, at);
  return false;
}
