// The first pass of generation: pairing the markers, the primary link, and the walk that
// evaluates OPEN, LINK and LIMIT regions (MASTER regions are in repeat_expansion.cpp). Nothing
// is written into Word here; the pass changes the marker list and its words.
#include "kivo/generation/generator.h"

#include "kivo/command/stipulator.h"
#include "kivo/command/stored_form.h"
#include "kivo/domain/domain_statuses.h"
#include "kivo/foundation/evaluation_place.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_numbers.h"
#include "kivo/generation/generation_status_codes.h"
#include "kivo/generation/log_place.h"
#include "kivo/generation/marker_search.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/table_info_text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kRepeatPlacement = 24;
constexpr int kReplicatorNotFound = 42;

// The name an OPEN's text binds: its stored form reads "C:name:domain:class:arguments".
KivoString openName(const KivoString &text) {
  // For "C:cust:D:K:" the first colon is at 1, so the name runs from 2 up to the colon at 6,
  // "cust". Without a colon, npos + 1 wraps to 0 and the whole text is the name.
  const std::string &stored = text.str();
  const std::size_t start = stored.find(':') + 1;
  return KivoString(stored.substr(start, stored.find(':', start) - start));
}

// Puts the cursor back where it was when the search began.
class CursorKeeper {
public:
  // The searches below move the list's one shared cursor, so each holds a keeper that restores it
  // on every return. A list without a cursor gets none back, and the kept marker must stay in the
  // list meanwhile.
  explicit CursorKeeper(KivoMarkerList &markers)
      : markers_(markers), kept_(markers.hasCursor() ? &markers.current() : nullptr) {}
  ~CursorKeeper() {
    if (kept_ != nullptr) {
      markers_.setCurrent(kept_);
    } else {
      markers_.clearCursor();
    }
  }
  CursorKeeper(const CursorKeeper &) = delete;
  CursorKeeper &operator=(const CursorKeeper &) = delete;

private:
  KivoMarkerList &markers_;
  KivoMarker *kept_;
};

} // namespace

KivoMarker *KivoGeneratorCore::findEndPartner(KivoMarker *marker) {
  if (marker == nullptr || marker->isEmpty()) {
    return nullptr;
  }
  // A recorded partner answers at once, but only for a START; otherwise the list is searched
  // forward for an equal marker with its end flag set. A marker past the list's end is empty,
  // which ends the search with null.
  if (marker->getPartner() != nullptr && marker->getEndFlag() == 0) {
    return marker->getPartner();
  }
  CursorKeeper keep(*markers_);
  markers_->setCurrent(marker);
  for (KivoMarker *reached = &markers_->next(); !reached->isEmpty(); reached = &markers_->next()) {
    if (*reached == *marker && reached->getEndFlag() != 0) {
      return reached;
    }
  }
  return nullptr;
}

KivoMarker *KivoGeneratorCore::markerAfterPartner(KivoMarker *marker, bool placedOnly) {
  KivoMarker *end = findEndPartner(marker);
  if (end == nullptr) {
    return nullptr;
  }
  CursorKeeper keep(*markers_);
  markers_->setCurrent(end);
  KivoMarker *after = &markers_->next();
  // Markers with a negative position have no place in the document, so a caller that needs a
  // position asks for them to be passed over.
  while (placedOnly && !after->isEmpty() && after->getPosition() < 0) {
    after = &markers_->next();
  }
  return after->isEmpty() ? nullptr : after;
}

KivoMarker *KivoGeneratorCore::findRepeatAfter(KivoMarker *marker) {
  KivoMarker *partner = findEndPartner(marker);
  CursorKeeper keep(*markers_);
  markers_->setCurrent(marker);
  // No step in the loop header: the body jumps over a whole LINK region itself. MASTER, LINK, END
  // LINK, REPEAT finds the REPEAT, while MASTER, OPEN, REPEAT gives null, as any marker other than
  // a LINK ends the search.
  for (KivoMarker *reached = &markers_->next(); !reached->isEmpty() && reached != partner;) {
    if (reached->isRepeat()) {
      return reached;
    }
    if (!reached->isLink()) {
      return nullptr;
    }
    KivoMarker *end = findEndPartner(reached);
    if (end == nullptr) {
      return nullptr;
    }
    markers_->setCurrent(end);
    reached = &markers_->next();
  }
  return nullptr;
}

