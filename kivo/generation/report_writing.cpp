// The second pass of generation: the marker list that the first pass expanded is walked again
// and the report is written from it. Each handler copies the template text up to its marker,
// then moves the generation start past what it has dealt with; every object region copies the
// REPEAT region's template text once, so N regions cost about N times one.
#include "kivo/generation/generator.h"

#include "kivo/command/connector.h"
#include "kivo/command/stipulator.h"
#include "kivo/foundation/evaluation_place.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/string_arrays.h"
#include "kivo/generation/generation_status_codes.h"
#include "kivo/generation/generation_steps.h"
#include "kivo/generation/log_place.h"
#include "kivo/generation/marker_search.h"
#include "kivo/generation/output_markup.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/bookmarks_facade.h"
#include "kivo/word/automation/comment_positions_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/fonts_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/capi/word_api_tables.h"
#include "kivo/word/services/comment_insertion.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/table_info_text.h"
#include "kivo/word/services/view_savers.h"

#include "host/word/interfaces/word_calls.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kBookmarkLength = 39;

// The kept form of a bookmark name: its last 39 characters.
KivoString lastCharacters(const KivoString &name, int count) {
  const std::string &text = name.str();
  return text.size() <= static_cast<std::size_t>(count)
             ? name
             : KivoString(text.substr(text.size() - count).c_str());
}

} // namespace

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
      fail(kStructureErrorCode, kMsgRepeatWithoutEnd, p);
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

KivoObject KivoGeneratorCore::firstObjectOf(const KivoString &text, int position) {
  // Warnings written while the command is evaluated name its place.
  const KivoEvaluationPlace place(position, [position] { return describeLogPlace(position); });
  const std::string &value = text.str();
  QX_TUnboundedSequence<KivoObject> objects;
  KivoMessageId failure = kMsgLinkObjectNotMade;
  if (value.rfind("C:", 0) == 0) {
    failure = kMsgOpenObjectNotMade;
    Connector open(status_, text);
    if (status_.isOk()) {
      objects = open.evaluate(status_, context_.bindings(), 0);
    }
  } else if (value.rfind("S:", 0) == 0) {
    failure = kMsgLimitNotDecoded;
    Stipulator limit(status_, text);
    if (status_.isOk()) {
      objects = limit.evaluate(status_, context_.bindings(), 0);
    }
  } else {
    const KivoObject object(text, status_);
    if (status_.isOk() && !object.isUndefined()) {
      return object;
    }
    if (status_.isOk()) {
      status_ = KivoStatus(kContextStructureCode, KivoString());
    }
  }
  if (!status_.isOk()) {
    failureSeen_ = true;
    int inReport = 0;
    if (failure == kMsgLinkObjectNotMade) {
      // The position is the report's, where the region was to be written.
      KivoStatus activation;
      steps_->activateReport(activation);
      inReport = 1;
    }
    log_->addMessage(status_, withCommandText(failure, text), position, inReport);
    if (inReport != 0) {
      steps_->activateTemplate();
    }
    return KivoObject();
  }
  return objects.Length() > 0 ? objects[0] : KivoObject();
}

KivoObject KivoGeneratorCore::regionObjectOf(const KivoMarker &region, int position) {
  // The first pass keeps a region's object after its nested levels' objects, and the second
  // writes the region before them: the objects are found by their region, however many lie
  // between, in one sort for the pass.
  const auto byRegion = [](const RegionObject &entry, const KivoMarker *key) {
    return std::less<const KivoMarker *>()(entry.first, key);
  };
  if (!regionObjectsSorted_) {
    std::sort(regionObjects_.begin(), regionObjects_.end(),
              [](const RegionObject &a, const RegionObject &b) {
                return std::less<const KivoMarker *>()(a.first, b.first);
              });
    regionObjectsSorted_ = true;
  }
  const auto found =
      std::lower_bound(regionObjects_.begin(), regionObjects_.end(), &region, byRegion);
  if (found != regionObjects_.end() && found->first == &region) {
    // Released as its region is written: nothing of the objects stays for the whole run.
    KivoObject object = std::move(found->second);
    found->second = KivoObject();
    return object;
  }
  // Every region the first pass made has its object; the image of one that has none would name
  // its record only by key, which another record may share.
  fail(kStructureErrorCode, kMsgLinkRegionBroken, position);
  return KivoObject();
}

