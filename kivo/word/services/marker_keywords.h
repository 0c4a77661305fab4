// The marker storage format the whole system shares: the command keyword a marker comment
// carries as its initials, the class name of each marker type, and the reading of a comment
// mark as Word shows it ("[ENDREP12]": an END marker of a REPEAT).
#pragma once

#include "kivo/foundation/kivo_string.h"

// Marker types; element kinds are numbered the same way.
inline constexpr int kMarkerOpen = 0;
inline constexpr int kMarkerDisplay = 1;
inline constexpr int kMarkerRepeat = 2;
inline constexpr int kMarkerMaster = 3;
inline constexpr int kMarkerLimit = 4;
inline constexpr int kMarkerLink = 5;
// A plain range of text without markers (a selection, the whole document).
inline constexpr int kMarkerSelection = 6;
inline constexpr int kMarkerUnknown = 7;

// "Error: Marker type not found" for a type without such a keyword (OPEN has no END keyword).
[[nodiscard]] const KivoString &markerStartKeyword(int type);
[[nodiscard]] const KivoString &markerEndKeyword(int type);
// "<UNKNOWN MARKER TYPE>" for type 7, "<INVALID MARKER TYPE>" for 6 and anything outside 0-7.
[[nodiscard]] const KivoString &markerTypeClassName(int type);
// Exact comparison with the six command class names; anything else is type 7.
[[nodiscard]] int markerTypeFromClassName(const KivoString &name);

struct KivoMarkerReference {
  int type;
  // 1 for an END marker, 0 otherwise.
  int endFlag;
};

// What a comment mark "[" + initials + index + "]" says: END when it begins with "[END"; the
// type from the three letters after the bracket (after "[END"), 7 when they are no code.
[[nodiscard]] KivoMarkerReference parseMarkerReference(const KivoString &referenceText);
// True when the mark's initials are exactly one of the keywords, not merely begin with a code
// (a person's initials "LIMA" read as a LIMIT by their first three letters).
[[nodiscard]] bool hasKeywordInitials(const KivoString &referenceText);
