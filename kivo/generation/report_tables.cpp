// Table regions in the report. A REPEAT whose region is a table row gets one report row per
// object: the first region brings the template text before the rows (and the heading rows) with
// an empty copy of its row, each later one an empty copy of the template's row added after the
// report table's last row; the region's cells are then copied into it. In place, the REPEAT's own
// row is kept hidden under the object rows and turned into text with the table's look recorded
// in its MASTER comments, and such text becomes a table again before the next generation. A
// filled copy writes a new object's row whole, before the empty row, which then waits for the
// next object.
#include "kivo/generation/generator.h"

#include "kivo/foundation/messages.h"
#include "kivo/generation/cell_mark.h"
#include "kivo/generation/log_place.h"
#include "kivo/generation/marker_search.h"
#include "kivo/generation/output_markup.h"
#include "kivo/generation/table_command.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/capi/word_api_tables.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/table_info_text.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The table conversions report to the run's log under the table error's code.
constexpr int kTableErrorCode = 63;

// The end of the table that starts right at the position, inside the region; the position
// itself when none does.
int adjacentTableEnd(int at, int regionEnd) {
  if (at >= regionEnd || getColumnAt(at) < 0) {
    return at;
  }
  long start = -1;
  long end = -1;
  getTableBounds(at, start, end);
  return start == at && end > at ? static_cast<int>(end) : at;
}

} // namespace

KivoTableCommand &KivoGeneratorCore::tableCommand() {
  if (!tableCommand_) {
    tableCommand_ = std::make_unique<KivoTableCommand>();
  }
  return *tableCommand_;
}

void KivoGeneratorCore::logMalformedTables(const std::vector<int> &positions, int inReport) {
  // The message says it all: the status carries only the code.
  const KivoStatus tableError(kTableErrorCode, KivoString());
  for (int position : positions) {
    log_->addMessage(tableError, loadString(kMsgMalformedTableInfo), position, inReport);
  }
}

void KivoGeneratorCore::restoreTableRegions(KivoElement &element) {
  KivoStatus status;
  const KivWordGenericKivoElement body = element.getWordElement(status);
  if (!status.isOk()) {
    return;
  }
  const int start = std::max(body.getStartPosition(), 0);
  const int end = body.getEndPosition() < start ? documentEnd() : body.getEndPosition();
  // Without a bookmark: a template without such regions is left untouched.
  const int newEnd = tableCommand().convertRangeToTables(status, start, end);
  if (newEnd != end && body.getEndPosition() >= start) {
    element.setEndPosition(status, newEnd);
  }
  restoredFrom_ = start;
  restoredBeforeEnd_ = documentEnd() - newEnd;
  if (switches_.restoreFails) {
    throw std::runtime_error("the restore of the table regions failed (KIVO_FAIL_IN_RESTORE)");
  }
  logMalformedTables(tableCommand().malformedMarkers(), 0);
}

void KivoGeneratorCore::keepTableRegionsAsText() {
  if (restoredFrom_ < 0) {
    return;
  }
  KivoStatus status;
  // Only the tables made from text go back, as they were: a template's own table stays.
  tableCommand().convertRangeToText(status, restoredFrom_, documentEnd() - restoredBeforeEnd_);
  restoredFrom_ = -1;
}

void KivoGeneratorCore::tablesToTextInReport(int from) {
  KivoStatus status;
  steps_->activateReport(status);
  const int to = selectionStart();
  // The conversions change the length before the insertion point, never after it.
  const int after = documentEnd() - to;
  tableCommand().convertHiddenRangeToText(status, from, to, whatKivoHid_);
  logMalformedTables(tableCommand().malformedMarkers(), 1);
  setCursor(status, documentEnd() - after);
  steps_->activateTemplate();
}

void KivoGeneratorCore::convertHiddenTables(KivoMarker *, int reportBefore) {
  tablesToTextInReport(std::max(reportBefore, 0));
}

void KivoGeneratorCore::omittedLimitTables(KivoMarker *, KivoMarker *, int reportStart, int) {
  tablesToTextInReport(reportStart);
}

void KivoGeneratorCore::alignReportTable(KivoMarker *limit, KivoMarker *end) {
  const int from = limit->getPosition();
  const int to = end->getPosition();
  if (getColumnAt(from) < 0 || getColumnAt(to) < 0) {
    return;
  }
  // The cells the LIMIT's region leaves out are the cell and row marks between its markers.
  const std::string skipped = documentChars(from, to).str();
  int marks = static_cast<int>(std::count(skipped.begin(), skipped.end(), kCellMark));
  if (marks == 0) {
    return;
  }
  KivoStatus status;
  steps_->activateReport(status);
  int at = selectionStart();
  const int last = documentEnd();
  for (; marks > 0 && at < last; ++at) {
    if (documentChars(at, at + 1).str() == std::string(1, kCellMark)) {
      --marks;
    }
  }
  setCursor(status, at);
  steps_->activateTemplate();
}

