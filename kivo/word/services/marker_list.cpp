/*
 * Keeps marker records in a doubly linked list that owns them, with a cursor around which the
 * edits work. A null cursor stands past the last record: previous steps from there onto the tail,
 * while next stays there until reset or another call places the cursor. Every edit has to leave
 * head, tail, the neighbours' links and the counts in agreement; countIn adjusts the counts, while
 * linkAfter and unlink touch links only. skipToPartner is built on next and current, so it moves
 * the same cursor.
 */
#include "kivo/word/services/marker_list.h"

namespace {

// Each operation hands out an empty record of its own, fresh every time, so that a caller who
// writes to one it was given changes nothing that another caller sees.
KivoMarker &emptied(KivoMarker &slot) {
  slot = KivoMarker();
  return slot;
}

} // namespace

void KivoMarkerList::clear() {
  while (head) {
    KivoMarker *following = head->next;
    delete head;
    head = following;
  }
  tail = nullptr;
  cursor = nullptr;
  paired = false;
  count = 0;
  stepCount = 0;
  fieldCount = 0;
  unpairedPosition = -1;
  unpairedEndMark = KivoString();
  unpairedRegionText = KivoString();
  repeatCutByMasterEnd = false;
}

KivoMarker &KivoMarkerList::current() {
  static KivoMarker none;
  return cursor ? *cursor : emptied(none);
}

KivoMarker &KivoMarkerList::next(int countStep) {
  static KivoMarker none;
  if (countStep)
    ++stepCount;
  cursor = cursor ? cursor->next : nullptr;
  return cursor ? *cursor : emptied(none);
}

KivoMarker &KivoMarkerList::previous() {
  static KivoMarker none;
  if (!cursor) {
    cursor = tail;
    return cursor ? *cursor : emptied(none);
  }
  if (!cursor->previous)
    return emptied(none);
  // At the head the cursor stays put and an empty record is returned, whereas next lets the cursor
  // run off the tail.
  cursor = cursor->previous;
  return *cursor;
}

KivoMarker &KivoMarkerList::peekNext() {
  static KivoMarker none;
  return cursor && cursor->next ? *cursor->next : emptied(none);
}

KivoMarker &KivoMarkerList::peekPrevious() {
  static KivoMarker none;
  KivoMarker *before = cursor ? cursor->previous : tail;
  return before ? *before : emptied(none);
}

void KivoMarkerList::reset() {
  cursor = head;
  stepCount = 0;
}

void KivoMarkerList::clearCursor() {
  cursor = nullptr;
  stepCount = 0;
}

int KivoMarkerList::setCurrent(KivoMarker *record) {
  if (!head || !record)
    return 0;
  cursor = record;
  return 1;
}

void KivoMarkerList::append(std::unique_ptr<KivoMarker> record) {
  // Counted while the pointer still owns the record, since release leaves it null. The cursor is
  // not moved, so a freshly filled list has none until reset.
  countIn(*record, 1);
  linkAfter(tail, record.release());
}

// A null anchor appends: a list without cursor stands past its last record.
void KivoMarkerList::linkAfter(KivoMarker *anchor, KivoMarker *record) {
  if (!anchor)
    anchor = tail;
  record->previous = anchor;
  // Must be read before the anchor's own link is overwritten below, or the rest of the list would
  // be lost.
  record->next = anchor ? anchor->next : nullptr;
  if (record->next)
    record->next->previous = record;
  else
    tail = record;
  if (anchor)
    anchor->next = record;
  else
    head = record;
}

void KivoMarkerList::unlink(KivoMarker *record) {
  if (record->previous)
    record->previous->next = record->next;
  else
    head = record->next;
  if (record->next)
    record->next->previous = record->previous;
  else
    tail = record->previous;
  record->next = nullptr;
  record->previous = nullptr;
}

void KivoMarkerList::countIn(const KivoMarker &record, int sign) {
  count += sign;
  if (record.isDisplay())
    fieldCount += sign;
}

