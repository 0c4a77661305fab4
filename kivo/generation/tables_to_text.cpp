// Tables made text: each table of a recorded MASTER's region, backwards, kept whole or as its
// last row (in place, as Kivo hid them), its record written first and its marks escaped.
#include "kivo/generation/table_command.h"

#include "kivo/generation/literal_escapes.h"
#include "kivo/generation/output_markup.h"
#include "kivo/generation/table_text_edits.h"
#include "kivo/generation/what_kivo_hid.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/table_info_text.h"

#include <string>
#include <vector>

// Before the marks become the characters that stand for them.
void KivoTableCommand::escapeLiteralsInSelection() {
  for (const LiteralEscape &escape : literalEscapes(separator_, softReturnAlias_)) {
    replaceInSelection([&escape] { wordReplaceText(escape.literal, escape.written); });
  }
}

void KivoTableCommand::convertToText(KivoStatus &status) {
  malformed_.clear();
  goToBookmark(status, kSelectionEnd);
  deleteBookmark(status, kSelectionEnd);
  convertTablesBack(nullptr);
  status = KivoStatus();
}

void KivoTableCommand::convertRangeToText(KivoStatus &status, int start, int end) {
  malformed_.clear();
  start_ = start;
  setCursor(status, end);
  convertTablesBack(nullptr);
  status = KivoStatus();
}

void KivoTableCommand::convertHiddenRangeToText(KivoStatus &status, int start, int end,
                                                const KivoWhatKivoHid &hid) {
  malformed_.clear();
  start_ = start;
  setCursor(status, end);
  convertTablesBack(&hid);
  status = KivoStatus();
}

void KivoTableCommand::convertTablesBack(const KivoWhatKivoHid *hid) {
  KivoStatus status;
  while (goToTarget("t-")) {
    const int tableStart = selectionStart();
    if (tableStart < start_) {
      break;
    }
    if (const int master = tableInfoMasterBefore(tableStart); master >= 0) {
      const auto found = foundAsText_.find(master);
      // A table of a region Kivo hid is kept whole; rows written since are shown, and in the
      // report may follow the rows Kivo hid of objects gone.
      const bool madeFromText = found != foundAsText_.end();
      if (hid != nullptr ? everyRowHidByKivo(tableStart, *hid) : madeFromText && !found->second) {
        recordAsTable(tableStart);
      } else if (hid != nullptr ? lastRowHidByKivo(tableStart, *hid)
                                : madeFromText && found->second) {
        recordAsRow(tableStart);
      }
    }
    if (tableStart == 0) {
      break;
    }
    setCursor(status, tableStart - 1);
  }
}

bool KivoTableCommand::everyRowHidByKivo(int tableStart, const KivoWhatKivoHid &hid) {
  // The first row alone first: most tables show theirs.
  if (!hid.hidNow(tableStart)) {
    return false;
  }
  KivoStatus status;
  setCursor(status, tableStart);
  wordSelectTable();
  const int tableEnd = selectionEnd();
  std::vector<long> rowStarts;
  for (int rowStart = tableStart; rowStart < tableEnd;) {
    rowStarts.push_back(rowStart);
    setCursor(status, rowStart);
    wordSelectTableRow();
    const int rowEnd = selectionEnd();
    if (rowEnd <= rowStart) {
      break;
    }
    rowStart = rowEnd;
  }
  const bool hidden = hid.hidNowEach(rowStarts);
  setCursor(status, tableStart);
  return hidden;
}

int KivoTableCommand::lastRowStart(int tableStart) {
  KivoStatus status;
  setCursor(status, tableStart);
  wordSelectTable();
  setCursor(status, selectionEnd() - 1);
  wordSelectTableRow();
  return selectionStart();
}

bool KivoTableCommand::lastRowHidByKivo(int tableStart, const KivoWhatKivoHid &hid) {
  KivoStatus status;
  const bool hidden = hid.hidNow(lastRowStart(tableStart));
  setCursor(status, tableStart);
  return hidden;
}

// The MASTER's comment stands on the line right before its table, after whatever else the line
// holds before it; what a person typed may follow it.
int KivoTableCommand::tableInfoMasterBefore(int tableStart) {
  const int lineEnd = tableStart - 1;
  const std::string line = lineBefore(lineEnd);
  KivoStatus status;
  int found = -1;
  for (std::size_t mark = line.rfind(kCommentMark); found < 0 && mark != std::string::npos;
       mark = mark == 0 ? std::string::npos : line.rfind(kCommentMark, mark - 1)) {
    const int position = lineEnd - wordCharacterCount(KivoString(line.substr(mark).c_str()));
    setCursor(status, position);
    KivoWordMarker marker = commentMarkAtSelection(status);
    if (status.isOk() && hasTableInfoMarker(marker.getAnnotationText(status))) {
      found = position;
    }
    status = KivoStatus();
  }
  setCursor(status, tableStart);
  return found;
}

void KivoTableCommand::recordAsTable(int tableStart) {
  KivoStatus status;
  setCursor(status, tableStart);
  wordSelectTable();
  const bool escaped = recordTableInfo("Table");
  setCursor(status, tableStart);
  wordSelectTable();
  if (escaped) {
    escapeLiteralsInSelection();
  }
  keepCellParagraphsInSelection();
  wordTableToTextWithSeparator(KivoString(separator_));
}

void KivoTableCommand::recordAsRow(int tableStart) {
  KivoStatus status;
  setCursor(status, tableStart);
  wordSelectTable();
  const bool escaped = recordTableInfo("Row");
  setCursor(status, tableStart);
  wordSelectTable();
  setCursor(status, selectionEnd() - 1);
  wordSelectTableRow();
  if (escaped) {
    escapeLiteralsInSelection();
  }
  keepCellParagraphsInSelection();
  wordTableToTextWithSeparator(KivoString(separator_));
  replaceInSelection([this] { wordReplaceLineBreaks(softReturnAlias_); });
}

// A paragraph mark inside a cell would end a row of the text. Only those match in a selected
// table: a cell and a row end with a mark of their own.
void KivoTableCommand::keepCellParagraphsInSelection() {
  replaceInSelection([] { wordReplaceParagraphMarks(KivoString(kParagraphAlias)); });
}
