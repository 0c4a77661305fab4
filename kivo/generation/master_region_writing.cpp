// Writing a MASTER's regions in the report's second pass, one per object: a kept object's region
// written again, a gone object's region left to the run in place, a new object's region copied
// from the REPEAT's text; and the objects the regions are written for.
#include "kivo/generation/generator.h"

#include "kivo/command/connector.h"
#include "kivo/command/stipulator.h"
#include "kivo/foundation/evaluation_place.h"
#include "kivo/foundation/string_arrays.h"
#include "kivo/generation/generation_status_codes.h"
#include "kivo/generation/log_place.h"
#include "kivo/generation/marker_search.h"
#include "kivo/word/automation/bookmarks_facade.h"
#include "kivo/word/services/selection_helpers.h"

#include <algorithm>
#include <utility>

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

// What writing a MASTER's regions carries from one region to the next.
struct KivoGeneratorCore::MasterRegionWrite {
  KivoMarker *master = nullptr;
  int position = 0;
  KivoString text;
  int repeatStart = 0;
  int repeatEnd = 0;
  int regionLength = 0;
  // The region is a table row: each object gets a row of its own in the report.
  bool rowRegion = false;
  bool levelOfRows = false;
  // No row of the table stays shown: the table is kept hidden whole, as when there were no
  // objects at all, the rows of the objects gone in it.
  bool tableHidden = false;
  bool firstRow = true;
  int reportBefore = 0;
  bool written = false;
  bool pushed = false;
  bool templateRegionShown = false;
  KivoMarker *repeatAfter = nullptr;
  bool bookmarked = false;
  bool anyRegion = false;
};

bool KivoGeneratorCore::writeMasterRegion() {
  MasterRegionWrite write = startMasterRegion();
  if (!pushMasterRepeat(write)) {
    return false;
  }
  // Looked up once: the search steps over every region of the MASTER.
  write.repeatAfter = write.pushed ? findRepeatAfter(write.master) : nullptr;
  write.bookmarked = write.repeatAfter != nullptr && write.repeatAfter->isQOrX();
  while (markers_->current().isLink()) {
    if (isCancelled() || !writeObjectRegion(write)) {
      dropRowLeftByFill();
      return write.written;
    }
  }
  finishMasterRegions(write);
  return endMasterRegion(write);
}

KivoGeneratorCore::MasterRegionWrite KivoGeneratorCore::startMasterRegion() {
  MasterRegionWrite write;
  write.master = &markers_->current();
  write.position = write.master->getPosition();
  write.text = write.master->getText();
  write.repeatStart = write.master->getRepeatStart();
  write.repeatEnd = write.master->getRepeatEnd();
  write.regionLength = write.master->getRegionLength();
  write.rowRegion = isTableRowRegion(write.master);
  write.levelOfRows = write.rowRegion && write.master->getRecursionLevel() > 0;
  write.tableHidden = write.rowRegion && mode_ == 0 && markChanges_ == 0 && !write.levelOfRows &&
                      onlyHiddenRegionsFollow();
  startTableRows();
  write.reportBefore = reportInsertionPoint() - 1;
  return write;
}

bool KivoGeneratorCore::pushMasterRepeat(MasterRegionWrite &write) {
  markers_->next();
  if (!markers_->current().isLink()) {
    return true;
  }
  Replicator repeat(status_, repeatTextOfMaster(write.text));
  if (!status_.isOk()) {
    failureSeen_ = true;
    logMessage(status_, withCommandText(kMsgRepeatNotDecoded, write.text), write.position);
    return false;
  }
  context_.pendingReplicators().Push(repeat);
  write.pushed = true;
  return true;
}

bool KivoGeneratorCore::writeObjectRegion(MasterRegionWrite &write) {
  write.anyRegion = true;
  KivoMarker *region = &markers_->current();
  const KivoString image = region->getText();
  // A region whose object is gone is no record of the report.
  const bool isNew = !region->getMarked() && !region->getModeFlag0() && !region->getModeFlag1();
  const bool counted = region->getMarked() || isNew;
  if (isNew) {
    fillWaitingRegion(region, write.repeatAfter);
  }
  if (write.rowRegion && !write.tableHidden) {
    if (isNew) {
      // The new row is copied from the REPEAT's row, which an earlier run hid.
      showRepeatRegionOnce(write);
    }
    newTableRow(write.master, region, write.firstRow);
    write.firstRow = false;
  }
  if (region->getMarked()) {
    if (!writeKeptObjectRegion(write, region, image)) {
      return false;
    }
  } else if (region->getModeFlag0() || region->getModeFlag1()) {
    writeObsoleteRegion(region, write.tableHidden);
  } else if (!writeNewObjectRegion(write, region, image)) {
    return false;
  }
  if (counted && records_.advance()) {
    progressLine_ = records_.describe(progressText_);
  }
  reportProgress();
  return true;
}

void KivoGeneratorCore::showRepeatRegionOnce(MasterRegionWrite &write) {
  if (mode_ == 0 && !write.templateRegionShown) {
    showTemplateRange(write.repeatStart, write.repeatStart + write.regionLength);
    write.templateRegionShown = true;
  }
}