// The partner must not keep pointing at a deleted record.
void KivoMarkerList::destroy(KivoMarker *record) {
  // The partner's link is cleared only if it points back here, so a partner already tied to
  // another record keeps that tie.
  if (record->partner && record->partner->partner == record)
    record->partner->partner = nullptr;
  countIn(*record, -1);
  delete record;
}

void KivoMarkerList::insertAfterCurrent(std::unique_ptr<KivoMarker> record) {
  if (!record)
    return;
  countIn(*record, 1);
  KivoMarker *inserted = record.release();
  linkAfter(cursor, inserted);
  cursor = inserted;
}

void KivoMarkerList::moveAfterCurrent(KivoMarker *record) {
  // A record cannot be linked after itself: unlinking the cursor's record and then using it as
  // anchor would cut it off from the list.
  if (!record || record == cursor)
    return;
  unlink(record);
  linkAfter(cursor, record);
  cursor = record;
}

void KivoMarkerList::moveToHead(KivoMarker *record) {
  if (!record)
    return;
  if (record != head) {
    // If the record was the tail, unlink has already moved the tail back, so only the head side
    // remains to be joined.
    unlink(record);
    record->next = head;
    head->previous = record;
    head = record;
  }
  cursor = record;
}

int KivoMarkerList::removeCurrent() {
  if (!cursor)
    return 0;
  KivoMarker *removed = cursor;
  // The cursor moves on first because unlink clears the record's next link. Removing the tail
  // leaves no cursor.
  cursor = removed->next;
  unlink(removed);
  destroy(removed);
  return 1;
}

void KivoMarkerList::replaceCurrent(const KivoMarker &record) {
  if (!cursor)
    return;
  // Taken out of the counts with its old contents and put back with the new, as a DISPLAY may
  // replace another type or the reverse. The assignment copies contents and end flag but leaves
  // the list links and partner of the record in place.
  countIn(*cursor, -1);
  *cursor = record;
  countIn(*cursor, 1);
}

void KivoMarkerList::truncate() {
  if (!cursor)
    return;
  KivoMarker *newTail = cursor->previous;
  KivoMarker *doomed = cursor;
  while (doomed) {
    KivoMarker *following = doomed->next;
    // No unlink here: the whole rest of the list goes, so repairing the tail once after the loop
    // is enough.
    destroy(doomed);
    doomed = following;
  }
  tail = newTail;
  if (tail)
    tail->next = nullptr;
  else
    head = nullptr;
  cursor = newTail;
}

void KivoMarkerList::removeUpToCurrent(KivoMarker *first) {
  if (!first || !cursor)
    return;
  KivoMarker *before = first->previous;
  while (first != cursor) {
    KivoMarker *following = first->next;
    destroy(first);
    first = following;
  }
  cursor->previous = before;
  if (before)
    before->next = cursor;
  else
    head = cursor;
}

int KivoMarkerList::skipToPartner(int countStep) {
  KivoMarker *start = cursor;
  if (!start)
    return 0;
  if (paired) {
    // The list knows the END; equal texts would mislead where regions of one text nest.
    if (start->getEndFlag() != 0 || !start->partner)
      return 0;
    for (KivoMarker *reached = &next(countStep); !reached->isEmpty(); reached = &next(countStep))
      if (reached == start->partner) {
        next(countStep);
        return 1;
      }
    cursor = start;
    return 0;
  }
  // Read without positions: the first equal record is the END, and MASTER regions inside are
  // skipped whole.
  KivoMarker *reached = &next(countStep);
  while (!reached->isEmpty()) {
    if (!start->isMaster() && reached->isMaster()) {
      if (!skipToPartner(countStep))
        break;
      // The inner call has already stepped past the MASTER's END, so the record now under the
      // cursor must be tested before another step. With texts A, M, A, A, M, A, where M is a
      // MASTER, a skip from the first A jumps over both inner A records and ends at the last one.
      reached = &current();
      continue;
    }
    if (*reached == *start) {
      next(countStep);
      return 1;
    }
    reached = &next(countStep);
  }
  cursor = start;
  return 0;
}