KivoMarker *KivoGeneratorCore::findReplicatorMaster(KivoMarker *from, const KivoString &name,
                                                    bool forward) {
  CursorKeeper keep(*markers_);
  markers_->setCurrent(from);
  for (KivoMarker *reached = forward ? &markers_->next() : &markers_->previous();
       !reached->isEmpty(); reached = forward ? &markers_->next() : &markers_->previous()) {
    // The nearest START in the given direction wins. A MASTER whose REPEAT text cannot be decoded
    // is passed over, and its local status does not touch the run's.
    if (reached->isMaster() && reached->getEndFlag() == 0) {
      KivoStatus status;
      const Replicator repeat(status, repeatTextOfMaster(reached->getText()));
      if (status.isOk() && repeat.getName() == name) {
        return reached;
      }
    }
  }
  return nullptr;
}

void KivoGeneratorCore::logPairingFailure(int code, KivoMessageId id, int position) {
  fail(code, id, position);
}

void KivoGeneratorCore::logPairingFailure(int code, KivoMessageId id, int position,
                                          const KivoString &insert1, const KivoString &insert2) {
  // Takes the inserts for the message, and records the failure itself: status_ stops the run's
  // loops, and failureSeen_ keeps the fact that something failed.
  status_ = KivoStatus(code, KivoString());
  failureSeen_ = true;
  logMessage(status_, loadString(id, insert1, insert2), position);
}

// Goes through the list once with a stack of open regions. A marker that equals the one on top
// closes it; one that differs and has no end flag opens a new level. On the way it notes region
// lengths, REPEAT positions and which regions are flat. A structure error sets status_ and returns
// at once, leaving later markers without these notes.
void KivoGeneratorCore::pairMarkers() {
  status_ = okStatus();
  // Mode 0 makes each noted length one longer: a LINK at 10 with its END at 50 gets 40, or 41 in
  // mode 0.
  const int modeExtra = mode_ == 0 ? 1 : 0;
  int linkDepth = 0;
  int limitDepth = 0;
  // The open MASTER, LINK and LIMIT regions; a REPEAT stands in its MASTER's level.
  int regionDepth = 0;
  std::vector<KivoMarker *> open;
  markers_->reset();
  for (KivoMarker *m = &markers_->current(); !m->isEmpty(); m = &markers_->next()) {
    if (isCancelled()) {
      return;
    }
    const bool region = m->isMaster() || m->isLink() || m->isLimit();
    const bool opensNew = open.empty() || *open.back() != *m;
    if (region && m->getEndFlag() == 0 && opensNew) {
      if (!open.empty()) {
        // A region that holds another region or an OPEN is not flat, so evaluateLimit must walk it
        // instead of jumping to its END. The flag goes to the innermost open marker only, which
        // inside a REPEAT is the REPEAT and not its MASTER.
        open.back()->setFlat(false);
      }
      if (++regionDepth > kMaxRegionNesting) {
        status_ = KivoStatus(kStructureErrorCode, KivoString());
        failureSeen_ = true;
        logMessage(status_, loadString(kMsgNestingTooDeep, intToString(kMaxRegionNesting)),
                   m->getPosition());
        return;
      }
      linkDepth += m->isLink() ? 1 : 0;
      limitDepth += m->isLimit() ? 1 : 0;
      open.push_back(m);
    } else if (region) {
      if (!open.empty()) {
        // A MASTER is left out because its length was already set at the end of its REPEAT, and
        // the distance to its own END would overwrite it.
        if (!m->isMaster()) {
          open.back()->setRegionLength(m->getPosition() - open.back()->getPosition() + modeExtra);
        }
        if (m->isLink() && linkDepth == 0) {
          if (!failBrokenRegion(m->getText(), true, m->getPosition()))
            logPairingFailure(kStructureErrorCode, kMsgLinkEndWithoutStart, m->getPosition());
          return;
        }
        if (m->isLimit() && limitDepth == 0) {
          logPairingFailure(kStructureErrorCode, kMsgLimitEndWithoutStart, m->getPosition());
          return;
        }
        linkDepth -= m->isLink() ? 1 : 0;
        limitDepth -= m->isLimit() ? 1 : 0;
        // Read before the pop. A REPEAT was pushed without raising regionDepth, so taking it off
        // must not lower it.
        regionDepth -= open.back()->isRepeat() ? 0 : 1;
        open.pop_back();
      }
    } else if (m->isRepeat() && m->getEndFlag() == 0 && opensNew) {
      // The MASTER has to be the innermost open region. A LINK on top was opened after the MASTER
      // and not closed before the REPEAT, so the failure is told at the LINK's position; with a
      // LIMIT, another REPEAT or nothing on top, it is told at the REPEAT.
      if (!open.empty() && open.back()->isMaster()) {
        open.back()->setRepeatStart(m->getPosition());
        open.push_back(m);
      } else if (!open.empty() && open.back()->isLink()) {
        if (!failBrokenRegion(open.back()->getText(), false, open.back()->getPosition()))
          logPairingFailure(kStructureErrorCode, kMsgLinkRegionBroken, open.back()->getPosition());
        return;
      } else {
        logPairingFailure(kRepeatPlacement, kMsgRepeatOutsideMaster, m->getPosition());
        return;
      }
    } else if (m->isRepeat()) {
      // Peeks without moving the cursor, as the loop makes the step itself. The length reaches up
      // to the marker after the REPEAT's end: a REPEAT at 20 whose end is followed by a marker at
      // 61 gives 61 - 20 - 1 = 40, and 41 in mode 0.
      const int following = markers_->peekNext().getPosition();
      if (!open.empty()) {
        const KivoMarker *repeatStart = open.back();
        // With the REPEAT off the stack, the top is the MASTER that takes the length and the end
        // position.
        open.pop_back();
        if (!open.empty()) {
          open.back()->setRegionLength(following - repeatStart->getPosition() - 1 + modeExtra);
          open.back()->setRepeatEnd(m->getPosition());
          if (!hasTableInfoMarker(open.back()->getText()) &&
              getColumnAt(repeatStart->getPosition()) != getColumnAt(m->getPosition())) {
            // Its copies would cut the table's cells apart; only a row is repeated whole.
            logPairingFailure(kStructureErrorCode, kMsgRepeatAcrossCells,
                              repeatStart->getPosition());
            return;
          }
          if (hasTableInfoMarker(open.back()->getText()) &&
              !tableRowShapeServed(*open.back(), *repeatStart, *m)) {
            return;
          }
        }
      }
    } else if (m->isOpen() && !open.empty()) {
      open.back()->setFlat(false);
    }
    // A table an earlier run kept as text is a table again by now, whatever its MASTER recorded.
    if (m->isMaster() && hasTableInfoMarker(m->getText())) {
      tableMasters_.push_back(m);
    }
  }
}