bool KivoGeneratorCore::writeMasterRegion() {
  KivoMarker *master = &markers_->current();
  const int p = master->getPosition();
  const KivoString masterText = master->getText();
  const int repeatStart = master->getRepeatStart();
  const int repeatEnd = master->getRepeatEnd();
  const int regionLength = master->getRegionLength();
  // The region is a table row: each object gets a row of its own in the report.
  const bool rowRegion = isTableRowRegion(master);
  const bool levelOfRows = rowRegion && master->getRecursionLevel() > 0;
  // No row of the table stays shown: the table is kept hidden whole, as when there were no
  // objects at all, the rows of the objects gone in it.
  const bool tableHidden =
      rowRegion && mode_ == 0 && markChanges_ == 0 && !levelOfRows && onlyHiddenRegionsFollow();
  bool firstRow = true;
  startTableRows();
  const int reportBefore = reportInsertionPoint() - 1;
  bool written = false;
  bool pushed = false;
  bool templateRegionShown = false;

  markers_->next();
  if (markers_->current().isLink()) {
    Replicator repeat(status_, repeatTextOfMaster(masterText));
    if (!status_.isOk()) {
      failureSeen_ = true;
      logMessage(status_, withCommandText(kMsgRepeatNotDecoded, masterText), p);
      return false;
    }
    context_.pendingReplicators().Push(repeat);
    pushed = true;
  }
  // Looked up once: the search steps over every region of the MASTER.
  KivoMarker *const repeatAfter = pushed ? findRepeatAfter(master) : nullptr;
  const bool bookmarked = repeatAfter != nullptr && repeatAfter->isQOrX();
  bool anyRegion = false;
  while (markers_->current().isLink()) {
    if (isCancelled()) {
      dropRowLeftByFill();
      return written;
    }
    anyRegion = true;
    KivoMarker *region = &markers_->current();
    const KivoString image = region->getText();
    // A region whose object is gone is no record of the report.
    const bool isNew = !region->getMarked() && !region->getModeFlag0() && !region->getModeFlag1();
    const bool counted = region->getMarked() || isNew;
    if (isNew) {
      fillWaitingRegion(region, repeatAfter);
    }
    if (rowRegion && !tableHidden) {
      if (mode_ == 0 && isNew && !templateRegionShown) {
        // The new row is copied from the REPEAT's row, which an earlier run hid.
        showTemplateRange(repeatStart, repeatStart + regionLength);
        templateRegionShown = true;
      }
      newTableRow(master, region, firstRow);
      firstRow = false;
    }
    if (region->getMarked()) {
      const int bound =
          context_.pushBinding(SourceBinding(GeneralSource(context_.pendingReplicators().Top()),
                                             firstObjectOf(image, region->getPosition())));
      generationStart_ = region->getPosition();
      const bool ok = writeLinkRegion(region->getPosition(), region->getRegionLength(), 1, master);
      context_.popBindings(bound);
      if (!ok) {
        dropRowLeftByFill();
        return written;
      }
      if (rowRegion) {
        moveReportInsertionPoint(2);
        keepRowsAddedAfter(region);
      }
    } else if (region->getModeFlag0() || region->getModeFlag1()) {
      writeObsoleteRegion(region, tableHidden);
    } else {
      written = true;
      if (mode_ == 0 && !templateRegionShown) {
        // An earlier run may have hidden the template's REPEAT region.
        showTemplateRange(repeatStart, repeatStart + regionLength);
        templateRegionShown = true;
      }
      const int reportPosition = reportInsertionPoint();
      const KivoObject object = regionObjectOf(*region, reportPosition);
      const int bound = context_.pushBinding(
          SourceBinding(GeneralSource(context_.pendingReplicators().Top()), object));
      if (mode_ == 0) {
        pasteRegionMarker(repeatStart, "LINK", image);
        ++newRegionDepth_;
        if (markChanges_ != 0 && newRegionDepth_ == 1) {
          setReportTracking(1);
        }
        generationStart_ = repeatStart + 1;
      } else {
        // A row region's copy begins at the REPEAT's comment in the row made for it.
        generationStart_ = rowRegion ? repeatStart : p + 1;
      }
      if (bookmarked) {
        KivoStatus activation;
        steps_->activateReport(activation);
        addBookmark(lastCharacters(makeBookmarkName(image), kBookmarkLength));
        steps_->activateTemplate();
      }
      const int extra = mode_ == 0 ? 1 : 0;
      if (namesRegionsAsMade()) {
        pendingRegionName_ = PendingRegionName{region, {repeatStart, image}};
      }
      const bool ok =
          writeLinkRegion(repeatStart + extra, repeatEnd - repeatStart - extra, 0, master);
      pendingRegionName_.reset();
      logAddedObject(object, 0);
      context_.popBindings(bound);
      if (!ok) {
        dropRowLeftByFill();
        return written;
      }
      if (mode_ == 0) {
        pasteRegionMarker(repeatEnd, "ENDLINK", image);
        pendingHide1_ = 0;
        if (rowRegion) {
          moveReportInsertionPoint(2);
        }
        --newRegionDepth_;
        if (markChanges_ != 0 && newRegionDepth_ == 0) {
          setReportTracking(0);
        }
      }
      releaseWrittenRegion(region);
    }
    if (counted && records_.advance()) {
      progressLine_ = records_.describe(progressText_);
    }
    reportProgress();
  }
  finishTableRows();
  if (pushed) {
    if (context_.pendingReplicators().IsEmpty()) {
      fail(kContextStructureCode, kMsgNoPendingRepeat, markers_->current().getPosition());
    } else {
      context_.pendingReplicators().Pop();
    }
  }
  KivoMarker *repeatMarker = &markers_->current();
  KivoMarker *masterEnd = nullptr;
  {
    KivoMarker *repeatEndMarker = repeatMarker->isRepeat() ? findEndPartner(repeatMarker) : nullptr;
    if (repeatEndMarker != nullptr) {
      markers_->setCurrent(repeatEndMarker);
      masterEnd = &markers_->next();
      markers_->setCurrent(repeatMarker);
    }
  }
  const int masterEndPosition = masterEnd != nullptr && !masterEnd->isEmpty()
                                    ? masterEnd->getPosition()
                                    : repeatStart + regionLength;
  // A nested level of rows ends in the row above it: what follows the table is the first level's.
  if (interactive_ != 0 && !anyRegion && !levelOfRows && isParagraphMarkAt(masterEndPosition + 1)) {
    pendingHide2_ = 1;
  }
  if (interactive_ != 0 && !anyRegion && rowRegion && !levelOfRows) {
    keepMasterParagraphMark(p, repeatStart);
  }
  if (!repeatMarker->isRepeat() || repeatMarker->getEndFlag() != 0) {
    fail(kStructureErrorCode, kMsgMasterEndMissing, p);
    return written;
  }
  if (mode_ == 0) {
    writeHiddenRepeatRegion(master, repeatMarker, reportBefore, masterEndPosition);
  }
  KivoMarker *repeatEndMarker = findEndPartner(repeatMarker);
  if (repeatEndMarker != nullptr) {
    markers_->setCurrent(repeatEndMarker);
    markers_->next();
  }
  generationStart_ = masterEndPosition + 1;
  // The report's table stays aligned with the template's when the MASTER END stands in a later
  // column.
  if (interactive_ != 0 && getColumnAt(masterEndPosition) > getColumnAt(p)) {
    moveReportInsertionPoint(1);
  }
  markers_->next();
  return written;
}

