// KivoMarkerList: a document's command markers in document order, read once from its comments,
// with a cursor that the generator, the link converter, the command editors and the Section
// Wizard move over it. The list owns its records.
#pragma once

#include "host/word/interfaces/word_object_model.h"
#include "kivo/word/services/marker_record.h"

#include <memory>
#include <vector>

struct KivoCommentMark;

class KivoMarkerList {
public:
  KivoMarkerList() = default;
  KivoMarkerList(const KivoMarkerList &) = delete;
  KivoMarkerList &operator=(const KivoMarkerList &) = delete;
  ~KivoMarkerList() { clear(); }

  // Empties the list and reads the markers of the comments. With the flag each record gets its
  // mark's position and START and END records are paired by the marks' keywords. Returns 1; 0
  // when an END marker has no open START of equal text: the list then holds the markers before
  // it, and a "###" line on standard error names the marker.
  int load(host::word::automation::Comments *comments, int readPositions);
  // The same with the flag, of comments already read (a run reads them once for all its uses).
  int load(const std::vector<KivoCommentMark> &comments);
  void clear();
  // After a load that returned 0, the comment at fault: the END itself when it ends no region
  // open there (its mark, such as "[ENDLIM3]", is kept), else the start opened last, whose
  // region that END cut short (no mark kept).
  int getUnpairedPosition() const { return unpairedPosition; }
  const KivoString &getUnpairedEndMark() const { return unpairedEndMark; }
  // Whether the region cut short is a REPEAT whose MASTER's END came before its own END.
  bool isRepeatCutByMasterEnd() const { return repeatCutByMasterEnd; }
  // The text of the generated region the fault lies in: the LINK END itself, or the LINK opened
  // last; empty when none is.
  const KivoString &getUnpairedRegionText() const { return unpairedRegionText; }

  // Operations that have no record to give return an empty record (isEmpty).
  KivoMarker &current();
  KivoMarker &next(int countStep = 0);
  KivoMarker &previous();
  KivoMarker &peekNext();
  KivoMarker &peekPrevious();
  void reset();
  void clearCursor();
  // 0, and nothing changes, when the list is empty.
  int setCurrent(KivoMarker *record);
  bool hasCursor() const { return cursor != nullptr; }

  // Links the record after the cursor and puts the cursor on it; without a cursor the record
  // goes to the end of the list.
  void insertAfterCurrent(std::unique_ptr<KivoMarker> record);
  // A record of this list, moved after the cursor as insertAfterCurrent places new ones.
  void moveAfterCurrent(KivoMarker *record);
  // A record of this list, moved to the head; the cursor goes onto it.
  void moveToHead(KivoMarker *record);
  // Deletes the record under the cursor, which moves to the record after it; 0 without cursor.
  int removeCurrent();
  // Gives the record under the cursor the contents of the other.
  void replaceCurrent(const KivoMarker &record);
  // Deletes the record under the cursor and all after it; the cursor goes to the new tail.
  void truncate();
  // Deletes the records from first up to the one before the cursor, which stays; first must come
  // before the cursor.
  void removeUpToCurrent(KivoMarker *first);

  // From a START record: moves the cursor past its END record and returns 1; 0, with the cursor
  // back where it was, when there is none. A list read with positions knows each START's END; in
  // one read without, the next record of equal text is the END, past MASTER regions inside.
  int skipToPartner(int countStep = 0);

  int getCount() const { return count; }
  int getStepCount() const { return stepCount; }
  int getFieldCount() const { return fieldCount; }

private:
  void append(std::unique_ptr<KivoMarker> record);
  void linkAfter(KivoMarker *anchor, KivoMarker *record);
  void unlink(KivoMarker *record);
  void countIn(const KivoMarker &record, int sign);
  void destroy(KivoMarker *record);
  void noteUnpairedEnd(const std::vector<KivoMarker *> &open, const KivoMarker &end,
                       const KivoString &mark);

  KivoMarker *head = nullptr;
  KivoMarker *tail = nullptr;
  KivoMarker *cursor = nullptr;
  // Read with positions: START and END records point at each other.
  bool paired = false;
  int count = 0;
  int stepCount = 0;
  int fieldCount = 0;
  int unpairedPosition = -1;
  KivoString unpairedEndMark;
  KivoString unpairedRegionText;
  bool repeatCutByMasterEnd = false;
};