// Handles a document whose first marker is a LINK, before the walk. If its object exists, the pair
// is marked and the object is bound; if not, generation starts behind the region.
void KivoGeneratorCore::resolvePrimaryLink() {
  markers_->reset();
  KivoMarker *first = &markers_->current();
  if (!first->isLink()) {
    return;
  }
  KivoMarker *end = findEndPartner(first);
  // An object that no longer exists is the case handled here, not a failure of the run.
  KivoStatus objectStatus;
  const KivoObject object(first->getText(), objectStatus);
  if (object.isUndefined()) {
    // With the LINK at 5 and its END at 40, generation starts at 41 and the hidden copy takes 36
    // characters, both markers included. Without an END it starts at 0 and nothing is copied.
    generationStart_ = end != nullptr ? end->getPosition() + 1 : 0;
    markRegionPair(first, end);
    logDeletedLink(first->getText(), 0);
    if (regenerationMode_ == 0 && end != nullptr) {
      // Kept hidden in the report, so the old text is not lost with its object.
      copyRegionHidden(first->getPosition(), end->getPosition() + 1 - first->getPosition(), 0);
    }
    return;
  }
  first->setMarked(true);
  if (end != nullptr) {
    end->setMarked(true);
  }
  if (!context_.pendingReplicators().IsEmpty()) {
    // walkMarkers counts only the bindings made during its own loop, so this one is still there
    // when the walk has ended.
    context_.pushBinding(SourceBinding(GeneralSource(context_.pendingReplicators().Top()), object));
  }
}

