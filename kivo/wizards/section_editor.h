// KivoSectionEditor: every change the Section Wizard makes to its template goes through here.
// It writes commands from their stored forms, adds, changes and deletes commands through the
// command editors, and moves commands, in Word; each operation reports the markers of a new
// command and by how many characters the comment marks behind the edited place moved, so that
// the wizard's marker list can follow without reading the document again.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/services/marker_record.h"

#include <memory>

// The node kinds of the wizard's command tree that the editor writes.
inline constexpr int kNodeOpen = 0;
inline constexpr int kNodeDisplay = 1;
inline constexpr int kNodeRepeat = 3;
inline constexpr int kNodeRepeatEnd = 4;
inline constexpr int kNodeMaster = 5;
inline constexpr int kNodeMasterEnd = 6;
inline constexpr int kNodeLimit = 7;
inline constexpr int kNodeLimitEnd = 8;
inline constexpr int kNodeOmit = 9;
inline constexpr int kNodeOtherwise = 10;
inline constexpr int kNodeProbe = 13;

class KivoSectionEditor {
public:
  // Writes an OPEN, a DISPLAY or a REPEAT from its stored form behind the reference's line (at
  // the insertion point without one); any other form writes nothing and answers false.
  bool insertCommandText(const KivoMarker *reference, const KivoString &storedForm, int kind);
  // Runs the launcher's add operation of the kind behind the reference.
  bool addCommand(const KivoMarker *reference, int kind);
  // Runs the editor of the command whose start marker this is, and brings the marker's and its
  // partner's texts and the END's position up to date.
  bool modifyCommand(KivoMarker *start, int openMode);
  // Asks and removes the command of the marker (start or END); answer -1 when cancelled, else 0
  // (markers only) or 1 (with the region's text).
  bool deleteCommand(const KivoMarker *marker, int &answer);
  // The first markers of the two commands. The user's clipboard is not used; false when a step
  // failed (the document may then be half changed, and the wizard reads it again).
  bool moveCommandBelow(const KivoMarker *dragged, const KivoMarker *target);
  bool moveCommandAbove(const KivoMarker *dragged, const KivoMarker *target);
  bool selectCommandAt(int position);

  // The nearest comment mark after (before) the position, and true; the position and false
  // when there is none. Word's selection is put back.
  static int nextCommentPosition(int position, bool *found = nullptr);
  static int previousCommentPosition(int position, bool *found = nullptr);
  // The first comment mark at or after the position; -1 when there is none.
  static int firstCommentFrom(int position);
  // Where a new command goes behind the marker's line, and where the marker's line starts.
  int lineEndAfter(const KivoMarker &marker);
  int lineStartBefore(const KivoMarker &marker);

  // What the last operation made; the caller takes the markers over.
  std::unique_ptr<KivoMarker> masterStart;
  std::unique_ptr<KivoMarker> startMarker;
  std::unique_ptr<KivoMarker> endMarker;
  std::unique_ptr<KivoMarker> masterEnd;
  int shift = 0;
  int targetShift = 0;
  int betweenShift = 0;

private:
  bool recordNewMarkers(const KivoElement &element, int kind);
  void placeInsertionPoint(const KivoMarker *reference, bool opening);
  bool writeStoredForm(const KivoMarker &form, const KivoString &storedForm);
  bool runAdd(const KivoMarker *reference, int kind);
  bool moveText(int from, int to, int at);
};

// The element whose start marker is at the position in the active document; a failure is in
// the status. With select set the element is selected in Word.
[[nodiscard]] KivoElement locateElement(KivoStatus &status, int position, bool select = false);
