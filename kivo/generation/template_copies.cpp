// Copying the template's text into the report at its insertion point: ranges piece by piece
// through the clipboard or filled in one step where they hold only text and comments, table rows
// whole or filled, the cells of a row one by one, and empty rows.
#include "kivo/generation/generation_steps.h"

#include "kivo/generation/cell_mark.h"
#include "kivo/generation/output_markup.h"
#include "kivo/generation/row_cells.h"

#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/automation/word_basic_facade.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/capi/word_api_tables.h"
#include "kivo/word/services/selection_helpers.h"

namespace {

// Where a template position stands in its table; row and column -1 outside tables.
struct TablePlace {
  long row = -1;
  long column = -1;
  long tableStart = -1;
  long tableEnd = -1;
  long rowStart = -1;

  [[nodiscard]] bool inTable() const { return row >= 1; }
};

// Moves the insertion point to the position to ask where it stands.
TablePlace tablePlaceFrom(int position) {
  setSelectionRange(position, position);
  TablePlace place;
  place.row = getSelectionStartRow();
  // Outside a table the column is -1 like the row; most text is outside, and asking costs.
  place.column = place.inTable() ? getSelectionStartColumn() : -1;
  if (place.inTable()) {
    getTableBounds(position, place.tableStart, place.tableEnd);
    wordSelectTableRow();
    place.rowStart = getSelectionStart();
  }
  return place;
}

// Where each position stands; the selection is put back as it was.
template <class... Positions> auto tablePlacesAt(Positions... positions) {
  const long formerStart = getSelectionStart();
  const long formerEnd = getSelectionEnd();
  std::array<TablePlace, sizeof...(Positions)> places{tablePlaceFrom(positions)...};
  setSelectionRange(formerStart, formerEnd);
  return places;
}

TablePlace tablePlaceAt(int position) { return tablePlacesAt(position)[0]; }

// The template position of the separator's first character in [from, end), counted from
// from; -1 without a separator or when the range holds none. The raw text is searched: a view's
// text leaves out hidden text or field results, and its offsets would not be positions.
int separatorOffset(int from, int end, const KivoString &separator) {
  if (separator.isEmpty() || end <= from) {
    return -1;
  }
  std::size_t length = 1;
  while (length < separator.str().size() && (separator.str()[length] & 0xC0) == 0x80) {
    ++length;
  }
  const std::string text = wordGetRawText(from, end).str();
  const std::size_t at = text.find(separator.str().substr(0, length));
  return at == std::string::npos ? -1 : wordCharacterCount(KivoString(text.substr(0, at)));
}

// The table the end stands in lies further on in the cell that holds the position: the text up to
// that table crosses no cell.
bool holdsTableBefore(int position, const TablePlace &endPlace) {
  if (endPlace.tableStart <= position) {
    return false;
  }
  const std::string text = wordGetRawText(position, static_cast<int>(endPlace.tableStart)).str();
  return text.find(kCellMark) == std::string::npos;
}

// A cell's content, not the row's end mark and not outside the table.
bool isAtCell(int position) {
  const long formerStart = getSelectionStart();
  const long formerEnd = getSelectionEnd();
  setSelectionRange(position, position);
  const bool atCell = getSelectionStartRow() >= 1 && isAtEndOfRowMarker() == 0;
  setSelectionRange(formerStart, formerEnd);
  return atCell;
}

// Empties every cell of the row at the position; the insertion point ends in its first cell.
void emptyRowAt(long position) {
  setSelectionRange(position, position);
  wordSelectTableRow();
  const long rowStart = getSelectionStart();
  long at = rowStart;
  for (;;) {
    setSelectionRange(at, at);
    if (getSelectionStartRow() < 1 || isAtEndOfRowMarker() != 0) {
      break;
    }
    wordBasicEditGoto("\\Cell");
    if (getSelectionEnd() > getSelectionStart()) {
      deleteAtSelection(1, 1);
    }
    at = getSelectionStart() + 1;
  }
  setSelectionRange(rowStart, rowStart);
}

} // namespace

