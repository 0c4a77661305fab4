// Searches over a marker list's cursor that the command context, link resolution and the
// generator share: a marker's partner, the MASTER around a REPEAT, the REPEAT text of a MASTER.
#pragma once

#include "kivo/word/services/marker_list.h"

// From the marker under the cursor to the next (previous) marker equal to it: 1 with the cursor
// there; 0 with the cursor back on the marker.
int findPartnerForward(KivoMarkerList &markers);
int findPartnerBackward(KivoMarkerList &markers);
// From the REPEAT under the cursor back to the MASTER whose text continues the REPEAT's, stepping
// over whole LINK regions: 1 with the cursor on it; 0 with the cursor where the search stopped
// (on the REPEAT when the list's start was reached).
int findEnclosingMaster(KivoMarkerList &markers);
// A MASTER text as the REPEAT text it carries: 'R' first, cut before a "TABLEINFO" after the
// first character.
[[nodiscard]] KivoString repeatTextOfMaster(const KivoString &masterText);
// The name a command's text gives after its letter: People in C:People:FileSys:File:.
[[nodiscard]] KivoString commandNameOf(const KivoString &commandText);
