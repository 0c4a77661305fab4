// REPEAT evaluation in the first pass: each object of a MASTER's REPEAT gets a LINK region of
// copies of the repeated markers, regions of an earlier generation are matched to their objects
// through a hash table and kept, and recursive REPEATs grow a nested level inside each copy.
#include "kivo/generation/document_generator.h"

#include "kivo/command/field.h"
#include "kivo/command/stipulator.h"
#include "kivo/domain/domain_statuses.h"
#include "kivo/domain/filesys/file_record.h"
#include "kivo/domain/filesys/filesys_object.h"
#include "kivo/domain/object_image.h"
#include "kivo/foundation/evaluation_place.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/timing_accounts.h"
#include "kivo/foundation/text_numbers.h"
#include "kivo/foundation/text_utilities.h"
#include "kivo/generation/generation_status_codes.h"
#include "kivo/generation/log_place.h"
#include "kivo/generation/marker_search.h"
#include "kivo/generation/object_table.h"
#include "kivo/generation/repeat_words.h"
#include "kivo/generation/table_rows.h"
#include "kivo/word/services/table_info_text.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr int kMasterWithoutRepeat = 25;

class AccountScope {
public:
  explicit AccountScope(const char *name) { pushAccount(name); }
  ~AccountScope() { popAccount(); }
  AccountScope(const AccountScope &) = delete;
  AccountScope &operator=(const AccountScope &) = delete;
};

KivoString withFirstLetter(const KivoString &text, char letter) {
  KivoString result = text;
  if (!result.isEmpty()) {
    result.charAt(0) = letter;
  }
  return result;
}

// A marker copy inside a nested level: its commands follow the REPEAT's new name.
KivoString renamedText(const KivoMarker &marker, const KivoString &oldName,
                       const KivoString &newName, const KivoString &nestedText) {
  KivoStatus status;
  const KivoString text = marker.getText();
  if (marker.isDisplay()) {
    Field field(status, text);
    if (status.isOk() && field.getSourceName() == oldName) {
      field.setSourceName(newName);
      const KivoString encoded = field.encode(status);
      return status.isOk() ? encoded : text;
    }
  } else if (marker.isRepeat() || marker.isMaster()) {
    const char letter = text.charAt(0);
    Replicator repeat(status, marker.isMaster() ? repeatTextOfMaster(text) : text);
    if (!status.isOk()) {
      return text;
    }
    if (repeat.getName() == oldName) {
      return marker.isMaster() ? withFirstLetter(nestedText, 'M') : nestedText;
    }
    if (repeat.getSourceName() == oldName) {
      repeat.setSourceName(newName);
      const KivoString encoded = repeat.encodeWithNested(status);
      return status.isOk() ? withFirstLetter(encoded, marker.isMaster() ? 'M' : letter) : text;
    }
  } else if (marker.isLimit() && !marker.isOmit() && !marker.isOtherwise()) {
    Stipulator limit(status, text);
    if (status.isOk() && limit.getSourceName() == oldName) {
      limit.setSourceName(newName);
      const KivoString encoded = limit.encode(status);
      return status.isOk() ? encoded : text;
    }
  }
  return text;
}

// Symbolic links give one folder many names; a loop through one is a cycle all the same.
bool sameFileSystemEntry(const KivoObject &first, const KivoObject &second) {
  const auto *one = dynamic_cast<KivoFileSysObject *>(first.getBody());
  const auto *other = dynamic_cast<KivoFileSysObject *>(second.getBody());
  if (one == nullptr || other == nullptr) {
    return false;
  }
  std::error_code error;
  return std::filesystem::equivalent(one->getFullName().str(), other->getFullName().str(), error);
}

// Where the object's records are kept, for a message: a record's file, else the object's image.
KivoString recordsSource(const KivoObject &object) {
  if (const auto *record = dynamic_cast<KivoFileRecord *>(object.getBody())) {
    return record->getFileName();
  }
  KivoStatus status;
  return object.writeImage(status);
}

