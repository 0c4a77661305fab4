// The proof of a report made in place before its save: its command marks pair as the template's,
// its REPEATs show the regions the run meant, and each row of a table region has the cells of the
// template's row; else the report stays unsaved and the run fails naming what it found.
#include "kivo/generation/generator.h"

#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/timing_accounts.h"
#include "kivo/generation/generation_status_codes.h"
#include "kivo/generation/report_rows.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/selection_helpers.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// The report's command marks, read a comment at a time; without the last comment of the initials
// the test switch names, as if the run had not written it.
KivoReportMarks reportMarks(const std::string &lostInitials) {
  KivoReportMarks marks;
  std::optional<std::size_t> lost;
  forEachDocumentComment([&](const KivoCommentMark &comment) {
    const bool kept = marks.add(comment);
    if (!lostInitials.empty() && comment.initials.str() == lostInitials) {
      lost = kept ? std::optional<std::size_t>(marks.marks().size() - 1) : std::nullopt;
    }
  });
  if (lost) {
    marks.drop(*lost);
  }
  return marks;
}

} // namespace

bool KivoGeneratorCore::reportHolds() {
  pushAccount("ReportCheck");
  std::vector<KivoRowRegion> rowRegions;
  std::optional<KivoReportFault> fault;
  KivoStatus selecting;
  const long selected = getSelectionStart();
  {
    // The marks go before the rows are read: what the rows' check keeps of them is copied out.
    const KivoReportMarks marks = reportMarks(switches_.lostReportMark);
    // Reading whether a mark is hidden selects it: the report is saved with its selection as the
    // run left it.
    const std::vector<bool> hidden = whatKivoHid_.hidNowAt(marks.positions());
    setCursor(selecting, static_cast<int>(selected));
    fault = firstReportFault(marks, hidden, regionsMeant_, &rowRegions);
  }
  regionsMeant_ = KivoRegionsMeant();
  const std::optional<KivoString> rowFault = fault ? std::nullopt : firstReportRowFault(rowRegions);
  setCursor(selecting, static_cast<int>(selected));
  popAccount();
  if (!fault && !rowFault) {
    return true;
  }
  // The report stays open, unsaved: the document's file and its previous copy keep their bytes.
  failed_ = 1;
  steps_->leaveReportUnsaved();
  const KivoString message =
      rowFault ? loadString(kMsgReportRowsUnlikeTemplate, *rowFault)
               : loadString(fault->unpaired ? kMsgReportMarksUnpaired : kMsgReportRegionsUnmeant,
                            fault->found);
  fail(KivoStatus(kStructureErrorCode, KivoString()), message, -1);
  return false;
}

std::optional<KivoString>
KivoGeneratorCore::firstReportRowFault(const std::vector<KivoRowRegion> &regions) {
  std::vector<KivoRegionRows> rows;
  rows.reserve(regions.size());
  std::vector<long> rowStarts;
  for (const KivoRowRegion &region : regions) {
    const auto tableRows = tableRowsHolding(region.from, region.to);
    KivoRegionRows &reported = rows.emplace_back();
    if (!tableRows) {
      continue;
    }
    reported.emplace();
    for (const KivoTableRow &row : *tableRows) {
      reported->push_back({row, true});
      rowStarts.push_back(row.start);
    }
  }
  // One search of what the run hid for every row: a row shows unless the run hid it.
  const std::vector<bool> hidden = whatKivoHid_.hidNowAt(rowStarts);
  std::size_t next = 0;
  for (KivoRegionRows &reported : rows) {
    if (!reported) {
      continue;
    }
    for (KivoReportRow &row : *reported) {
      row.shown = !hidden[next++];
    }
  }
  if (!rows.empty() && rows.back() && !rows.back()->empty()) {
    if (switches_.changedReportRow == "cell") {
      ++rows.back()->front().row.cells;
    } else if (switches_.changedReportRow == "text") {
      rows.back().reset();
    }
  }
  return firstRowFault(regions, rows, rangeWords);
}
