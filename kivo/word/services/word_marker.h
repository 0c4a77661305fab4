// KivoWordMarker: one marker comment of the live document, read through Word's selection: its
// position, command type and START/END role, its comment text on demand, the step to the next
// or previous marker and the search for its partner. The element bodies, the marker services
// and the table command use it; all of it moves Word's selection, so callers bracket it.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

class KivoWordMarker {
public:
  // Unset: position -1, type 7, end flag 3 (not yet known).
  KivoWordMarker();
  // The marker whose mark Word shows as the reference text, e.g. "[ENDREP12]"; only the text is
  // read, nothing of the document.
  KivoWordMarker(KivoStatus &status, int position, const KivoString &referenceText);
  // The same for a mark read at the position in Word: a comment whose initials merely begin
  // like a keyword ("LIMA", "OPENSHAW") is a marker only when its text is a command; otherwise
  // it is of type 7. The insertion point stays.
  static KivoWordMarker readFromWord(KivoStatus &status, int position,
                                     const KivoString &referenceText);
  // A plain range without markers (type 6), as the whole-document element uses.
  KivoWordMarker(int position, int endFlag);
  KivoWordMarker(const KivoWordMarker &other) = default;
  KivoWordMarker &operator=(const KivoWordMarker &other) = default;
  virtual ~KivoWordMarker();

  int getPosition() const { return position_; }
  int getType() const { return type_; }
  // 0 START, 1 END, 3 not yet known.
  int getEndFlag() const { return endFlag_; }
  KivoString getReferenceText() const { return referenceText_; }

  // Read from the document on first use and kept; empty for a plain range.
  KivoString getAnnotationText(KivoStatus &status);
  // An empty text changes nothing.
  void setAnnotationText(KivoStatus &status, const KivoString &text);

  // 1 when the marker became the next (previous) marker of the document; 0, cleared and the
  // status OK when there is none.
  int moveNext(KivoStatus &status);
  int movePrevious(KivoStatus &status);
  // Steps on until a mark holds the type's END (START) keyword after its bracket; 1 and the
  // marker found, or 0, cleared and the status OK.
  int findNextEndKeyword(KivoStatus &status);
  int findPreviousStartKeyword(KivoStatus &status);

  // The END partner of a START marker, the START partner of an END marker. Partners carry equal
  // texts; equal regions nested on the way are skipped whole, so the outer START pairs with the
  // outer END. A DISPLAY pairs with the nearest ENDDISP (DISPLAYs do not nest). Status 16 and an
  // unset marker when there is none.
  KivoWordMarker findPartnerByKeyword(KivoStatus &status);
  KivoWordMarker findEndPartnerByKeyword(KivoStatus &status);
  KivoWordMarker findStartPartnerByKeyword(KivoStatus &status);

  // Position -1, type 7, end flag 0, reference text empty.
  void clear();

private:
  // From the marker's position, the marker the reader finds, or cleared.
  int stepTo(KivoStatus &status, KivoWordMarker (*read)(KivoStatus &));
  int searchTo(KivoStatus &status, bool (*search)(const KivoString &), const KivoString &keyword);
  KivoWordMarker findPartner(KivoStatus &status, int direction);

  int position_ = -1;
  int type_ = 7;
  int endFlag_ = 3;
  KivoString referenceText_;
  KivoString commentText_;
};

// The START and END markers of the element whose marker is at the selection: fromEnd 0 reads a
// START marker and finds its END partner, fromEnd 1 the reverse; an OPEN marker is both ends.
// A missing partner gives status 63, false, and a "###" line on standard error naming the mark
// and the comment text.
bool pairMarkersAtSelection(KivoStatus &status, int fromEnd, KivoWordMarker &start,
                            KivoWordMarker &end);
