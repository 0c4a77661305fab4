/*
 * Two walks over the element tree and two over the marker list hand the first REPEAT they meet to
 * decideByName, whose answer ends the search either way. The tree walks pass an Outcome up through
 * the recursion, so a mismatch deep down stops the outer levels too. A tree walk that runs out
 * without a REPEAT or a failure returns false with the status OK, where the marker walks set 42.
 */
#include "kivo/generation/replicator_search.h"

#include "kivo/command/replicator.h"
#include "kivo/generation/marker_search.h"
#include "kivo/word/elements/kivo_element.h"

namespace {

constexpr int kRepeatNotFound = 42;

enum class Outcome { goOn, found, ended };

// A REPEAT decides the search: found when the name is empty or is the REPEAT's name.
Outcome decideByName(const KivoString &repeatText, const KivoString &name, KivoStatus &status) {
  // An empty name is accepted before the status is looked at or the text parsed.
  if (name.isEmpty()) {
    return Outcome::found;
  }
  // A failure left by getCommandText ends the search and is kept, not replaced by 42.
  if (!status.isOk()) {
    return Outcome::ended;
  }
  const Replicator repeat(status, repeatText);
  if (!status.isOk()) {
    return Outcome::ended;
  }
  if (repeat.getName().str() == name.str()) {
    return Outcome::found;
  }
  // With A asked for and B met first, the search ends here even if an A follows.
  status = KivoStatus(kRepeatNotFound, name);
  return Outcome::ended;
}

Outcome decideElement(const KivoElement &element, const KivoString &name, KivoStatus &status) {
  const KivoString text = name.isEmpty() ? KivoString() : element.getCommandText(status);
  return decideByName(text, name, status);
}

// The test's status is dropped, so a failed test does not stop the walk.
bool isKind(const KivoElement &element, bool (KivoElement::*test)(KivoStatus &) const) {
  KivoStatus ignored;
  return (element.*test)(ignored);
}

// The children of the parent from the first (or last) one on; a REPEAT decides, other regions
// are searched the same way.
Outcome searchChildren(const KivoElement &parent, const KivoString &name, KivoElement &found,
                       KivoStatus &status, bool backward) {
  KivoElement child;
  if (backward) {
    parent.getLastChild(status, child);
  } else {
    parent.getFirstChild(status, child);
  }
  while (status.isOk() && !child.isNull()) {
    // Links are passed over only backward; the forward walk treats them like other elements.
    if (child.isNodeElement() && !(backward && isKind(child, &KivoElement::isLink))) {
      const Outcome outcome = isKind(child, &KivoElement::isReplicator)
                                  ? decideElement(child, name, status)
                                  : searchChildren(child, name, found, status, backward);
      // The level that meets the REPEAT sets found; the levels above see it set and don't replace
      // it with their own child.
      if (outcome == Outcome::found && found.isNull()) {
        found = child;
      }
      if (outcome != Outcome::goOn) {
        return outcome;
      }
    }
    KivoElement next;
    if (backward) {
      child.getPreviousSibling(status, next);
    } else {
      child.getNextSibling(status, next);
    }
    child = next;
  }
  // A failed step to a child or sibling also ends the loop, and must not pass for a region without
  // a REPEAT.
  return status.isOk() ? Outcome::goOn : Outcome::ended;
}

} // namespace

bool findReplicatorElement(const KivoElement &start, const KivoString &name, KivoElement &found,
                           KivoStatus &status) {
  status = KivoStatus();
  KivoElement result;
  if (searchChildren(start, name, result, status, false) != Outcome::found) {
    return false;
  }
  found = result;
  return true;
}

bool findReplicatorElementBackward(const KivoElement &start, const KivoString &name,
                                   KivoElement &found, KivoStatus &status) {
  status = KivoStatus();
  if (start.isNull()) {
    return false;
  }
  KivoElement result;
  KivoElement element = start;
  while (status.isOk() && !element.isNull()) {
    if (element.isNodeElement() && !isKind(element, &KivoElement::isLink)) {
      const Outcome outcome = isKind(element, &KivoElement::isReplicator)
                                  ? decideElement(element, name, status)
                                  : searchChildren(element, name, result, status, true);
      if (outcome == Outcome::found) {
        // A null result means the element itself is the REPEAT, as searchChildren sets result
        // whenever it answers found.
        found = result.isNull() ? element : result;
        return true;
      }
      if (outcome == Outcome::ended) {
        return false;
      }
    }
    KivoElement previous;
    element.getPreviousSibling(status, previous);
    element = previous;
  }
  return false;
}

bool findReplicatorMarker(KivoMarkerList &markers, const KivoString &name, KivoMarker *&found,
                          KivoStatus &status) {
  status = KivoStatus();
  KivoMarker *limit = &markers.current();
  // The walk stops at the next marker equal to this copy by value; the pointer is kept to restore
  // the cursor.
  const KivoMarker wanted = *limit;
  bool result = false;
  KivoMarker *master = nullptr;
  for (KivoMarker *marker = &markers.next(1); !marker->isEmpty() && !(*marker == wanted);
       marker = &markers.next(1)) {
    if (marker->isMaster()) {
      master = marker;
      break;
    }
  }
  if (master == nullptr) {
    status = KivoStatus(kRepeatNotFound, name);
  } else if (decideByName(repeatTextOfMaster(master->getText()), name, status) ==
             Outcome::found) {
    found = master;
    result = true;
  }
  markers.setCurrent(limit);
  return result;
}

bool findReplicatorMarkerBackward(KivoMarkerList &markers, const KivoString &name,
                                  KivoMarker *&found, KivoStatus &status) {
  status = KivoStatus();
  KivoMarker *limit = &markers.current();
  bool result = false;
  KivoMarker *boundary = &markers.previous();
  KivoMarker *master = nullptr;
  if (!boundary->isEmpty() && boundary != limit) {
    const KivoMarker wanted = *boundary;
    for (KivoMarker *marker = boundary; !marker->isEmpty(); marker = &markers.previous()) {
      if (marker->isMaster()) {
        master = marker;
        break;
      }
      // The boundary equals itself, so the address test lets the walk leave it; an earlier equal
      // marker ends the walk, after its own MASTER test.
      if (marker != boundary && *marker == wanted) {
        break;
      }
    }
  }
  if (master == nullptr) {
    status = KivoStatus(kRepeatNotFound, name);
  } else if (decideByName(repeatTextOfMaster(master->getText()), name, status) ==
             Outcome::found) {
    // The partner search works from the cursor, which the walk left on the MASTER, so nothing may
    // move the list in between.
    if (findPartnerBackward(markers)) {
      found = &markers.current();
      result = true;
    } else {
      status = KivoStatus(kRepeatNotFound, name);
    }
  }
  markers.setCurrent(limit);
  return result;
}
