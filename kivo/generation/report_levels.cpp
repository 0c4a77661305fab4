// The nested levels of a recursive REPEAT in the report, each one step further in than the level
// above it when "RecursionIndent" asks for it. A deeper level lies inside the range of the level
// above it, so level n is stepped in n times.
#include "kivo/generation/generator.h"

#include "kivo/generation/cell_mark.h"
#include "kivo/generation/output_markup.h"
#include "kivo/word/automation/fonts_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/capi/word_api_tables.h"
#include "kivo/word/services/selection_helpers.h"

#include <string>

void KivoGeneratorCore::indentReportLevel(KivoMarker *master, int from, int to) {
  // Asked of the template, before the report is active.
  const bool rows = isTableRowRegion(master);
  KivoStatus status;
  steps_->activateReport(status);
  if (rows) {
    indentReportRows(from, to);
  } else {
    for (int at = from; at < to;) {
      int paragraphEnd = at;
      while (paragraphEnd < to && !isParagraphMarkAt(paragraphEnd)) {
        ++paragraphEnd;
      }
      // Empty paragraphs and table text keep their level.
      if (paragraphEnd > at && getColumnAt(at) < 0) {
        selectRange(status, at, paragraphEnd);
        indentListAtSelection();
      }
      at = paragraphEnd + 1;
    }
  }
  setCursor(status, to);
  steps_->activateTemplate();
}

void KivoGeneratorCore::indentReportRows(int from, int to) {
  // The level begins in the last cell of the row above it: its own rows are those that start
  // after that. Each row's first cell is stepped in, where the level's text begins; the other
  // columns keep their place.
  KivoStatus status;
  for (int at = from; at < to && getColumnAt(at) >= 0;) {
    setCursor(status, at);
    wordSelectTableRow();
    const int rowStart = static_cast<int>(getSelectionStart());
    const int rowEnd = static_cast<int>(getSelectionEnd());
    if (rowEnd <= at) {
      break;
    }
    const std::string row = documentChars(rowStart, rowEnd).str();
    const std::size_t mark = row.find(kCellMark);
    if (rowStart >= from && mark != std::string::npos) {
      const int cellEnd = rowStart + wordCharacterCount(KivoString(row.substr(0, mark)));
      for (int paragraph = rowStart; paragraph < cellEnd;) {
        int paragraphEnd = paragraph;
        while (paragraphEnd < cellEnd && !isParagraphMarkAt(paragraphEnd)) {
          ++paragraphEnd;
        }
        if (paragraphEnd > paragraph) {
          selectRange(status, paragraph, paragraphEnd);
          indentListAtSelection();
        }
        paragraph = paragraphEnd + 1;
      }
    }
    at = rowEnd;
  }
}
