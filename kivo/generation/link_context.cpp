/*
 * Rebuilds, for a place in a document, the source bindings that the command regions around it
 * would have given. KivoContext walks the marker list, keeps the regions still open and hands each
 * to establishFromLinkData; KivoLinkContext turns them into entries on its bindings_ stack,
 * against which later commands are evaluated. establishAt is the entry that reads the comments
 * before the selection and starts the walk. Some failures are only logged, while others stay in
 * status_, which the walk returns.
 */
#include "kivo/generation/link_context.h"

#include "kivo/command/connector.h"
#include "kivo/command/stipulator.h"
#include "kivo/domain/kivo_object.h"
#include "kivo/foundation/messages.h"
#include "kivo/generation/generation_status_codes.h"
#include "kivo/generation/marker_comments.h"
#include "kivo/generation/marker_search.h"
#include "kivo/generation/message_log.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/comment_cache.h"
#include "kivo/word/services/domain_schemas.h"
#include "kivo/word/services/selection_helpers.h"

#include <iostream>
#include <vector>

namespace {

constexpr int kNoObjectSelected = 55;

// A copy of the element that carries the marker's position.
KivoElement elementAt(const KivoElement &element, int position) {
  // Errors are reported against a marker's place rather than the element asked about. When the
  // element has no readable body, it is returned with its own position.
  KivoStatus status;
  KivWordGenericKivoElement body = element.getWordElement(status);
  if (!status.isOk()) {
    return element;
  }
  body.setStartPosition(position);
  return KivoElement(status, &body);
}

} // namespace

KivoContext::~KivoContext() = default;

int KivoContext::messagePosition(const KivoElement &element) {
  KivoStatus status;
  const KivWordGenericKivoElement body = element.getWordElement(status);
  if (!status.isOk()) {
    return 0;
  }
  // An unreadable element or a negative start position is logged as position 0.
  return body.getStartPosition() < 0 ? 0 : body.getStartPosition();
}

void KivoContext::logFailure(const KivoStatus &failure, const KivoString &text, int position) {
  if (log_ != nullptr) {
    log_->addMessage(failure, text, position, 0);
  }
}

void KivoContext::reportContextError(const KivoStatus &status, KivoElement &element) {
  if (log_ != nullptr) {
    log_->logStatusElement(status, loadString(kMsgContextError), element);
  }
  // Written even when no log is attached, unlike logFailure, which then drops its message.
  std::cerr << "Error encountered establishing context. " << status.getCodeText() << ": "
            << status.getMessage() << std::endl;
}

// First collects in pending the regions not closed before the end of the list, outermost first,
// then establishes them. A structure error returns before anything is bound.
KivoStatus KivoContext::collectEnclosing(KivoElement &element, KivoMarkerList &markers) {
  std::vector<KivoMarker *> pending;
  KivoMarkerComments comments(getCachedComments());
  markers.reset();
  for (KivoMarker *marker = &markers.current(); !marker->isEmpty(); marker = &markers.next(1)) {
    if (marker->isOpen()) {
      pending.push_back(marker);
    } else if (marker->isLimit() || marker->isMaster()) {
      // A closed region adds nothing: the search leaves the cursor on its partner, so the walk
      // goes on behind it and skips what lies inside.
      if (!findPartnerForward(markers)) {
        pending.push_back(marker);
      }
    } else if (marker->isRepeat()) {
      if (!findPartnerForward(markers)) {
        const KivoStatus error(kContextStructureCode, kMsgRepeatNotClosed);
        KivoElement place = elementAt(element, marker->getPosition());
        reportContextError(error, place);
        return error;
      }
    } else if (marker->isLink()) {
      // A report lists an object once for every region that reaches it, each time as a start
      // comment alone: a later marker equal to a LINK is its partner only when it is an END.
      const bool paired = findPartnerForward(markers) && comments.isEnd(markers.current());
      if (!paired) {
        // The search may have stopped on a later start comment equal to this LINK. Without going
        // back, the markers between the two would be skipped.
        markers.setCurrent(marker);
      }
      if (pending.empty() || !pending.back()->isMaster()) {
        // An interactive report keeps of each object region only its start comment: no MASTER,
        // no END. Such a LINK has no REPEAT to bind its object to, so it adds nothing.
        if (!paired) {
          continue;
        }
        const KivoStatus error(kContextStructureCode, kMsgLinkOutsideMaster);
        KivoElement place = elementAt(element, comments.positionOf(*marker));
        reportContextError(error, place);
        return error;
      }
      // A LINK closed by its END inside a MASTER is passed over; an open one encloses the place.
      if (!paired) {
        pending.push_back(marker);
      }
    }
  }
  // Decided once for the whole list: if the innermost open region is a MASTER, no LINK has chosen
  // its object yet, and its replicator is handed over without one.
  const bool directlyInMaster = !pending.empty() && pending.back()->isMaster();
  KivoString pendingRepeat;
  // Outermost first, because inner commands are evaluated against the bindings the outer ones
  // pushed. For MASTER then LINK, the MASTER only leaves its repeat text in pendingRepeat, and the
  // LINK binds that text to its own object. Clearing it afterwards keeps it from a later LINK.
  for (KivoMarker *marker : pending) {
    KivoElement place = elementAt(element, marker->getPosition());
    if (marker->isLink()) {
      establishFromLinkData(primaryLink, pendingRepeat, marker->getText(), place);
      pendingRepeat.clear();
    } else if (marker->isMaster()) {
      pendingRepeat = repeatTextOfMaster(marker->getText());
      if (directlyInMaster) {
        establishFromLinkData(replicatorData, pendingRepeat, KivoString(), place);
      }
    } else {
      establishFromLinkData(marker->isOpen() ? openCommand : stipulatorData, marker->getText(),
                            KivoString(), place);
      pendingRepeat.clear();
    }
  }
  // The loop ignores the results of establishFromLinkData and goes on after a failure, so the last
  // one stored in status_ is what comes out.
  return status_;
}