bool KivoGeneratorCore::isTableRowRegion(KivoMarker *master) {
  // A TABLEINFO region kept as text (its record did not read) is written as plain text.
  return hasTableInfoMarker(master->getText()) && getColumnAt(master->getRepeatStart()) >= 0;
}

void KivoGeneratorCore::startTableRows() {
  reportRows_.ready = false;
  reportRows_.readyLeftByFill = false;
  reportRows_.readyFrom = -1;
  reportRows_.search = {};
}

void KivoGeneratorCore::finishTableRows() {
  dropRowLeftByFill();
  if (reportRows_.ready) {
    removeReadyRow();
  }
}

void KivoGeneratorCore::copyRowRegionRest(int reach) {
  copyTemplate(generationStart_, reach, 0);
  generationStart_ = reach;
}

int KivoGeneratorCore::cellMarkOf(int position) {
  KivoStatus status;
  const long kept = getSelectionStart();
  setCursor(status, position);
  const int mark = static_cast<int>(moveToCellEnd()) - 1;
  setCursor(status, static_cast<int>(kept));
  return mark;
}

void KivoGeneratorCore::endNewObjectRow(bool filled) {
  if (reportRows_.endedByLevel) {
    return;
  }
  if (filled) {
    // The filled copy wrote the whole row before the waiting row, which waits on for the next
    // object.
    reportRows_.ready = true;
    reportRows_.readyLeftByFill = true;
  } else {
    // Past the row's last cell mark and its end mark.
    moveReportInsertionPoint(2);
  }
}

void KivoGeneratorCore::endRowAboveLevel() {
  // Past the row's last cell mark and its end mark: the report's table ends there.
  moveReportInsertionPoint(2);
  reportRows_.endedByLevel = true;
}

void KivoGeneratorCore::copyHiddenRepeatRows(KivoMarker *master, int reportBefore) {
  const int repeatStart = master->getRepeatStart();
  // The REPEAT's rows alone first, so that they join the report's table under the object rows,
  // then what follows them up to the MASTER END.
  KivoStatus status;
  setCursor(status, repeatStart);
  wordSelectTableRow();
  const int rowStart = static_cast<int>(getSelectionStart());
  wordSelectTable();
  int rowsEnd = static_cast<int>(getSelectionEnd());
  const int regionEnd = repeatStart + master->getRegionLength();
  setCursor(status, repeatStart);
  copyRegionHidden(rowStart, rowsEnd - rowStart, 0);
  // The rows an earlier run kept as text came back as a table of their own right under the rows
  // above them: copied on their own as well, they join the report's table too.
  for (int next = adjacentTableEnd(rowsEnd, regionEnd); next > rowsEnd;
       next = adjacentTableEnd(rowsEnd, regionEnd)) {
    copyRegionHidden(rowsEnd, next - rowsEnd, 0);
    rowsEnd = next;
  }
  copyRegionHidden(rowsEnd, regionEnd - rowsEnd, 1);
  convertHiddenTables(master, reportBefore);
}

int KivoGeneratorCore::masterParagraphMark(int master, int repeatStart) {
  const std::string before = documentChars(master + 1, repeatStart).str();
  const std::size_t mark = before.find('\r');
  return mark == std::string::npos
             ? -1
             : master + 1 + wordCharacterCount(KivoString(before.substr(0, mark).c_str()));
}

void KivoGeneratorCore::keepMasterParagraphMark(int master, int repeatStart) {
  const int at = masterParagraphMark(master, repeatStart);
  if (at < 0 || !ensureReport()) {
    return;
  }
  // Pasted alone: a copy of the template range would take the table that follows the mark.
  KivoStatus status;
  selectRange(status, at, at + 1);
  copySelectionToClipboard();
  steps_->activateReport(status);
  pasteClipboard();
  steps_->activateTemplate();
}

void KivoGeneratorCore::showMasterParagraphMark(int master, int repeatStart, int reportCopy) {
  const int at = masterParagraphMark(master, repeatStart);
  if (at < 0) {
    return;
  }
  const int inReport = reportCopy + at - (master + 1);
  KivoStatus status;
  steps_->activateReport(status);
  const long kept = getSelectionStart();
  selectRange(status, inReport, inReport + 1);
  unhideSelectionText(status);
  setCursor(status, static_cast<int>(kept));
  steps_->activateTemplate();
}