void KivoGeneratorCore::walkMarkers() {
  markers_->reset();
  failedOpenNames_.clear();
  // Counts the bindings that markers outside any region add. They stay visible to all later
  // markers and are popped together at the end, also after a cancel or a failure.
  int pushed = 0;
  while (!markers_->current().isEmpty()) {
    if (isCancelled()) {
      break;
    }
    evaluateMarker(pushed);
    if (!status_.isOk()) {
      break;
    }
  }
  context_.popBindings(pushed);
}

bool KivoGeneratorCore::overFailedOpen(const KivoStatus &evaluation,
                                       const KivoString &sourceName) const {
  // An unbound source whose OPEN has already failed is a consequence of that failure, which has
  // its own log line.
  return evaluation.getCode() == kUnboundSourceCode &&
         std::find(failedOpenNames_.begin(), failedOpenNames_.end(), sourceName) !=
             failedOpenNames_.end();
}

bool KivoGeneratorCore::openFailureTold(const KivoString &openText) const {
  return std::find(failedOpenNames_.begin(), failedOpenNames_.end(), openName(openText)) !=
         failedOpenNames_.end();
}

void KivoGeneratorCore::failOver(const KivoStatus &failure, const KivoString &sourceName,
                                 KivoMessageId id, int position) {
  if (!overFailedOpen(failure, sourceName)) {
    fail(failure, id, position);
    return;
  }
  // Only the message is left out: the run still counts as failed, just as with fail.
  status_ = failure;
  failureSeen_ = true;
}

// Evaluates the marker at the cursor and moves on, with whole regions handled by their own
// methods. Bindings made by an OPEN are added to pushed, and whoever owns that counter must pop as
// many from the context when its region ends.
void KivoGeneratorCore::evaluateMarker(int &pushed) {
  KivoMarker *m = &markers_->current();
  if (m->isMaster()) {
    evaluateMaster();
  } else if (m->isLink()) {
    evaluateLink();
  } else if (m->isLimit()) {
    evaluateLimit();
  } else if (m->isDisplay()) {
    // Nothing inside a DISPLAY is evaluated in this pass. When the skip fails, a single step still
    // moves the cursor.
    if (!markers_->skipToPartner()) {
      markers_->next();
    }
  } else if (m->isOpen()) {
    KivoStatus evaluation;
    const int at = m->getPosition();
    const KivoEvaluationPlace place(at, [at] { return describeLogPlace(at); });
    pushed += context_.evaluateText(m->getText(), evaluation);
    if (!evaluation.isOk()) {
      logMessage(evaluation, loadString(kMsgOpenFailed), m->getPosition());
      // The failure stays in the local status, so the walk can go on; the noted name lets failOver
      // keep quiet about later markers that use this source.
      failedOpenNames_.push_back(openName(m->getText()));
    }
    markers_->next();
  } else {
    failAndTell(kUnexpectedMarkerCode, kMsgUnexpectedMarker, m->getPosition());
    markers_->next();
  }
}

void KivoGeneratorCore::evaluateLink() {
  KivoMarker *start = &markers_->current();
  markers_->next();
  // OPENs inside the LINK count here and not in the caller's counter, so their names end with the
  // region.
  int local = 0;
  while (!markers_->current().isEmpty() && markers_->current() != *start) {
    evaluateMarker(local);
    if (!status_.isOk() || isCancelled()) {
      break;
    }
  }
  // Popped before the outcome is examined, so that the context is balanced on failure and cancel
  // too. Running out of markers means the END never came.
  context_.popBindings(local);
  if (markers_->current().isEmpty()) {
    fail(kStructureErrorCode, kMsgLinkRegionBroken, start->getPosition());
  } else if (markers_->current() == *start) {
    markers_->next();
  }
}