// The table's entry equal to the object a region's text gave; null when it holds none. The text
// is most often the image the object writes: its hash finds the entry without the image written
// again, and an entry found equal is the one sought in whatever bucket it was found.
std::pair<KivoObject, KivoMarker *> *wantedEntry(KivoObjectTable &wanted, const KivoObject &object,
                                                 const KivoString &text) {
  if (wanted.empty()) {
    return nullptr;
  }
  if (auto *found = wanted.find(object, hashString(text))) {
    return found;
  }
  return wanted.find(object, hashObject(object));
}

} // namespace

bool KivoGeneratorCore::enclosesObject(const KivoObject &object) const {
  for (const KivoObject *enclosing : enclosingObjects_) {
    if (*enclosing == object || sameFileSystemEntry(*enclosing, object)) {
      return true;
    }
  }
  return false;
}

std::vector<int> KivoGeneratorCore::templateRowCells(KivoMarker *master, KivoMarker *repeat,
                                                     KivoMarker *repeatEnd) {
  if (!hasTableInfoMarker(master->getText())) {
    return {};
  }
  const auto rows = tableRowsHolding(repeat->getPosition(), repeatEnd->getPosition());
  std::vector<int> cells;
  for (const KivoTableRow &row : rows.value_or(std::vector<KivoTableRow>{})) {
    cells.push_back(row.cells);
  }
  return cells;
}

// What a MASTER's REPEAT carries from one step of its evaluation to the next.
struct KivoGeneratorCore::RepeatExpansion {
  KivoMarker *master;
  KivoMarker *repeatMarker;
  KivoMarker *repeatEnd;
  Replicator &repeat;
  KivoString progressText;
  QX_TUnboundedSequence<KivoObject> objects;
  // Once an earlier run's regions were looked up among the objects: for each, in their order, the
  // LINK marker of the region an earlier run made for it (null when none).
  std::vector<KivoMarker *> kept;
  // In place, the images of the regions the REPEAT is meant to show.
  std::vector<KivoString> *meant = nullptr;
  std::deque<std::optional<WrittenImage>> images;

  // The region an earlier run made for the object, the index-th of those evaluated; null when none.
  [[nodiscard]] KivoMarker *keptRegion(std::size_t index) const {
    return index < kept.size() ? kept[index] : nullptr;
  }
};

void KivoGeneratorCore::evaluateMaster() {
  AccountScope account("RepeatEvaluation");
  KivoMarker *master = &markers_->current();
  KivoMarker *repeatMarker = findRepeatAfter(master);
  if (repeatMarker == nullptr || repeatMarker->getEndFlag() != 0) {
    fail(kMasterWithoutRepeat, kMsgMasterWithoutRepeat, master->getPosition());
    return;
  }
  status_ = okStatus();
  Replicator repeat(status_, repeatMarker->getText());
  if (!status_.isOk()) {
    fail(status_, kMsgRepeatNotDecoded, repeatMarker->getPosition());
    return;
  }
  KivoMarker *repeatEnd = findEndPartner(repeatMarker);
  if (repeatEnd == nullptr) {
    fail(kStructureErrorCode, kMsgRepeatWithoutEnd, repeatMarker->getPosition());
    return;
  }
  RepeatExpansion expansion{master, repeatMarker, repeatEnd, repeat, {}, {}, {}, nullptr, {}};
  if (!evaluateRepeatObjects(expansion) || isCancelled()) {
    return;
  }
  records_.expect(expansion.objects.Length());
  beginLinkRecord(master, repeatMarker, repeat);
  if (steps_->generatesInPlace()) {
    expansion.meant = &regionsMeant_.beginRepeat(regionPlace_, repeatMarker->getText(),
                                                 templateRowCells(master, repeatMarker, repeatEnd));
  }
  markers_->setCurrent(master);
  KivoMarker *existing = &markers_->next();
  if (existing->isLink() && !keepEarlierRegions(expansion, existing)) {
    endLinkRecord();
    return;
  }
  writeImagesAhead(expansion);
  // Room for this REPEAT's objects at once, where doubling would leave the buffer half empty.
  if (const std::size_t wanted = regionObjects_.size() + expansion.objects.Length();
      wanted > regionObjects_.capacity()) {
    regionObjects_.reserve(std::max(wanted, 2 * regionObjects_.capacity()));
  }
  if (!addObjectRegions(expansion)) {
    endLinkRecord();
    return;
  }
  if (expansion.meant != nullptr) {
    orderAsWritten(master, *expansion.meant);
  }
  endLinkRecord();
  markers_->setCurrent(repeatEnd);
  KivoMarker *afterRepeat = &markers_->next();
  if (*afterRepeat == *master) {
    markers_->next();
  } else {
    fail(kStructureErrorCode,
         afterRepeat->isMaster() ? kMsgMasterInsteadOfMasterEnd : kMsgMasterEndMissing,
         master->getPosition());
  }
}