void KivoGeneratorCore::releaseWrittenRegion(KivoMarker *region) {
  // Only a region of DISPLAY pairs that its copy named: nothing else points into it, and the
  // report's links pass it over.
  if (keepsMarkers_ || namedRegions_.empty() || namedRegions_.back() != region) {
    return;
  }
  KivoMarker *end = markers_->current().preceding();
  for (const KivoMarker *m = region->following(); m != end; m = m->following()) {
    if (m == nullptr || !m->isDisplay()) {
      return;
    }
  }
  namedRegions_.pop_back();
  evaluatedAhead_.clear();
  const int before = markers_->getCount();
  markers_->removeUpToCurrent(region);
  releasedMarkers_ += before - markers_->getCount();
}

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

bool KivoGeneratorCore::writeLinkRegion(int position, int length, int flag, KivoMarker *master) {
  KivoMarker *start = &markers_->current();
  int bindings = 0;
  bool masterInside = false;
  int nestedLevel = 0;
  const bool tableRow = master != nullptr && isTableRowRegion(master);
  const bool outerRowEnded = std::exchange(rowEndedByLevel_, false);
  const bool filled =
      filledCopyMayServe(flag, master) && writeFilledRegion(position + length, tableRow);
  if (!filled) {
    markers_->next();
    while (!markers_->current().isEmpty() && markers_->current() != *start) {
      if (isCancelled()) {
        context_.popBindings(bindings);
        return false;
      }
      KivoMarker *m = &markers_->current();
      if (m->isMaster() && !masterInside) {
        masterInside = true;
        nestedLevel = m->getRecursionLevel();
      }
      if (!writeMarker(bindings) || !status_.isOk()) {
        context_.popBindings(bindings);
        return false;
      }
    }
  }
  KivoMarker *end = &markers_->current();
  const int regionEnd = position + length + (flag != 0 ? 1 : 0);
  int copiedLength = 0;
  if (regionEnd > generationStart_) {
    if (tableRow) {
      // A kept region's row goes up to its last cell's mark: what a person typed after the END
      // in that cell is the row's too.
      copyRowRegionRest(flag != 0 && !end->isEmpty() ? cellMarkOf(end->getPosition())
                                                     : position + length);
    } else if (flag == 0) {
      copiedLength = position + length - generationStart_;
      copyTemplate(generationStart_, position + length, 0);
      generationStart_ = position + length;
    } else if (!end->isEmpty()) {
      if (!copyUpToFollowingRegion(end)) {
        context_.popBindings(bindings);
        return false;
      }
    }
  }
  if (flag == 0 && !tableRow && options_.paraMarkerAfterRepeat) {
    addParagraphAfterRegion(position + length, masterInside, nestedLevel, copiedLength);
  }
  if (flag == 0 && tableRow && interactive_ != 0) {
    endNewObjectRow(filled);
  }
  rowEndedByLevel_ = outerRowEnded;
  context_.popBindings(bindings);
  if (end->isEmpty()) {
    fail(kStructureErrorCode, kMsgLinkRegionBroken, start->getPosition());
    return false;
  }
  markers_->setCurrent(end);
  markers_->next();
  if (flag != 0) {
    pendingHide1_ = 0;
  }
  return true;
}

