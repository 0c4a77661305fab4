// KivoSectionMarkerList: the Section Wizard's own list of its template's markers. It pairs the
// markers itself, drops those that do not fit and reports them, and between two readings of
// the document follows the wizard's edits by linking in new markers and shifting positions, so
// that each marker's position stays that of its comment mark.
#pragma once

#include "host/word/interfaces/word_object_model.h"
#include "kivo/foundation/kivo_string.h"
#include "kivo/word/elements/master_text.h"
#include "kivo/word/services/marker_list.h"

#include <memory>

class KivoSectionMarkerList : public KivoMarkerList {
public:
  // Reads every marker of the comments with its position and START/END role, then checks the
  // structure (a problem is shown to the user). Null comments give an empty list.
  explicit KivoSectionMarkerList(host::word::automation::Comments *comments);

  // 1 when the markers fit together; see the report otherwise. The cursor ends at the head.
  int checkStructure();
  [[nodiscard]] const KivoString &problemReport() const { return report_; }

  // Links the marker after the cursor (at the head without a cursor), and the cursor moves
  // onto it; a nonzero shift moves every marker after it.
  void insertMarker(std::unique_ptr<KivoMarker> marker, int shift);
  // The cursor on the MASTER END of a REPEAT that a new LIMIT pair now encloses: the start goes
  // before the MASTER start, the END after the MASTER END; the wrapped markers move by
  // wrappedShift and the markers behind by wrappedShift + endShift.
  void insertLimitAround(std::unique_ptr<KivoMarker> start, std::unique_ptr<KivoMarker> end,
                         int wrappedShift, int endShift);
  // The cursor on the last marker before the position; none when no marker is before it.
  void placeCursorBefore(int position);
  // From the cursor to the end.
  void shiftFrom(int shift);
  // From the cursor through the marker whose position is oldPosition.
  void shiftThrough(int shift, int oldPosition);

  // Any marker of the command (start, END or the MASTER around a REPEAT).
  void afterDelete(KivoMarker *marker, int shift, int answer);
  void afterModify(KivoMarker *start, int shift);
  void afterMove(KivoMarker *moved, KivoMarker *target, int shift, int targetShift,
                 int betweenShift, int below);

  // From the cursor over LINK regions; the REPEAT start reached, else null.
  KivoMarker *skipLinks();

  // The first marker of the command the marker belongs to (the MASTER start of a REPEAT) and
  // its last (the MASTER END of a REPEAT, the END of a region, an OPEN itself).
  [[nodiscard]] static KivoMarker *firstMarkerOf(KivoMarker *marker);
  [[nodiscard]] static KivoMarker *lastMarkerOf(KivoMarker *marker);

private:
  void readMarkers(host::word::automation::Comments *comments);
  void remove(KivoMarker *marker);
  void shiftAfter(KivoMarker *marker, int shift);

  KivoString report_;
};

// The name of a marker's command in the structure report.
[[nodiscard]] KivoString kindLabel(const KivoMarker &marker);