// Decides whether a LIMIT's region is kept or omitted, and leaves the decision on the marker. An
// ordinary LIMIT looks at its own objects; OMIT and OTHERWISE look at those of the REPEAT they
// name.
void KivoGeneratorCore::evaluateLimit() {
  KivoMarker *limitMarker = &markers_->current();
  const int position = limitMarker->getPosition();
  KivoStatus decoding;
  Stipulator limit(decoding, limitMarker->getText());
  if (!decoding.isOk()) {
    // The cursor is still on the LIMIT at this return and the next, so the walk's loop depends on
    // status_ to end.
    fail(decoding, kMsgLimitNotDecoded, position);
    return;
  }
  KivoMarker *end = findEndPartner(limitMarker);
  if (end == nullptr) {
    fail(kStructureErrorCode, kMsgLimitWithoutEnd, position);
    return;
  }
  const auto omit = [&] {
    limitMarker->setOmitted(true);
    // Jumps behind the END, so nothing in an omitted region is evaluated.
    markers_->setCurrent(end);
    markers_->next();
  };
  // A kept region's markers are evaluated up to its END; the loop also ends on a failed status
  // or a step that does not move, so no template can hold the walk in place.
  const auto keep = [&](bool bindFirst, const KivoObject &first) {
    limitMarker->setOmitted(false);
    // A flat region holds nothing that could use a binding, so none is pushed before the jump.
    if (limitMarker->getFlat()) {
      markers_->setCurrent(end);
      markers_->next();
      return;
    }
    if (bindFirst) {
      context_.pushBinding(SourceBinding(GeneralSource(limit), first));
    }
    markers_->setCurrent(limitMarker);
    markers_->next();
    int local = 0;
    while (&markers_->current() != end && !markers_->current().isEmpty()) {
      const KivoMarker *before = &markers_->current();
      evaluateMarker(local);
      if (!status_.isOk() || &markers_->current() == before) {
        break;
      }
    }
    if (&markers_->current() == end) {
      markers_->next();
    }
    // One more is popped when the LIMIT's own object was bound, as that binding is not counted in
    // local.
    context_.popBindings(local + (bindFirst ? 1 : 0));
  };

  if (!limit.isOmit() && !limit.isOtherwise()) {
    KivoStatus evaluation;
    QX_TUnboundedSequence<KivoObject> objects;
    {
      // The block ends the place before keep runs, since the markers inside the region set places
      // of their own.
      const KivoEvaluationPlace place(position, [position] { return describeLogPlace(position); });
      objects = limit.evaluate(evaluation, context_.bindings(), 0);
    }
    if (!evaluation.isOk()) {
      // Nothing related is an ordinary answer that omits the region without a failure. Any other
      // error is recorded first, and the region is omitted as well.
      if (evaluation.getCode() != kNothingRelatedCode) {
        failOver(evaluation, limit.getSourceName(), kMsgLimitFailed, position);
      }
      omit();
    } else if (objects.Length() == 0) {
      omit();
    } else {
      // Only the first object is bound: a LIMIT that finds three still gives its region once, for
      // objects[0].
      keep(true, objects[0]);
    }
    return;
  }
  // An OMIT stands before the MASTER it names and is searched forward; an OTHERWISE stands after
  // it and is searched backward.
  KivoMarker *master = findReplicatorMaster(limitMarker, limit.getSourceName(), limit.isOmit());
  if (master == nullptr) {
    fail(KivoStatus(kReplicatorNotFound, KivoString()),
         loadString(limit.isOmit() ? kMsgOmitMasterMissing : kMsgOtherwiseMasterMissing,
                    limit.getSourceName()),
         position);
    omit();
    return;
  }
  KivoStatus evaluation;
  Replicator repeat(evaluation, repeatTextOfMaster(master->getText()));
  QX_TUnboundedSequence<KivoObject> objects;
  if (evaluation.isOk()) {
    // Evaluated afresh against the bindings in force at the LIMIT, without relying on the MASTER
    // having been expanded yet.
    objects = repeat.evaluate(evaluation, context_.bindings(), 1);
    // Nothing related means no objects, as it does for the REPEAT itself.
    if (evaluation.getCode() == kNothingRelatedCode) {
      evaluation = okStatus();
      objects.Clear();
    }
  }
  if (!evaluation.isOk()) {
    // A MASTER with other markers before its REPEAT has no REPEAT position; its own is logged.
    KivoMarker *repeatMarker = findRepeatAfter(master);
    failOver(evaluation, repeat.getSourceName(), kMsgAlternativeRepeatMissing,
             (repeatMarker != nullptr ? repeatMarker : master)->getPosition());
    omit();
    return;
  }
  const bool empty = objects.Length() == 0;
  // With no objects an OMIT region is omitted and an OTHERWISE region kept; with two objects it is
  // the other way round. Neither binds an object of its own, hence the false and the empty object.
  if (limit.isOmit() ? empty : !empty) {
    omit();
  } else {
    keep(false, KivoObject());
  }
}
