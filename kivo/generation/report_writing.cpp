// The second pass of generation: the marker list that the first pass expanded is walked again
// and the report is written from it. Each handler copies the template text up to its marker,
// then moves the generation start past what it has dealt with; every object region copies the
// REPEAT region's template text once, so N regions cost about N times one.
#include "kivo/generation/generator.h"

#include "kivo/command/connector.h"
#include "kivo/foundation/evaluation_place.h"
#include "kivo/foundation/messages.h"
#include "kivo/generation/generation_status_codes.h"
#include "kivo/generation/log_place.h"
#include "kivo/generation/marker_search.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/capi/word_api_selection.h"

#include <vector>

KivoString KivoGeneratorCore::withCommandText(KivoMessageId id, const KivoString &text) {
  KivoString line = loadString(id);
  line += " [";
  line += text;
  line += "]";
  return line;
}

KivoString KivoGeneratorCore::documentChars(int start, int end) {
  if (end <= start) {
    return KivoString();
  }
  std::vector<char> buffer(static_cast<std::size_t>(end - start) * 4 + 8, '\0');
  (void)wordGetRawRangeText(start, end, buffer.data(), static_cast<int>(buffer.size()));
  return KivoString(buffer.data());
}

bool KivoGeneratorCore::isParagraphMarkAt(int position) {
  return position >= 0 && documentChars(position, position + 1).str() == "\r";
}

bool KivoGeneratorCore::ensureReport() {
  // Made before anything is selected in the template: making it saves and reopens documents.
  // Passes run on their own, outside a run, write no report.
  if (!steps_) {
    return false;
  }
  KivoStatus creation;
  steps_->activateReport(creation);
  if (!creation.isOk()) {
    status_ = creation;
    failureSeen_ = true;
    return false;
  }
  steps_->activateTemplate();
  return true;
}

int KivoGeneratorCore::reportInsertionPoint() {
  // Asked for around every record: switching to the report and back for it would tell every
  // listener of window events twice a record, for a switch nobody sees.
  const long start = steps_->reportSelectionStart();
  if (start >= 0) {
    return static_cast<int>(start);
  }
  KivoStatus status;
  steps_->activateReport(status);
  const int position = static_cast<int>(getSelectionStart());
  steps_->activateTemplate();
  return position;
}

const KivoRenamedComment *KivoGeneratorCore::regionNameIn(int start, int end) const {
  return pendingRegionName_ && pendingRegionName_->comment.mark >= start &&
                 pendingRegionName_->comment.mark < end
             ? &pendingRegionName_->comment
             : nullptr;
}

void KivoGeneratorCore::settleRegionName(bool named) {
  if (named) {
    namedRegions_.push_back(pendingRegionName_->region);
  }
  pendingRegionName_.reset();
}

bool KivoGeneratorCore::copyLevelText(int start, int end, int hideFirstParagraph, KivoMarker *last,
                                      int level) {
  const bool renamed = mode_ == 0 && level > 0 && last != nullptr;
  // Asked for also when there is no report yet, which asking makes.
  const int reportFrom = renamed || !steps_->hasReport() ? reportInsertionPoint() : 0;
  const bool copied = copyTemplate(start, end, hideFirstParagraph);
  if (renamed) {
    KivoMarker *cursor = &markers_->current();
    renameCopiedComments(reportFrom, reportInsertionPoint(), last, false);
    markers_->setCurrent(cursor);
  }
  return copied;
}

bool KivoGeneratorCore::copyTemplate(int start, int end, int hideFirstParagraph) {
  if (end <= start) {
    return true;
  }
  KivoStatus copy;
  const KivoRenamedComment *renamed = regionNameIn(start, end);
  const bool named = steps_->copyRange(copy, start, end, hideFirstParagraph, renamed);
  if (renamed != nullptr) {
    settleRegionName(named);
  }
  if (!copy.isOk()) {
    status_ = copy;
    failureSeen_ = true;
    return false;
  }
  return true;
}

void KivoGeneratorCore::runSecondPass() { writeReport(); }

void KivoGeneratorCore::writeReport() {
  markers_->reset();
  int bindings = 0;
  while (!markers_->current().isEmpty() && !isCancelled()) {
    if (!writeMarker(bindings) || !status_.isOk()) {
      break;
    }
  }
  context_.popBindings(bindings);
}

