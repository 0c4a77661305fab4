// Writing a LIMIT's region in the report's second pass: its markers under the LIMIT's object, or
// the region left out (kept hidden by a run in place).
#include "kivo/generation/generator.h"

#include "kivo/command/stipulator.h"
#include "kivo/generation/generation_status_codes.h"

bool KivoGeneratorCore::writeLimitMarker(KivoMarker *limit) {
  const int p = limit->getPosition();
  generationStart_ = interactive_ != 0 ? p + 1 : p;
  KivoMarker *end = findEndPartner(limit);
  if (end == nullptr) {
    status_ = KivoStatus(kStructureErrorCode, KivoString());
    failureSeen_ = true;
    logMessage(status_, withCommandText(kMsgLimitWithoutEndInReport, limit->getText()), p);
    return false;
  }
  if (!limit->getOmitted()) {
    if (mode_ == 0) {
      // An earlier run may have hidden the region; it is kept now.
      showTemplateRange(p, p + limit->getRegionLength());
    }
    writeLimitRegion();
    return true;
  }
  if (mode_ == 0) {
    // Kept hidden, so that generating the report again finds the LIMIT.
    const int reportStart = reportInsertionPoint();
    copyLevelText(generationStart_, end->getPosition() + 1, pendingHide1_, end,
                  end->getRecursionLevel());
    pendingHide1_ = 0;
    const int reportEnd = reportInsertionPoint();
    hideReportRange(reportStart, reportEnd);
    omittedLimitTables(limit, end, reportStart, reportEnd);
  } else {
    alignReportTable(limit, end);
  }
  markers_->setCurrent(end);
  markers_->next();
  generationStart_ = end->getPosition() + 1;
  return true;
}

void KivoGeneratorCore::writeLimitRegion() {
  KivoMarker *limitMarker = &markers_->current();
  const int p = limitMarker->getPosition();
  KivoMarker *end = findEndPartner(limitMarker);
  int own = 0;
  if (!limitMarker->isOmit() && !limitMarker->isOtherwise()) {
    own = context_.pushBinding(
        SourceBinding(GeneralSource(Stipulator(status_, limitMarker->getText())),
                      firstObjectOf(limitMarker->getText(), p)));
  }
  markers_->next();
  int bindings = 0;
  while (!markers_->current().isEmpty() && &markers_->current() != end) {
    if (isCancelled() || !writeMarker(bindings) || !status_.isOk()) {
      break;
    }
  }
  context_.popBindings(bindings);
  if (end == nullptr || &markers_->current() != end) {
    if (end == nullptr) {
      this->fail(kStructureErrorCode, kMsgRepeatWithoutEnd, p);
    }
    context_.popBindings(own);
    return;
  }
  copyLevelText(generationStart_, end->getPosition() + (mode_ == 0 ? 1 : 0), 0, end,
                end->getRecursionLevel());
  generationStart_ = end->getPosition() + 1;
  markers_->next();
  context_.popBindings(own);
}