KivoStatus KivoContext::establishForEditor(KivoElement &element, KivoMarkerList &markers,
                                           int modifying) {
  if (modifying != 0) {
    markers.clearCursor();
    KivoMarker &changed = markers.previous();
    KivoStatus error;
    if (changed.isRepeat()) {
      if (!findEnclosingMaster(markers)) {
        error = KivoStatus(kContextStructureCode, kMsgRepeatWithoutMaster);
      }
    } else if (changed.isEmpty() ||
               !(changed.isOpen() || changed.isDisplay() || changed.isLimit())) {
      error = KivoStatus(kContextStructureCode, kMsgNoCommandToChange);
    }
    if (!error.isOk()) {
      reportContextError(error, element);
      return status_;
    }
    markers.truncate();
  }
  std::vector<KivoMarker *> pending;
  markers.reset();
  for (KivoMarker *marker = &markers.current(); !marker->isEmpty(); marker = &markers.next(1)) {
    if (marker->isOpen()) {
      pending.push_back(marker);
    } else if (marker->isDisplay()) {
      // Nothing may stand between a DISPLAY and its end: the very next marker has to equal it, and
      // is then stepped over.
      if (markers.peekNext() != *marker) {
        KivoElement place = elementAt(element, marker->getPosition());
        reportContextError(KivoStatus(kContextStructureCode, kMsgDisplayNotClosed), place);
        return status_;
      }
      markers.next(1);
    } else if (marker->isLimit() || marker->isMaster()) {
      if (!findPartnerForward(markers)) {
        pending.push_back(marker);
      }
    } else if (marker->isRepeat() || marker->isLink()) {
      findPartnerForward(markers);
    }
  }
  // Innermost first, the reverse of collectEnclosing. A MASTER is passed as primaryLink without an
  // object, which KivoLinkContext answers with kGenerationResourcesMissing in status_.
  for (auto at = pending.rbegin(); at != pending.rend(); ++at) {
    KivoMarker *marker = *at;
    KivoElement place = elementAt(element, marker->getPosition());
    if (marker->isMaster()) {
      establishFromLinkData(primaryLink, repeatTextOfMaster(marker->getText()), KivoString(),
                            place);
    } else {
      establishFromLinkData(marker->isOpen() ? openCommand : stipulatorData, marker->getText(),
                            KivoString(), place);
    }
  }
  return status_;
}

KivoLinkContext::~KivoLinkContext() = default;

// Returns the number pushed, so that callers can add up the results and give the sum to
// popBindings.
int KivoLinkContext::pushBinding(const SourceBinding &binding) {
  bindings_.Push(binding);
  return 1;
}

