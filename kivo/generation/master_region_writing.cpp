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
