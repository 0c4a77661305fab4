/*
 * Works out where table rows start and end and how many cells they hold, and turns a range's raw
 * text into plain words. One path selects row after row and counts cell marks in each row's text,
 * with its callers putting the former selection back; the other takes the whole table from
 * tableRowCellsAt and checks those counts against the marks in the text.
 */
#include "kivo/generation/table_rows.h"

#include "kivo/generation/cell_mark.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/capi/word_api_tables.h"
#include "kivo/word/services/selection_helpers.h"

#include <algorithm>
#include <string>

namespace {

// Where the row that holds the position starts, and the position past its end mark; the row is
// left selected.
std::pair<long, long> selectRowAt(long position) {
  // Collapsed to the position first, because the row selection starts from wherever the selection
  // stands.
  setSelectionRange(position, position);
  wordSelectTableRow();
  return {getSelectionStart(), getSelectionEnd()};
}

// The rows, read with the selection moved from row to row.
std::optional<std::vector<KivoTableRow>> rowsHolding(long from, long to) {
  if (getColumnAt(static_cast<int>(from)) < 0 || getColumnAt(static_cast<int>(to)) < 0) {
    return std::nullopt;
  }
  long tableStart = -1;
  long tableEnd = -1;
  getTableBounds(from, tableStart, tableEnd);
  long toStart = -1;
  long toEnd = -1;
  getTableBounds(to, toStart, toEnd);
  // Both ends of the innermost table must agree, so a position in a table nested in a cell doesn't
  // match one in the outer table.
  if (toStart != tableStart || toEnd != tableEnd) {
    return std::nullopt;
  }
  std::vector<KivoTableRow> rows;
  for (long at = from; at <= to;) {
    const auto [start, end] = selectRowAt(at);
    // An empty selection would leave the position where it is and the loop endless; the rows read
    // so far are still returned.
    if (end <= start) {
      break;
    }
    // Each cell ends with a mark, and the row with one more.
    const std::string text =
        wordGetRawText(static_cast<std::int32_t>(start), static_cast<std::int32_t>(end)).str();
    const auto marks = std::count(text.begin(), text.end(), kCellMark);
    // Four marks give three cells; a text without marks gives 0, not -1.
    rows.push_back({start, end, static_cast<int>(std::max<long>(marks - 1, 0))});
    at = end;
  }
  return rows;
}

} // namespace

std::pair<long, long> tableRowBoundsAt(long position) {
  const long formerStart = getSelectionStart();
  const long formerEnd = getSelectionEnd();
  const std::pair<long, long> bounds = selectRowAt(position);
  setSelectionRange(formerStart, formerEnd);
  return bounds;
}

std::optional<std::vector<KivoTableRow>> tableRowsHolding(long from, long to) {
  const long formerStart = getSelectionStart();
  const long formerEnd = getSelectionEnd();
  // The walk has several exits, so the selection is restored here, once for all of them.
  std::optional<std::vector<KivoTableRow>> rows = rowsHolding(from, to);
  setSelectionRange(formerStart, formerEnd);
  return rows;
}

std::optional<std::vector<KivoTableRow>> plainTableRowsAt(long position) {
  const std::vector<KivoRowCells> read = tableRowCellsAt(position);
  if (read.empty()) {
    return std::nullopt;
  }
  std::vector<KivoTableRow> rows;
  rows.reserve(read.size());
  long marks = 0;
  for (const KivoRowCells &row : read) {
    rows.push_back({row.start, row.end, static_cast<int>(row.cells)});
    marks += row.cells + 1;
  }
  // Each cell ends with a mark, and each row with one more: any other mark is an inner table's.
  const std::string text = wordGetRawText(static_cast<std::int32_t>(read.front().start),
                                          static_cast<std::int32_t>(read.back().end))
                               .str();
  // Rows of 3 and 2 cells account for 4 + 3 = 7 marks; an eighth makes the whole result none.
  if (std::count(text.begin(), text.end(), kCellMark) != marks) {
    return std::nullopt;
  }
  return rows;
}

std::string rangeWords(long start, long end) {
  const std::string raw =
      wordGetRawText(static_cast<std::int32_t>(start), static_cast<std::int32_t>(end)).str();
  std::string words;
  for (const char c : raw) {
    const bool blank = c == ' ' || c == '\t' || c == '\v' || c == '\r' || c == '\a';
    // The cast keeps bytes above 127, which a signed char would make negative and so drop as
    // control characters.
    if (!blank && static_cast<unsigned char>(c) >= ' ') {
      // A run of blanks adds one space and leading ones add none: "A\a\a B" becomes "A B".
      words += c;
    } else if (blank && !words.empty() && words.back() != ' ') {
      words += ' ';
    }
  }
  while (!words.empty() && words.back() == ' ') {
    words.pop_back();
  }
  return words;
}