bool KivoGeneratorCore::evaluateRepeatObjects(RepeatExpansion &expansion) {
  const KivoString described = repeatInWords(expansion.repeat);
  expansion.progressText = loadString(kMsgEvaluatingRepeat);
  expansion.progressText += described;
  progress_->report(expansion.progressText, documentStatus_, 10);

  KivoStatus evaluation;
  const int at = expansion.repeatMarker->getPosition();
  {
    // A condition or sort key that reads none of the objects is warned of at the REPEAT.
    const KivoEvaluationPlace place(at, [at] { return describeLogPlace(at); });
    expansion.objects = expansion.repeat.evaluate(evaluation, context_.bindings(), 1);
  }
  if (evaluation.isOk()) {
    return true;
  }
  if (evaluation.getCode() != kNothingRelatedCode) {
    status_ = evaluation;
    failureSeen_ = true;
    // A REPEAT over the name of an OPEN that failed has nothing to add to the OPEN's line.
    if (!overFailedOpen(evaluation, expansion.repeat.getSourceName())) {
      logMessage(evaluation, loadString(kMsgRepeatFailed, described), at);
    }
  }
  markers_->setCurrent(expansion.master);
  if (!markers_->skipToPartner()) {
    markers_->next();
  }
  return false;
}

bool KivoGeneratorCore::keepEarlierRegions(RepeatExpansion &expansion, KivoMarker *existing) {
  if (interactive_ != 0) {
    // The document is one generated in place, not a template: the whole run is refused, and
    // kivo.log says why too, for the person who declines the log.
    failAndTell(kStructureErrorCode, kMsgReportRegionInTemplate, existing->getPosition());
    return false;
  }
  // Only the regions of an earlier run are looked up among the objects; an object's entry takes
  // the marker of the first region found to be its.
  KivoObjectTable wanted;
  std::vector<std::pair<std::uint32_t, std::size_t>> entries;
  entries.reserve(expansion.objects.Length());
  for (std::uint32_t i = 0; i < expansion.objects.Length(); ++i) {
    const std::uint32_t hash = hashObject(expansion.objects[i]);
    entries.emplace_back(hash, wanted.bind(expansion.objects[i], hash, nullptr));
  }
  while (existing != nullptr && existing->isLink()) {
    KivoMarker *after = markerAfterPartner(existing);
    KivoMarker *end = findEndPartner(existing);
    if (end == nullptr) {
      fail(kStructureErrorCode, kMsgLinkRegionBroken, existing->getPosition());
      return false;
    }
    const KivoString text(existing->getText());
    KivoStatus objectStatus;
    const KivoObject object(text, objectStatus);
    auto *const entry = object.isUndefined() ? nullptr : wantedEntry(wanted, object, text);
    if (entry != nullptr) {
      if (!existing->getFlat() && entry->second != nullptr) {
        // Records that share a key give one object: the regions nested in the second region
        // would be matched inside the first. Stopped in the first pass, the run leaves the
        // document as it was.
        status_ = KivoStatus(kStructureErrorCode, KivoString());
        failureSeen_ = true;
        logMessage(status_, loadString(kMsgSharedKeyAroundRegions, recordsSource(object)),
                   existing->getPosition());
        return false;
      }
      if (entry->second == nullptr) {
        entry->second = existing;
      }
      existing->setMarked(true);
      end->setMarked(true);
    } else {
      markRegionPair(existing, end);
    }
    if (after == nullptr) {
      fail(kStructureErrorCode, kMsgRepeatWithoutEnd, existing->getPosition());
      return false;
    }
    existing = after;
    if (isCancelled()) {
      return false;
    }
  }
  expansion.kept.reserve(entries.size());
  for (const auto &[hash, slot] : entries) {
    expansion.kept.push_back(wanted.entryAt(hash, slot).second);
  }
  return true;
}