bool KivoGeneratorCore::writeKeptObjectRegion(const MasterRegionWrite &write, KivoMarker *region,
                                              const KivoString &image) {
  const int bound =
      context_.pushBinding(SourceBinding(GeneralSource(context_.pendingReplicators().Top()),
                                         firstObjectOf(image, region->getPosition())));
  generationStart_ = region->getPosition();
  const bool ok =
      writeLinkRegion(region->getPosition(), region->getRegionLength(), 1, write.master);
  context_.popBindings(bound);
  if (!ok) {
    return false;
  }
  if (write.rowRegion) {
    moveReportInsertionPoint(2);
    keepRowsAddedAfter(region);
  }
  return true;
}

bool KivoGeneratorCore::writeNewObjectRegion(MasterRegionWrite &write, KivoMarker *region,
                                             const KivoString &image) {
  write.written = true;
  // An earlier run may have hidden the template's REPEAT region.
  showRepeatRegionOnce(write);
  const int reportPosition = reportInsertionPoint();
  const KivoObject object = regionObjectOf(*region, reportPosition);
  const int bound = context_.pushBinding(
      SourceBinding(GeneralSource(context_.pendingReplicators().Top()), object));
  startNewRegion(write, image);
  const int extra = mode_ == 0 ? 1 : 0;
  if (namesRegionsAsMade()) {
    pendingRegionName_ = PendingRegionName{region, {write.repeatStart, image}};
  }
  const bool ok = writeLinkRegion(write.repeatStart + extra,
                                  write.repeatEnd - write.repeatStart - extra, 0, write.master);
  pendingRegionName_.reset();
  logAddedObject(object, 0);
  context_.popBindings(bound);
  if (!ok) {
    return false;
  }
  if (mode_ == 0) {
    endNewRegionInPlace(write, image);
  }
  releaseWrittenRegion(region);
  return true;
}

void KivoGeneratorCore::startNewRegion(const MasterRegionWrite &write, const KivoString &image) {
  if (mode_ == 0) {
    pasteRegionMarker(write.repeatStart, "LINK", image);
    ++newRegionDepth_;
    if (markChanges_ != 0 && newRegionDepth_ == 1) {
      setReportTracking(1);
    }
    generationStart_ = write.repeatStart + 1;
  } else {
    // A row region's copy begins at the REPEAT's comment in the row made for it.
    generationStart_ = write.rowRegion ? write.repeatStart : write.position + 1;
  }
  if (write.bookmarked) {
    KivoStatus activation;
    steps_->activateReport(activation);
    addBookmark(lastCharacters(makeBookmarkName(image), kBookmarkLength));
    steps_->activateTemplate();
  }
}

void KivoGeneratorCore::endNewRegionInPlace(const MasterRegionWrite &write,
                                            const KivoString &image) {
  pasteRegionMarker(write.repeatEnd, "ENDLINK", image);
  pendingHide1_ = 0;
  if (write.rowRegion) {
    moveReportInsertionPoint(2);
  }
  --newRegionDepth_;
  if (markChanges_ != 0 && newRegionDepth_ == 0) {
    setReportTracking(0);
  }
}

void KivoGeneratorCore::finishMasterRegions(const MasterRegionWrite &write) {
  finishTableRows();
  if (write.pushed) {
    if (context_.pendingReplicators().IsEmpty()) {
      fail(kContextStructureCode, kMsgNoPendingRepeat, markers_->current().getPosition());
    } else {
      context_.pendingReplicators().Pop();
    }
  }
}

int KivoGeneratorCore::masterEndPositionAfter(KivoMarker *repeatMarker, int fallback) {
  KivoMarker *masterEnd = nullptr;
  KivoMarker *repeatEndMarker = repeatMarker->isRepeat() ? findEndPartner(repeatMarker) : nullptr;
  if (repeatEndMarker != nullptr) {
    markers_->setCurrent(repeatEndMarker);
    masterEnd = &markers_->next();
    markers_->setCurrent(repeatMarker);
  }
  return masterEnd != nullptr && !masterEnd->isEmpty() ? masterEnd->getPosition() : fallback;
}

bool KivoGeneratorCore::endMasterRegion(MasterRegionWrite &write) {
  KivoMarker *repeatMarker = &markers_->current();
  const int masterEndPosition =
      masterEndPositionAfter(repeatMarker, write.repeatStart + write.regionLength);
  // A nested level of rows ends in the row above it: what follows the table is the first level's.
  if (interactive_ != 0 && !write.anyRegion && !write.levelOfRows &&
      isParagraphMarkAt(masterEndPosition + 1)) {
    pendingHide2_ = 1;
  }
  if (interactive_ != 0 && !write.anyRegion && write.rowRegion && !write.levelOfRows) {
    keepMasterParagraphMark(write.position, write.repeatStart);
  }
  if (!repeatMarker->isRepeat() || repeatMarker->getEndFlag() != 0) {
    fail(kStructureErrorCode, kMsgMasterEndMissing, write.position);
    return write.written;
  }
  if (mode_ == 0) {
    writeHiddenRepeatRegion(write.master, repeatMarker, write.reportBefore, masterEndPosition);
  }
  KivoMarker *repeatEndMarker = findEndPartner(repeatMarker);
  if (repeatEndMarker != nullptr) {
    markers_->setCurrent(repeatEndMarker);
    markers_->next();
  }
  generationStart_ = masterEndPosition + 1;
  // The report's table stays aligned with the template's when the MASTER END stands in a later
  // column.
  if (interactive_ != 0 && getColumnAt(masterEndPosition) > getColumnAt(write.position)) {
    moveReportInsertionPoint(1);
  }
  markers_->next();
  return write.written;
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
