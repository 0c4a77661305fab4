/*
 * Builds the tables that the table tests start from and gives their cells known formats, working
 * through the current selection.
 */
#include "kivo/word/services/table_services_fixture.h"

#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/capi/word_api_tables.h"

namespace kivo_test {

void TableServicesTest::makeTable(long at, const std::string &rows) {
  setSelectionRange(at, at);
  wordInsertText(rows);
  // Counts one position for each byte, so the rows have to be plain ASCII.
  setSelectionRange(at, at + static_cast<long>(rows.size()));
  wordTextToTableWithSeparator(";");
  setSelectionRange(at, at);
  writeTableBorders(4, 6, 8, 12, 2, 2, 5);
}

void TableServicesTest::formatCells(int count) {
  collapseSelectionToStart();
  wordSelectCurrentCell();
  // Cell 2, for example, gets "w2", 2 and 12.
  for (int cell = 0; cell < count; ++cell) {
    std::string width = "w" + std::to_string(cell);
    wordSetCellFormat(width, static_cast<short>(cell), static_cast<short>(cell + 10));
    wordMoveToNextCell();
  }
}

} // namespace kivo_test