void KivoGeneratorCore::writeImagesAhead(RepeatExpansion &expansion) {
  // The images are written before any region is made. Writing one leaves the object holding its
  // arguments until the expansion ends, while the regions' markers stay for the whole run: made
  // one after the other, the two would interleave, and the holes the objects leave, filled by the
  // report, would keep the markers' pages from ever being reused. A recursive level writes its
  // images as it goes, since its cycle check asks its objects first; an object whose region an
  // earlier run made keeps that region and needs no image. Each object and its image leave
  // their lists as its region is made, so that the regions' markers grow into their memory.
  if (expansion.master->getRecursionLevel() != 0) {
    return;
  }
  const QX_TUnboundedSequence<KivoObject> &objects = expansion.objects;
  expansion.images.resize(objects.Length());
  for (std::uint32_t i = 0; i < objects.Length(); ++i) {
    if (!objects[i].isUndefined() && expansion.keptRegion(i) == nullptr) {
      expansion.images[i] = writeImageOf(objects[i]);
    }
  }
}

bool KivoGeneratorCore::addObjectRegions(RepeatExpansion &expansion) {
  KivoMarker *master = expansion.master;
  bool cycleLogged = false;
  for (std::size_t taken = 0; !expansion.objects.IsEmpty(); ++taken) {
    if (isCancelled()) {
      break;
    }
    KivoObject object = std::move(expansion.objects.First());
    expansion.objects.Remove(0);
    std::optional<WrittenImage> image;
    if (!expansion.images.empty()) {
      image = std::move(expansion.images.front());
      expansion.images.pop_front();
    }
    KivoMarker *link = nullptr;
    if (KivoMarker *kept = expansion.keptRegion(taken)) {
      link = kept;
      setInsertionPoint(findEndPartner(link));
    } else {
      // A nested level over data that loops back would descend for ever.
      if (master->getRecursionLevel() > 0 && enclosesObject(object)) {
        if (!cycleLogged) {
          logMessage(KivoStatus(), loadString(kMsgRecursionCycle),
                     expansion.repeatMarker->getPosition());
          cycleLogged = true;
        }
        records_.forgo();
        continue;
      }
      writtenImage_ = image ? &*image : nullptr;
      const bool added = addElement(object, master, expansion.repeatMarker, link);
      writtenImage_ = nullptr;
      if (!added || link == nullptr) {
        return false;
      }
    }
    if (records_.advance()) {
      progress_->report(records_.describe(expansion.progressText), documentStatus_, 10);
    }
    if (expansion.meant != nullptr) {
      expansion.meant->emplace_back(link->getText());
    }
    if (!link->getFlat() && !evaluateObjectRegion(expansion, link, object)) {
      return false;
    }
    if (!link->getMarked()) {
      regionObjects_.emplace_back(link, std::move(object));
    }
  }
  return true;
}

