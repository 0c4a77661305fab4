#include "kivo/generation/row_cells.h"

#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/capi/word_api_tables.h"

namespace {

// Calls `visit` with the insertion point in each cell of the row that holds the position, in
// order, while it answers true; the selection is left as it was.
template <typename Visit> void forEachCellOfRow(int position, Visit visit) {
  const long formerStart = getSelectionStart();
  const long formerEnd = getSelectionEnd();
  setSelectionRange(position, position);
  wordSelectTableRow();
  const long rowStart = getSelectionStart();
  setSelectionRange(rowStart, rowStart);
  const long row = getSelectionStartRow();
  for (std::size_t cell = 0; visit(cell); ++cell) {
    if (wordMoveToNextCell() == 0 || getSelectionStartRow() != row) {
      break;
    }
  }
  setSelectionRange(formerStart, formerEnd);
}

} // namespace

KivoString rowCellMerges(int position) {
  std::string merges;
  forEachCellOfRow(position, [&merges](std::size_t) {
    merges += static_cast<char>('0' + wordGetCellVerticalMerge());
    return true;
  });
  return KivoString(std::move(merges));
}

void setRowCellMerges(int position, const KivoString &merges) {
  const std::string &digits = merges.str();
  forEachCellOfRow(position, [&digits](std::size_t cell) {
    if (cell >= digits.size()) {
      return false;
    }
    wordSetCellVerticalMerge(static_cast<short>(digits[cell] - '0'));
    return true;
  });
}