bool KivoGenerationSteps::copyRange(KivoStatus &status, int start, int end, int hideFirstParagraph,
                                    const KivoRenamedComment *renamed) {
  // The report's insertion point is asked for only when the first paragraph is hidden, or when
  // this copy makes the report: every switch of windows costs.
  long reportBegin = 0;
  status = okStatus();
  bool renamedDone = false;
  if (hideFirstParagraph != 0 || !hasReport()) {
    activateReport(status);
    if (!status.isOk()) {
      return false;
    }
    reportBegin = getSelectionStart();
    activateTemplate();
  }
  // Most templates hold no table, and asking where a position stands moves the selection twice.
  const auto [startPlace, endPlace] =
      activeDocumentHasTables() != 0 ? tablePlacesAt(start, end) : std::array<TablePlace, 2>{};
  int from = start;
  TablePlace fromPlace = startPlace;
  int lastCopied = start - 1;

  if (fromPlace.inTable() && endPlace.inTable() && endPlace.tableStart >= fromPlace.tableEnd) {
    // The range leaves one table for a later one: the rest of the first goes row by row.
    from = copyRestOfRow(from);
    copyWholeRows(from, fromPlace.tableEnd);
    from = static_cast<int>(fromPlace.tableEnd);
    fromPlace = tablePlaceAt(from);
    lastCopied = from - 1;
  }
  bool rowsCopied = false;
  if (!endPlace.inTable()) {
    if (fromPlace.inTable()) {
      // The table's later rows go row by row too, so that they join the report's table rather
      // than start a table of their own after it.
      from = copyWholeRows(copyRestOfRow(from), fromPlace.tableEnd);
      lastCopied = from - 1;
    }
    // Only the first separator of a range stands for a move to the next cell of the report.
    const int offset = separatorOffset(from, end, fieldSeparator_);
    if (offset > 0) {
      renamedDone = copyPiece(from, from + offset, renamed);
      moveInReport(1);
      lastCopied = from + offset;
    } else if (offset == 0) {
      moveInReport(1);
      lastCopied = from;
    }
  } else if (!fromPlace.inTable() || holdsTableBefore(from, endPlace)) {
    if (endPlace.tableStart > from) {
      renamedDone = copyPiece(from, static_cast<int>(endPlace.tableStart), renamed);
    }
    from = copyWholeRows(static_cast<int>(endPlace.tableStart), endPlace.rowStart);
    rowsCopied = true;
  } else if (fromPlace.tableStart == endPlace.tableStart && endPlace.row > fromPlace.row) {
    from = copyRestOfRow(from);
    from = copyWholeRows(from, endPlace.rowStart);
    rowsCopied = true;
  }
  if (endPlace.inTable()) {
    if (rowsCopied) {
      copyEmptyRow(static_cast<int>(endPlace.rowStart));
      from = static_cast<int>(endPlace.rowStart);
    }
    lastCopied = from - 1;
    int position = from;
    for (long column = tablePlaceAt(position).column; column >= 1 && column < endPlace.column;
         ++column) {
      copyCell(column, &position, &lastCopied, 0);
    }
    lastCopied = position - 1;
  }
  if (lastCopied + 1 < end) {
    renamedDone = copyPiece(lastCopied + 1, end, renamed) || renamedDone;
  }
  if (hideFirstParagraph != 0) {
    hideReportParagraphFrom(reportBegin);
  }
  return renamedDone;
}

bool KivoGenerationSteps::copyFilledRange(int start, int end, const std::vector<long> &spans,
                                          const std::vector<KivoString> &texts,
                                          const KivoRenamedComment *renamed) {
  if (!hasReport() || fontFromLanguage_ || separatorOffset(start, end, fieldSeparator_) >= 0) {
    return false;
  }
  if (activeDocumentHasTables() != 0) {
    const auto [startPlace, endPlace] = tablePlacesAt(start, end);
    if (startPlace.inTable() || endPlace.inTable()) {
      return false;
    }
  }
  return reportWindow_.fillIntoSelection(reportName_, start, end, spans, texts, renamed) != 0;
}

bool KivoGenerationSteps::copyFilledRow(int start, int end, std::vector<long> spans,
                                        std::vector<KivoString> texts,
                                        const KivoRenamedComment *renamed) {
  if (!hasReport() || fontFromLanguage_ || separatorOffset(start, end, fieldSeparator_) >= 0 ||
      tablePlaceAt(start).rowStart != start) {
    return false;
  }
  const long formerStart = getSelectionStart();
  const long formerEnd = getSelectionEnd();
  setSelectionRange(start, start);
  wordSelectTableRow();
  const long rowEnd = getSelectionEnd();
  setSelectionRange(formerStart, formerEnd);
  // After the region only the last cell's rest, then its cell mark and the row's end mark.
  const std::string rest = wordGetRawText(end, static_cast<int>(rowEnd)).str();
  if (rest.size() < 2 || rest.find(kCellMark) != rest.size() - 2 || rest.back() != kCellMark) {
    return false;
  }
  const long lastCellMark = rowEnd - 2;
  if (end < lastCellMark) {
    // What follows the region in its cell (the REPEAT's end) is not copied per object.
    spans.insert(spans.end(), {end, lastCellMark, end});
    texts.emplace_back();
  }
  return reportWindow_.fillIntoSelection(reportName_, start, static_cast<int>(rowEnd), spans, texts,
                                         renamed) != 0;
}