bool KivoGeneratorCore::evaluateObjectRegion(const RepeatExpansion &expansion, KivoMarker *link,
                                             const KivoObject &object) {
  context_.pushBinding(SourceBinding(GeneralSource(expansion.repeat), object));
  enclosingObjects_.push_back(&object);
  const std::size_t placeLength = regionPlace_.size();
  if (expansion.meant != nullptr) {
    (regionPlace_ += link->getText()) += '\n';
  }
  markers_->setCurrent(link);
  evaluateLink();
  regionPlace_.resize(placeLength);
  enclosingObjects_.pop_back();
  context_.popBindings(1);
  return status_.isOk();
}

void KivoGeneratorCore::orderAsWritten(KivoMarker *master, std::vector<KivoString> &images) {
  // A region kept from an earlier run stays where it was, and a new one follows the region before
  // it: the regions are written in the order the list holds them, not always the order evaluated.
  // Records that share a key share an image: each has a region of its own in a first run, and
  // all share the region kept from an earlier one, as the run warns.
  std::unordered_map<std::string_view, int> evaluated;
  evaluated.reserve(images.size());
  for (const KivoString &image : images) {
    ++evaluated[image.str()];
  }
  std::vector<KivoString> written;
  written.reserve(images.size());
  // The cursor is left on the last region: the caller moves it to the REPEAT's END.
  markers_->setCurrent(master);
  for (KivoMarker *region = &markers_->next(); region != nullptr && region->isLink();
       region = markerAfterPartner(region)) {
    const auto found = evaluated.find(std::string_view(region->getText()));
    if (found != evaluated.end() && found->second != 0) {
      // Negative once the image has a region: its other records share it.
      found->second = found->second > 0 ? -(found->second - 1) : found->second + 1;
      written.emplace_back(region->getText());
    }
  }
  // An object whose region the list lacks is still one the REPEAT was meant to show.
  for (KivoString &image : images) {
    if (int &left = evaluated[image.str()]; left > 0) {
      --left;
      written.push_back(std::move(image));
    }
  }
  images = std::move(written);
}

bool KivoGeneratorCore::repeatGrowsLevels(const KivoString &text) {
  if (const auto known = decodedRepeats_.find(text.str()); known != decodedRepeats_.end()) {
    return known->second;
  }
  KivoStatus decoding;
  const Replicator command(decoding, text);
  const bool grows = command.hasNested() || command.hasCount();
  if (decoding.isOk()) {
    decodedRepeats_.emplace(text.str(), grows);
  }
  return grows;
}

bool KivoDocumentGenerator::addElement(const KivoObject &object, KivoMarker *master,
                                       KivoMarker *repeat, KivoMarker *&link) {
  AccountScope account("KivoDocumentGenerator::addElement");
  KivoMarkerSharedText image = imageToAdd(object, documentStatus_);
  if (!documentStatus_.isOk() || image.view().empty()) {
    logMessage(documentStatus_, loadString(kMsgObjectImageFailed), repeat->getPosition());
    return false;
  }
  KivoMarker linkMarker(std::move(image));
  markers_->setCurrent(current_.insertionPoint);
  if (!repeatGrowsLevels(repeat->getText())) {
    insertRegionCopy(repeat, nullptr);
    linkMarker.setFlat(repeat->getFlat());
  } else {
    insertRegionCopy(repeat, master);
    linkMarker.setFlat(false);
  }
  KivoMarker *end = &markers_->current();
  markers_->replaceCurrent(linkMarker);
  end->setEndFlag(1);
  markers_->setCurrent(current_.insertionPoint);
  KivoMarker *start = &markers_->next();
  markers_->replaceCurrent(linkMarker);
  start->setEndFlag(0);
  link = start;
  current_.insertionPoint = end;
  return true;
}

KivoGeneratorCore::WrittenImage KivoGeneratorCore::writeImageOf(const KivoObject &object) {
  KivoStatus status;
  const KivoString image = object.writeImage(status);
  WrittenImage written;
  written.image = KivoMarkerSharedText(image.str());
  if (!(status == KivoStatus())) {
    written.failure = std::make_unique<KivoStatus>(status);
  }
  return written;
}

