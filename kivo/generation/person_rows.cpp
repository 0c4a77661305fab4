// Rows a person added to a table generated in place, under a record's rows: they are the
// person's text, kept under that record's row as long as the record stays; a run that would
// take them away with a record that is gone refuses before it writes, naming the row. So does a
// run that would hide a paragraph a person added after a gone record's paragraph region.
#include "kivo/generation/generator.h"

#include "kivo/foundation/messages.h"
#include "kivo/generation/generation_status_codes.h"
#include "kivo/generation/generation_steps.h"
#include "kivo/generation/marker_search.h"
#include "kivo/generation/table_rows.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/capi/word_api_tables.h"
#include "kivo/word/services/selection_helpers.h"

#include <string>

std::pair<int, int> KivoGeneratorCore::rowsAddedAfter(KivoMarker *region) {
  KivoMarker *end = findEndPartner(region);
  if (end == nullptr || end->getPosition() < 0) {
    return {0, 0};
  }
  // Each kept row region asks of the same table: it is read once for the document as it stands,
  // and the selection is left where the questions it answers would have left it.
  const int at = end->getPosition();
  const bool known = rowsTable_.holds(at);
  if (!known && getColumnAt(at) < 0) {
    return {0, 0};
  }
  // Past the region's last cell mark and its row's end mark.
  const int from = cellMarkOf(at) + 2;
  long tableStart = -1;
  long tableEnd = -1;
  if (known) {
    tableStart = rowsTable_.start();
    tableEnd = rowsTable_.end();
    setSelectionRange(at, at);
  } else {
    getTableBounds(at, tableStart, tableEnd);
    rowsTable_.read(at, tableStart, tableEnd);
  }
  int to = static_cast<int>(tableEnd);
  // The next region the template holds, or the REPEAT's own row, ends the added rows when it
  // stands in the same table.
  KivoMarker *const cursor = &markers_->current();
  KivoMarker *after = markerAfterNewRegions(end);
  markers_->setCurrent(cursor);
  if (after == nullptr || after->isEmpty() || after->getPosition() < 0) {
    return {from, std::max(from, to)};
  }
  const long afterAt = after->getPosition();
  const std::optional<long> rowStart =
      rowsTable_.spans(afterAt) ? rowsTable_.rowStartAt(afterAt) : std::nullopt;
  if (rowStart) {
    setSelectionRange(afterAt, afterAt);
    to = static_cast<int>(*rowStart);
  } else if (getColumnAt(static_cast<int>(afterAt)) >= 0) {
    long afterStart = -1;
    long afterEnd = -1;
    getTableBounds(afterAt, afterStart, afterEnd);
    if (afterStart == tableStart) {
      to = static_cast<int>(tableRowBoundsAt(afterAt).first);
    }
  }
  return {from, std::max(from, to)};
}

void KivoGeneratorCore::keepRowsAddedAfter(KivoMarker *region) {
  const auto [from, to] = rowsAddedAfter(region);
  // Pasted after the report table's last row, the rows join it; the start position stays at the
  // region's end, which the next region or the REPEAT's rows move on from.
  if (to <= from || !ensureReport()) {
    return;
  }
  KivoStatus status;
  selectRange(status, from, to);
  copySelectionToClipboard();
  steps_->activateReport(status);
  pasteClipboard();
  steps_->activateTemplate();
}

bool KivoGeneratorCore::addedTextStaysWithRecords() {
  markers_->reset();
  for (KivoMarker *master = &markers_->current(); master != nullptr && !master->isEmpty();
       master = master->following()) {
    if (!master->isMaster() || master->getEndFlag() != 0) {
      continue;
    }
    const bool rows = isTableRowRegion(master);
    for (KivoMarker *region = master->following();
         region != nullptr && !region->isEmpty() && region->isLink();) {
      KivoMarker *end = findEndPartner(region);
      if (end == nullptr) {
        break;
      }
      const bool gone = !region->getMarked() && (region->getModeFlag0() || region->getModeFlag1());
      if (gone && region->getPosition() >= 0) {
        const auto [from, to] = rows ? rowsAddedAfter(region) : paragraphsAddedAfter(region);
        if (to > from) {
          // The gone record's words, as the person sees them above what they added.
          const KivoString words(
              rangeWords(region->getPosition(), rows ? from : end->getPosition()).c_str());
          logPairingFailure(kStructureErrorCode,
                            rows ? kMsgAddedRowUnderGoneRecord : kMsgAddedParagraphAfterGoneRecord,
                            from, commandNameOf(repeatTextOfMaster(master->getText())), words);
          return false;
        }
      }
      region = end->following();
    }
  }
  return true;
}