void KivoGeneratorCore::newTableRow(KivoMarker *master, KivoMarker *region, bool firstRow) {
  const bool written = region->getMarked() || (!region->getModeFlag0() && !region->getModeFlag1());
  if (firstRow && master->getRecursionLevel() > 0) {
    // A nested level's rows follow the row of the object above them, in the same table.
    endRowAboveLevel();
    firstRow = false;
  }
  if (firstRow) {
    // The first row of the object rows: the earliest region the template already holds, else
    // the REPEAT's own row.
    int rowAt = master->getRepeatStart();
    KivoMarker *rowRegion = nullptr;
    KivoMarker *kept = region;
    while (kept->isLink()) {
      if (kept->getPosition() >= 0 && kept->getPosition() < rowAt &&
          (kept->getMarked() || kept->getModeFlag0() || kept->getModeFlag1())) {
        rowAt = kept->getPosition();
        rowRegion = kept;
      }
      KivoMarker *keptEnd = findEndPartner(kept);
      if (keptEnd == nullptr) {
        break;
      }
      markers_->setCurrent(keptEnd);
      kept = &markers_->next();
    }
    markers_->setCurrent(region);
    if (mode_ == 0 && hasTableMarker(master->getText())) {
      // The whole table was kept hidden as text: its rows are shown again as they return.
      showTemplateRange(generationStart_, rowAt);
    }
    // The copy ends with an empty copy of the row it ends in.
    copyTemplate(generationStart_, rowAt, interactive_ != 0 ? 0 : pendingHide1_);
    if (written && rowRegion != nullptr && !rowRegion->getMarked()) {
      // The empty copy of a row an earlier run hid holds its hidden marks: an object's row shows.
      showWaitingRow();
    }
    pendingHide1_ = 0;
    generationStart_ = rowAt;
    reportRows_.ready = true;
    reportRows_.readyFrom = rowAt;
  }
  if (!written) {
    // A region dropped since is pasted as whole rows before the waiting row.
    dropRowLeftByFill();
    if (reportRows_.ready) {
      // The rows of the first region came first: the waiting row goes, and the next object gets
      // a row of its own after them, so that the dropped rows are not pasted into its cells.
      dropWaitingRow();
    }
    return;
  }
  if (!reportRows_.ready || reportRows_.readyLeftByFill) {
    const int templateRow =
        region->getMarked() ? region->getPosition() : rowForNewObject(master, region);
    if (reportRows_.readyLeftByFill && templateRow != reportRows_.readyFrom) {
      dropRowLeftByFill();
    }
    if (!reportRows_.ready) {
      // A new object's row has the look of the row it follows and the merges of the REPEAT's
      // own row: a merge a person made down the rows above goes no further.
      const int repeatRow = master->getRepeatStart();
      insertEmptyRow(templateRow,
                     !region->getMarked() && templateRow != repeatRow ? repeatRow : -1);
    }
  }
  reportRows_.ready = false;
  reportRows_.readyLeftByFill = false;
}

int KivoGeneratorCore::rowForNewObject(KivoMarker *master, KivoMarker *region) {
  // A row an earlier run wrote has the table's look as the user left it; the REPEAT's own row
  // came back from text with only the look its record holds.
  // The markers before the last object searched for were searched then: their answer stands.
  const bool resume = reportRows_.search.master == master && reportRows_.search.region != nullptr;
  int rowAt = resume ? reportRows_.search.rowAt : master->getRepeatStart();
  for (KivoMarker *m = &markers_->previous(); !m->isEmpty() && m != master;
       m = &markers_->previous()) {
    if (m->isLink() && m->getEndFlag() == 0 && m->getMarked() && m->getPosition() >= 0) {
      rowAt = m->getPosition();
      break;
    }
    if (resume && m == reportRows_.search.region) {
      break;
    }
  }
  reportRows_.search = {master, region, rowAt};
  markers_->setCurrent(region);
  return rowAt;
}

void KivoGeneratorCore::insertEmptyRow(int templateRow, int mergesFrom) {
  // Pasted right after the report table's last row, the copy joins that table.
  steps_->copyEmptyRow(templateRow, mergesFrom);
  reportRows_.ready = true;
  reportRows_.readyFrom = templateRow;
}

void KivoGeneratorCore::showWaitingRow() {
  KivoStatus status;
  steps_->activateReport(status);
  const long rowStart = getSelectionStart();
  wordSelectTableRow();
  unhideSelectionText(status);
  setSelectionRange(rowStart, rowStart);
  steps_->activateTemplate();
}

void KivoGeneratorCore::dropRowLeftByFill() {
  if (reportRows_.readyLeftByFill) {
    dropWaitingRow();
  }
}

void KivoGeneratorCore::dropWaitingRow() {
  // The waiting row starts where the rows written so far end: the insertion point goes back
  // there, after the table, as if no row had waited.
  KivoStatus status;
  steps_->activateReport(status);
  const long rowsEnd = getSelectionStart();
  wordSelectTableRow();
  wordDeleteTableRow();
  setSelectionRange(rowsEnd, rowsEnd);
  steps_->activateTemplate();
  reportRows_.ready = false;
  reportRows_.readyLeftByFill = false;
}

void KivoGeneratorCore::removeReadyRow() {
  reportRows_.ready = false;
  KivoStatus status;
  steps_->activateReport(status);
  wordSelectTableRow();
  wordDeleteTableRow();
  steps_->activateTemplate();
}