KivoMarkerSharedText KivoGeneratorCore::imageToAdd(const KivoObject &object, KivoStatus &status) {
  if (writtenImage_ == nullptr) {
    return KivoMarkerSharedText(object.writeImage(status).str());
  }
  status = writtenImage_->failure ? *writtenImage_->failure : KivoStatus();
  return std::move(writtenImage_->image);
}

void KivoGeneratorCore::insertPairedCopies(const std::vector<const KivoMarker *> &region) {
  // Copies come without partners; given their originals' pairs, every search for an END in the
  // copy is a step, where a search along the list would go over the nested regions again at each
  // level they nest. The copies by original, sorted: a region is copied once per object, and most
  // hold a handful of markers.
  using Copy = std::pair<const KivoMarker *, KivoMarker *>;
  std::vector<Copy> copies;
  copies.reserve(region.size());
  for (const KivoMarker *marker : region) {
    markers_->insertAfterCurrent(std::make_unique<KivoMarker>(*marker));
    copies.emplace_back(marker, &markers_->current());
  }
  const std::less<const KivoMarker *> before;
  std::sort(copies.begin(), copies.end(),
            [&before](const Copy &a, const Copy &b) { return before(a.first, b.first); });
  const auto copyOf = [&](const KivoMarker *original) -> KivoMarker * {
    const auto found = std::lower_bound(
        copies.begin(), copies.end(), original,
        [&before](const Copy &entry, const KivoMarker *key) { return before(entry.first, key); });
    return found != copies.end() && found->first == original ? found->second : nullptr;
  };
  for (const auto &[original, copy] : copies) {
    KivoMarker *partner = copyOf(original->getPartner());
    if (original->getEndFlag() == 0 && partner != nullptr) {
      copy->setPartner(partner);
      partner->setPartner(copy);
    }
  }
}

std::vector<const KivoMarker *> KivoGeneratorCore::regionMarkers(KivoMarker *repeat,
                                                                 KivoMarker *&regionEnd,
                                                                 KivoMarker *&afterRegion) {
  std::vector<const KivoMarker *> region;
  regionEnd = nullptr;
  afterRegion = nullptr;
  KivoMarker *insertionPoint = &markers_->current();
  markers_->setCurrent(repeat);
  region.push_back(repeat);
  for (KivoMarker *reached = &markers_->next(); !reached->isEmpty(); reached = &markers_->next()) {
    region.push_back(reached);
    if (*reached == *repeat && reached->getEndFlag() != 0) {
      regionEnd = reached;
      break;
    }
  }
  afterRegion = regionEnd != nullptr ? &markers_->next() : nullptr;
  markers_->setCurrent(insertionPoint);
  return region;
}

bool KivoGeneratorCore::copiesMayWait(const std::vector<const KivoMarker *> &region,
                                      const KivoMarker *regionEnd) const {
  if (keepsMarkers_ || regionEnd == nullptr || region.size() <= 2) {
    return false;
  }
  return std::all_of(region.begin() + 1, region.end() - 1,
                     [](const KivoMarker *marker) { return marker->isDisplay(); });
}

const KivoGeneratorCore::WaitingCopies &KivoGeneratorCore::waitingCopiesOf(KivoMarker *repeat) {
  if (waitingCopies_.repeat != repeat) {
    KivoMarker *regionEnd = nullptr;
    KivoMarker *afterRegion = nullptr;
    const std::vector<const KivoMarker *> region = regionMarkers(repeat, regionEnd, afterRegion);
    waitingCopies_ = {repeat, regionEnd, {}};
    if (copiesMayWait(region, regionEnd)) {
      waitingCopies_.inside.assign(region.begin() + 1, region.end() - 1);
    }
  }
  return waitingCopies_;
}