KivoMarker *KivoGeneratorCore::markerAfterNewRegions(KivoMarker *end) {
  markers_->setCurrent(end);
  KivoMarker *reached = &markers_->next();
  while (reached->isLink() && !reached->getMarked() && !reached->getModeFlag0() &&
         !reached->getModeFlag1()) {
    KivoMarker *newEnd = findEndPartner(reached);
    if (newEnd == nullptr) {
      return nullptr;
    }
    markers_->setCurrent(newEnd);
    reached = &markers_->next();
  }
  return reached;
}

bool KivoGeneratorCore::copyUpToFollowingRegion(KivoMarker *end) {
  // A kept region (or a top-level LINK) ends where the next region or the REPEAT begins; the
  // new regions between are written by their MASTER from the REPEAT's own text.
  KivoMarker *reached = markerAfterNewRegions(end);
  if (reached == nullptr) {
    markers_->setCurrent(end);
    return false;
  }
  if (reached->isLink() || reached->isRepeat()) {
    copyTemplate(generationStart_, reached->getPosition(), 0);
    generationStart_ = reached->getPosition();
  }
  markers_->setCurrent(end);
  return true;
}

void KivoGeneratorCore::addParagraphAfterRegion(int regionEnd, bool masterInside, int nestedLevel,
                                                int copiedLength) {
  if (!ensureReport()) {
    return;
  }
  KivoStatus status;
  // The mark that ends the template paragraph holding the region's end.
  setCursor(status, regionEnd);
  moveDownParagraphs(1, 0);
  moveLeftChars(1, 1);
  const int markStart = static_cast<int>(getSelectionStart());
  const int markEnd = static_cast<int>(getSelectionEnd());
  const bool wholeCell = markEnd > markStart && documentChars(markStart, markEnd).str() == "\a";
  if (markEnd > markStart && !wholeCell) {
    int at = markStart;
    if (!isParagraphMarkAt(at)) {
      ++at;
    }
    selectRange(status, at, at + 1);
    copySelectionToClipboard();
    steps_->activateReport(status);
    pasteClipboard();
  } else {
    steps_->activateReport(status);
    typeParagraph();
  }
  const int e = static_cast<int>(getSelectionStart());
  const int mark = e - 1;
  if (!masterInside) {
    if (isParagraphMarkAt(mark - 1)) {
      hideAndUnnumber(mark);
    } else {
      selectRange(status, mark, mark + 1);
      unhideSelectionText(status);
    }
  } else {
    const int first = copiedLength > 0 ? e - 1 - copiedLength : mark;
    if (isParagraphMarkAt(first)) {
      if (nestedLevel == 0) {
        hideAndUnnumber(first);
      } else {
        const int paragraphStart = paragraphStartBefore(mark);
        const bool alone = paragraphStart == mark;
        if (alone || restIsHidden(paragraphStart + 1, mark)) {
          selectRange(status, mark, mark + 1);
          hideSelectionText(status);
        }
        if (alone) {
          removeListNumbers();
        }
      }
    }
  }
  setCursor(status, e);
  steps_->activateTemplate();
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

void KivoGeneratorCore::pasteRegionMarker(int templatePosition, const char *initials,
                                          const KivoString &image) {
  if (!ensureReport()) {
    return;
  }
  KivoStatus status;
  selectRange(status, templatePosition, templatePosition + 1);
  copySelectionToClipboard();
  steps_->activateReport(status);
  pasteClipboard();
  setCommentBeforeSelection(KivoString(initials), image);
  steps_->activateTemplate();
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

void KivoGeneratorCore::renameComments(int from, int to, const std::vector<KivoString> &texts,
                                       bool alignLast) {
  using namespace host::word::automation;
  const auto comments = getRangeComments(from, to);
  if (!comments) {
    return;
  }
  const LONG count = wordGet(comments, &Comments::get_Count);
  const LONG given = static_cast<LONG>(texts.size());
  const LONG first = alignLast ? std::max<LONG>(1, count - given + 1) : 1;
  for (LONG i = first; i <= count && i - first < given; ++i) {
    ComPtr<Comment> comment = wordGet(comments, &Comments::Item, i);
    const LONG text = alignLast ? given - (count - i) - 1 : i - 1;
    wordCall(wordGet(comment, &Comment::get_Range), &Range::put_Text,
             kivo_automation::toBstr(texts[static_cast<std::size_t>(text)]).get());
  }
}

int KivoGeneratorCore::reportCommentCount(int from, int to) {
  const auto comments = getRangeComments(from, to);
  return comments
             ? static_cast<int>(wordGet(comments, &host::word::automation::Comments::get_Count))
             : 0;
}

void KivoGeneratorCore::renameCopiedComments(int from, int to, KivoMarker *fromMarker,
                                             bool forward) {
  KivoStatus status;
  steps_->activateReport(status);
  int count = reportCommentCount(from, to);
  std::vector<KivoString> texts;
  markers_->setCurrent(fromMarker);
  for (KivoMarker *m = fromMarker; count > 0 && !m->isEmpty();
       m = forward ? &markers_->next() : &markers_->previous(), --count) {
    texts.insert(forward ? texts.end() : texts.begin(), m->getText());
  }
  markers_->setCurrent(fromMarker);
  renameComments(from, to, texts, !forward);
  steps_->activateTemplate();
}

void KivoGeneratorCore::finishReportLinks() {
  using namespace host::word::automation;
  if (areFieldCodesShown() != 0) {
    setFieldCodesShown(0);
  }
  // One walk over the report's comments in step with the list: each new region's copied REPEAT
  // comment is the next one whose text is a REPEAT's. The regions named as they were made are
  // passed over, and the comments are asked for only when one is left.
  ComPtr<Comments> comments;
  LONG count = -1;
  LONG next = 1;
  auto named = namedRegions_.cbegin();
  std::vector<const KivoMarker *> open;
  markers_->reset();
  for (KivoMarker *m = &markers_->current(); !m->isEmpty(); m = &markers_->next()) {
    if (isCancelled()) {
      return;
    }
    if (!m->isLink() || m->getMarked()) {
      continue;
    }
    if (!open.empty() && *open.back() == *m) {
      open.pop_back();
      continue;
    }
    open.push_back(m);
    if (named != namedRegions_.cend() && *named == m) {
      ++named;
      continue;
    }
    if (count < 0) {
      comments = getActiveDocumentComments();
      count = comments ? wordGet(comments, &Comments::get_Count) : 0;
    }
    while (next <= count) {
      ComPtr<Range> text = wordGet(wordGet(comments, &Comments::Item, next++), &Comment::get_Range);
      const std::u16string current = wordGet(text, &Range::get_Text);
      if (!current.empty() && (current[0] == u'R' || current[0] == u'Q')) {
        wordCall(text, &Range::put_Text, kivo_automation::toBstr(m->getText()).get());
        break;
      }
    }
  }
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