// Stops at an empty stack, so a count that is too large is harmless and zero does nothing.
void KivoLinkContext::popBindings(int count) {
  for (; count > 0 && !bindings_.IsEmpty(); --count) {
    bindings_.Pop();
  }
}

int KivoLinkContext::evaluateText(const KivoString &text, KivoStatus &status) {
  const Connector command(status, text);
  if (!status.isOk()) {
    return 0;
  }
  // evaluate runs on a copy; the binding below carries the command as it was parsed. Of several
  // objects found, just the first is bound.
  Connector evaluated = command;
  QX_TUnboundedSequence<KivoObject> objects = evaluated.evaluate(status, bindings_, 0);
  if (!status.isOk() || objects.Length() == 0) {
    return 0;
  }
  pushBinding(SourceBinding(GeneralSource(command), objects[0]));
  return 1;
}

// True means that status_ now holds a failure. Texts that cannot be read or evaluated are at most
// logged, and give false with no binding added.
bool KivoLinkContext::establishFromLinkData(int kind, const KivoString &text,
                                            const KivoString &second, KivoElement &element) {
  const int position = messagePosition(element);
  switch (kind) {
  case openCommand: {
    // An OPEN that fails or finds nothing is passed over without a message; the commands inside it
    // are then evaluated without its binding.
    KivoStatus dropped;
    evaluateText(text, dropped);
    return false;
  }
  case primaryLink: {
    if (second.isEmpty()) {
      status_ = KivoStatus(kGenerationResourcesMissing, kMsgPrimaryLinkEmpty);
      status_.appendMessage(" - ");
      status_.appendMessage(kMsgNoObjectLink);
      return true;
    }
    KivoStatus status;
    const KivoObject object(second, status);
    if (!status.isOk() || object.isUndefined()) {
      logFailure(status, "Invalid primary link", position);
      return false;
    }
    const Replicator repeat(status, text);
    if (!status.isOk()) {
      logFailure(status, "Invalid replicator data", position);
      return false;
    }
    pushBinding(SourceBinding(GeneralSource(repeat), object));
    return false;
  }
  case replicatorData: {
    KivoStatus status;
    const Replicator repeat(status, text);
    if (status.isOk()) {
      // No object is known yet, so the replicator waits in pending_ instead of joining bindings_.
      pending_.Push(repeat);
    } else {
      logFailure(status, "Invalid replicator data", position);
    }
    return false;
  }
  case stipulatorData: {
    KivoStatus status;
    Stipulator limit(status, text);
    // Tested before the status: OMIT and OTHERWISE select no object, so they add no binding, just
    // as writeLimitRegion pushes none for them.
    if (limit.isOmit() || limit.isOtherwise()) {
      return false;
    }
    if (!status.isOk()) {
      logFailure(status, "Invalid stipulator data", position);
      return false;
    }
    const QX_TUnboundedSequence<KivoObject> objects = limit.evaluate(status, bindings_, 0);
    if (!status.isOk()) {
      logFailure(status, loadString(kMsgLimitDataFailed), position);
      return false;
    }
    // Finding nothing is kept in status_ for the caller, whereas a failed evaluation above is just
    // logged.
    if (objects.Length() == 0) {
      status_ = KivoStatus(kNoObjectSelected, kMsgLimitSelectsNothing);
      return true;
    }
    pushBinding(SourceBinding(GeneralSource(limit), objects[0]));
    return false;
  }
  default:
    return false;
  }
}

KivoStatus KivoLinkContext::establishAt(KivoElement &element) {
  KivoStatus status;
  // Taken before elementAtSelection, so that the cursor can be put back at the place's end
  // whatever that call does to the selection. The comments are cached from the selection, so both
  // cursor moves have to come first.
  const int placeEnd = selectionEnd();
  int report = 0;
  (void)elementAtSelection(status, 1, 1, &report);
  setCursor(status, placeEnd);
  moveRightChars(1, 0);
  cacheCommentsBeforeSelection();
  KivoMarkerList markers;
  if (const auto &comments = getCachedComments()) {
    markers.load(comments.get(), 0);
  }
  // Drops any failure of the lookup or the cursor moves; a place with no markers before it is
  // therefore ok, with no bindings.
  status = okStatus();
  if (markers.getCount() > 0) {
    loadDomainSchemas(markers, status, 1);
    status = collectEnclosing(element, markers);
  }
  markers.clear();
  return status;
}
