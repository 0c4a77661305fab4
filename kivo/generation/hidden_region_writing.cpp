// What a run in place keeps hidden in the report: the regions of objects gone from the data, the
// REPEAT's own region, and the paragraphs such regions leave showing nothing; and the template's
// ranges an earlier run hid, shown again to be copied.
#include "kivo/generation/generator.h"

#include "kivo/generation/output_markup.h"
#include "kivo/word/automation/comment_positions_facade.h"
#include "kivo/word/automation/fonts_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/selection_helpers.h"

#include <algorithm>

int KivoGeneratorCore::obsoleteRegionLength(KivoMarker *region) {
  const int position = region->getPosition();
  KivoMarker *after = markerAfterPartner(region, true);
  KivoMarker *end = findEndPartner(region);
  return (after != nullptr ? after->getPosition()
                           : (end != nullptr ? end->getPosition() + 1 : position)) -
         position;
}

bool KivoGeneratorCore::onlyHiddenRegionsFollow() {
  KivoMarker *const master = &markers_->current();
  bool onlyHidden = false;
  for (KivoMarker *region = &markers_->next(); region->isLink();) {
    KivoMarker *end = findEndPartner(region);
    onlyHidden =
        end != nullptr && !region->getMarked() && region->getModeFlag0() && !region->getModeFlag1();
    if (!onlyHidden) {
      break;
    }
    markers_->setCurrent(end);
    region = &markers_->next();
  }
  markers_->setCurrent(master);
  return onlyHidden;
}

void KivoGeneratorCore::writeObsoleteRegion(KivoMarker *region, bool textGoesWithTable) {
  const int position = region->getPosition();
  KivoMarker *end = findEndPartner(region);
  const int length = obsoleteRegionLength(region);
  if (markChanges_ != 0 && newRegionDepth_ == 0) {
    // The old text stays, hidden and marked as deleted, so the change can be seen.
    setReportTracking(1);
    copyRegionHidden(position, length, 0);
    setReportTracking(0);
    generationStart_ = position + length;
  } else if (region->getModeFlag0() && !textGoesWithTable) {
    copyRegionHidden(position, length, 0);
    generationStart_ = position + length;
  }
  logDeletedLink(region->getText(), 0);
  if (end != nullptr) {
    markers_->setCurrent(end);
    markers_->next();
  } else {
    markers_->next();
  }
}

void KivoGeneratorCore::writeHiddenRepeatRegion(KivoMarker *master, KivoMarker *repeatMarker,
                                                int reportBefore, int masterEndPosition) {
  const int repeatStart = master->getRepeatStart();
  const int regionLength = master->getRegionLength();
  const KivoString masterText = master->getText();
  const bool startInTable = getColumnAt(generationStart_) >= 0;
  if (generationStart_ < repeatStart && !startInTable) {
    const bool masterLine = generationStart_ == master->getPosition() + 1 &&
                            isTableRowRegion(master) && master->getRecursionLevel() == 0;
    const int reportCopy = reportInsertionPoint();
    // What follows the MASTER on its line is the line's, as a person typed it there: it shows.
    const int lineEnd = masterLine ? masterParagraphMark(master->getPosition(), repeatStart) : -1;
    if (lineEnd > generationStart_ && copyTemplate(generationStart_, lineEnd, 0)) {
      generationStart_ = lineEnd;
    }
    copyRegionHidden(generationStart_, repeatStart + regionLength - generationStart_, 1);
    convertHiddenTables(master, reportBefore);
    if (masterLine) {
      showMasterParagraphMark(master->getPosition(), repeatStart, reportCopy);
    }
    return;
  }
  if (isTableRowRegion(master)) {
    copyHiddenRepeatRows(master, reportBefore);
    return;
  }
  const int reportStart = reportInsertionPoint();
  copyRegionHidden(repeatStart, regionLength, 1);
  if (!tableMasters_.empty()) {
    convertHiddenTables(master, reportBefore);
    return;
  }
  if (repeatMarker->getRecursionLevel() > 0) {
    // The copied commands carry the nested level's names, as the list has them.
    renameCopiedComments(reportStart, reportInsertionPoint(), repeatMarker, true);
  }
  // The mark after the MASTER END goes with the next copy only when the report's paragraph it
  // ends shows nothing (the MASTER stood in a paragraph of its own); a paragraph that holds the
  // regions' text keeps its mark.
  if (isParagraphMarkAt(masterEndPosition + 1) && reportParagraphShowsNothing()) {
    pendingHide1_ = 1;
  }
}

void KivoGeneratorCore::hideAndUnnumber(int position) {
  KivoStatus status;
  selectRange(status, position, position + 1);
  hideSelectionText(status);
  removeListNumbers();
}

int KivoGeneratorCore::paragraphStartBefore(int position) {
  // Read back a piece at a time: the paragraph of a long report's lines can be long.
  constexpr int kPiece = 256;
  for (int end = position; end > 0;) {
    const int start = std::max(0, end - kPiece);
    const KivoString piece = documentChars(start, end);
    const std::size_t mark = piece.str().rfind('\r');
    if (mark != std::string::npos) {
      return end - wordCharacterCount(KivoString(piece.str().substr(mark + 1).c_str()));
    }
    end = start;
  }
  return 0;
}

bool KivoGeneratorCore::restIsHidden(int from, int to) const {
  // By what the run hid, not by the format: a person's or the template's hidden text is text the
  // paragraph holds, as in a first run.
  return whatKivoHid_.showsOnlyWhatItHid(from, to);
}

bool KivoGeneratorCore::paragraphShowsNothingBefore(int mark) const {
  return restIsHidden(paragraphStartBefore(mark), mark);
}

bool KivoGeneratorCore::reportParagraphShowsNothing() {
  KivoStatus status;
  steps_->activateReport(status);
  const int insertionPoint = static_cast<int>(getSelectionStart());
  const bool nothing = paragraphShowsNothingBefore(insertionPoint);
  setCursor(status, insertionPoint);
  steps_->activateTemplate();
  return nothing;
}

void KivoGeneratorCore::copyRegionHidden(int position, int length, int extra) {
  if (!ensureReport()) {
    return;
  }
  KivoStatus status;
  selectRange(status, position, position + length + extra);
  copySelectionToClipboard();
  steps_->activateReport(status);
  const int from = static_cast<int>(getSelectionStart());
  pasteClipboard();
  const int to = static_cast<int>(getSelectionStart());
  steps_->activateTemplate();
  hideReportRange(from, to);
}

void KivoGeneratorCore::hideReportRange(int from, int to) {
  if (to <= from) {
    return;
  }
  KivoStatus status;
  steps_->activateReport(status);
  noteReportRangeHidden(from, to);
  selectRange(status, from, to);
  hideSelectionText(status);
  setCursor(status, to);
  steps_->activateTemplate();
}

void KivoGeneratorCore::showTemplateRange(int from, int to) {
  if (to <= from) {
    return;
  }
  KivoStatus status;
  const long kept = getSelectionStart();
  showCommentMarksInRange(from, to);
  setCursor(status, static_cast<int>(kept));
}