void KivoGenerationSteps::copyCell(long column, int *position, int *lastCopied, int lastInRow) {
  setSelectionRange(*position, *position);
  long next = *position;
  for (;;) {
    if (moveDownParagraphs(1, 0) == 0) {
      break;
    }
    next = getSelectionStart();
    const long at = getSelectionStartColumn();
    if (at < 0 || at > column) {
      break;
    }
  }
  *lastCopied = static_cast<int>(next) - 1;
  if (*lastCopied > *position) {
    copyPiece(*position, *lastCopied);
  }
  // Past the cell's end mark, and past the row's end mark after its last cell.
  moveInReport(lastInRow != 0 ? 2 : 1);
  *position = static_cast<int>(next);
}

void KivoGenerationSteps::copyEmptyRow(int position, int mergesFrom) {
  const KivoString merges = mergesFrom >= 0 ? rowCellMerges(mergesFrom) : KivoString();
  setSelectionRange(position, position);
  wordSelectTableRow();
  copySelectionToClipboard();
  KivoStatus ignored;
  activateReport(ignored);
  const long rowStart = getSelectionStart();
  pasteClipboard();
  emptyRowAt(rowStart);
  if (!merges.isEmpty()) {
    setRowCellMerges(static_cast<int>(rowStart), merges);
  }
  activateTemplate();
  setSelectionRange(position, position);
}

void KivoGenerationSteps::copyTableRow(int position, int *target, int afterMarker) {
  activateTemplate();
  if (afterMarker != 0) {
    setSelectionRange(position, position + 2);
    moveRightChars(1, 0);
  } else {
    setSelectionRange(position, position);
  }
  wordSelectTableRow();
  copySelectionToClipboard();
  setSelectionRange(position, position);
  KivoStatus ignored;
  activateReport(ignored);
  pasteClipboard();
  // The pasted row ends one character before the insertion point.
  emptyRowAt(afterMarker != 0 ? *target : getSelectionStart() - 1);
}

bool KivoGenerationSteps::copyPiece(int from, int to, const KivoRenamedComment *renamed) {
  KivoStatus ignored;
  selectRange(ignored, from, to);
  // A piece of text and comments takes the filled road with no span, so that the renamed
  // comment's copy is made with its text; any other piece is copied as it stands.
  if (renamed != nullptr && renamed->mark >= from && renamed->mark < to &&
      reportWindow_.fillIntoSelection(reportName_, from, to, {}, {}, renamed) != 0) {
    return true;
  }
  (void)reportWindow_.copyIntoSelection(reportName_, from, to);
  return false;
}

int KivoGenerationSteps::copyRestOfRow(int from) {
  int position = from;
  int lastCopied = from - 1;
  for (long column = tablePlaceAt(position).column; isAtCell(position); ++column) {
    copyCell(column, &position, &lastCopied, 0);
  }
  // Past the row's end mark, in the template and in the report.
  moveInReport(1);
  return position + 1;
}

int KivoGenerationSteps::copyWholeRows(int from, long to) {
  int position = from;
  while (position < to) {
    setSelectionRange(position, position);
    wordSelectTableRow();
    const long rowEnd = getSelectionEnd();
    if (rowEnd <= position) {
      break;
    }
    (void)reportWindow_.copyIntoSelection(reportName_, getSelectionStart(), rowEnd);
    position = static_cast<int>(rowEnd);
  }
  return position;
}

void KivoGenerationSteps::hideReportParagraphFrom(long begin) {
  (void)reportWindow_.activate(reportName_);
  const long insertionPoint = getSelectionStart();
  setSelectionRange(begin, begin);
  moveDownParagraphs(1, 1);
  // Only the copied text: the report's own last mark stays visible.
  const long end = std::min<long>(getSelectionEnd(), insertionPoint);
  if (end > begin) {
    KivoStatus ignored;
    selectRange(ignored, static_cast<int>(begin), static_cast<int>(end));
    setSelectionHidden(1);
  }
  setSelectionRange(insertionPoint, insertionPoint);
  activateTemplate();
}

bool KivoGenerationSteps::copyFieldParagraphMark() {
  activateTemplate();
  const long formerStart = getSelectionStart();
  const long formerEnd = getSelectionEnd();
  const bool inTable = isSelectionInTable() != 0;
  moveDownParagraphs(1, 0);
  moveLeftChars(1, 1);
  if (getSelectionText() != KivoString("\r")) {
    const long after = getSelectionEnd();
    setSelectionRange(after, after);
    moveRightChars(1, 1);
  }
  copySelectionToClipboard();
  setSelectionRange(formerStart, formerEnd);
  (void)reportWindow_.activate(reportName_);
  return inTable;
}