void KivoGeneratorCore::insertRegionCopy(KivoMarker *repeat, KivoMarker *master) {
  if (master == nullptr && !keepsMarkers_) {
    if (const WaitingCopies &waiting = waitingCopiesOf(repeat); !waiting.inside.empty()) {
      insertPairedCopies({repeat, waiting.end});
      waitingMarkers_ += static_cast<int>(waiting.inside.size());
      return;
    }
  }
  // The region's markers, gathered before copies go in beside them.
  KivoMarker *regionEnd = nullptr;
  KivoMarker *afterRegion = nullptr;
  const std::vector<const KivoMarker *> region = regionMarkers(repeat, regionEnd, afterRegion);
  insertPairedCopies(region);
  if (master == nullptr || regionEnd == nullptr) {
    return;
  }

  KivoStatus status;
  Replicator command(status, repeat->getText());
  if (!status.isOk()) {
    return;
  }
  const int level = command.getCount();
  if (options_.maxRecursionLevel >= 1 && level >= options_.maxRecursionLevel) {
    return;
  }
  if (level >= kRecursionCap) {
    if (!recursionCapLogged_) {
      logMessage(KivoStatus(), loadString(kMsgRecursionTooDeep, intToString(kRecursionCap)),
                 repeat->getPosition());
      recursionCapLogged_ = true;
    }
    return;
  }
  Replicator nested;
  KivoString oldName;
  KivoString newName;
  const KivoString levelText = intToString(level + 1);
  if (level == 0) {
    if (command.getNested() == nullptr) {
      return;
    }
    nested = *command.getNested();
    // Stored reports name the levels by this rule: the tail's source name is the old name.
    oldName = nested.getSourceName();
    newName = KivoString("Sub");
    newName += nested.getSourceName();
    newName += levelText;
    nested.setName(newName);
    nested.setCount(1);
  } else {
    nested = command;
    oldName = command.getName();
    nested.setSourceName(oldName);
    newName = oldName;
    if (!newName.isEmpty()) {
      newName.deleteFrom(newName.length() - 1);
    }
    newName += levelText;
    nested.setName(newName);
    nested.setCount(level + 1);
  }
  const KivoString nestedText = nested.encodeWithNested(status);
  if (!status.isOk()) {
    return;
  }
  const auto insertCopy = [&](const KivoMarker &original, const KivoString &text) {
    auto copy = std::make_unique<KivoMarker>(original);
    copy->setText(text);
    copy->setRecursionLevel(level + 1);
    markers_->insertAfterCurrent(std::move(copy));
  };
  KivoMarker *outerEndCopy = &markers_->current();
  markers_->previous();
  // A level of table rows is rows of the same table: its MASTER keeps the table's record.
  KivoString nestedMaster = withFirstLetter(nestedText, 'M');
  nestedMaster += tableInfoOf(master->getText()).str();
  insertCopy(*master, nestedMaster);
  insertCopy(*repeat, nestedText);
  for (std::size_t i = 1; i + 1 < region.size(); ++i) {
    insertCopy(*region[i], renamedText(*region[i], oldName, newName, nestedText));
  }
  insertCopy(*regionEnd, nestedText);
  if (afterRegion != nullptr && !afterRegion->isEmpty()) {
    insertCopy(*afterRegion, nestedMaster);
  }
  markers_->setCurrent(outerEndCopy);
}

void KivoGeneratorCore::fillWaitingRegion(KivoMarker *region, KivoMarker *repeat) {
  if (waitingMarkers_ == 0 || repeat == nullptr || region->following() != region->getPartner()) {
    return;
  }
  const WaitingCopies &waiting = waitingCopiesOf(repeat);
  if (waiting.inside.empty()) {
    return;
  }
  markers_->setCurrent(region);
  insertPairedCopies(waiting.inside);
  markers_->setCurrent(region);
  waitingMarkers_ -= static_cast<int>(waiting.inside.size());
}