bool KivoGeneratorCore::writeMarker(int &bindings) {
  KivoMarker *m = &markers_->current();
  const int p = m->getPosition();
  if (m->isMaster() || m->isLimit()) {
    const int level = m->isMaster() ? m->getRecursionLevel() : 0;
    const int limit = m->isMaster() && mode_ == 0 ? p + 1 : p;
    if (m->isMaster() && level > 0 && limit < generationStart_) {
      // A nested level restarts in the region it lies in: the rest of the level above first.
      copyTemplate(generationStart_, m->getRepeatEnd(), pendingHide1_);
      generationStart_ = p;
    }
    if (limit > generationStart_) {
      int &hide = interactive_ != 0 ? pendingHide2_ : pendingHide1_;
      // A MASTER in place is copied with its comment; a LIMIT's comment goes with the next copy.
      copyLevelText(generationStart_, limit, hide, m->isMaster() ? m : m->preceding(),
                    m->getRecursionLevel());
      hide = 0;
    }
  }
  if (m->isLimit()) {
    return writeLimitMarker(m);
  }
  if (m->isMaster()) {
    generationStart_ = p + 1;
    const int levelStart = m->getRecursionLevel() > 0 ? reportInsertionPoint() : 0;
    const KivoString masterText = m->getText();
    if (!writeMasterRegion()) {
      return true;
    }
    KivoStatus decoding;
    const Replicator repeat(decoding, repeatTextOfMaster(masterText));
    if (decoding.isOk() && repeat.getCount() > 0 && options_.recursionIndent) {
      indentReportLevel(m, levelStart, reportInsertionPoint());
    }
    return true;
  }
  if (m->isLink()) {
    return writeLinkRegion(p, m->getRegionLength(), 1, nullptr);
  }
  if (m->isDisplay()) {
    writeDisplay();
    settleAfterValue();
    return true;
  }
  if (m->isOpen()) {
    KivoStatus evaluation;
    const KivoEvaluationPlace place(p, [p] { return describeLogPlace(p); });
    const int bound = context_.evaluateText(m->getText(), evaluation);
    bindings += bound;
    // An OPEN whose evaluation failed in the first pass has its line in the log already.
    if (bound == 0 && !openFailureTold(m->getText())) {
      if (evaluation.isOk()) {
        evaluation = KivoStatus(kUnexpectedMarkerCode, KivoString());
      }
      logMessage(evaluation, withCommandText(kMsgOpenBindsNothing, m->getText()), p);
    }
    int reach = p + 1;
    if (interactive_ != 0) {
      KivoStatus decoding;
      const Connector open(decoding, m->getText());
      // The report keeps only OPEN commands that stand as they are; the others were asked for.
      if (decoding.isOk() && (open.countEmptyArguments() > 0 || open.hasComputedArguments())) {
        reach = p;
      }
    }
    if (!copyTemplate(generationStart_, reach, 0)) {
      // A report the person chose not to replace is no fault of the template: no place is named.
      if (status_.getCode() == kReportNotCreated)
        logMessage(status_, KivoString(), -1);
      else
        logMessage(status_, loadString(kMsgDocumentCannotBeSaved), p);
      return false;
    }
    generationStart_ = p + 1;
    markers_->next();
    return true;
  }
  failAndTell(kUnexpectedMarkerCode, kMsgUnexpectedMarker, p);
  markers_->next();
  return true;
}

void KivoGeneratorCore::setReportTracking(int on) {
  KivoStatus status;
  steps_->activateReport(status);
  setTrackRevisions(on);
  steps_->activateTemplate();
}

void KivoGeneratorCore::moveReportInsertionPoint(int characters) {
  KivoStatus status;
  steps_->activateReport(status);
  moveRightChars(characters, 0);
  steps_->activateTemplate();
}

void KivoGeneratorCore::reportProgress() {
  // A REPEAT of any size holds one place among the markers, and the regions it writes add markers
  // the walk has passed: where there are records, the share of them written is the run's position,
  // short of the 100% that says the report is written to its end.
  std::size_t part = 0;
  if (const std::size_t records = records_.total(); records > 0) {
    part = 79 * std::min(records_.done(), records) / records;
  } else if (const int count = markers_->getCount() + releasedMarkers_ + waitingMarkers_;
             count > 0) {
    part = static_cast<std::size_t>(80 * markers_->getStepCount() / count);
  }
  progress_->report(progressLine_, documentStatus_, 20 + static_cast<int>(part));
}
