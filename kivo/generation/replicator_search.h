// The searches for the REPEAT that an OMIT or OTHERWISE LIMIT names: in the element tree (the
// document process, the LIMIT editor) and in the marker list (the generator). The first REPEAT
// met decides: found when its name is the one asked for (or when no name is asked for), else
// status 42 with the name as its message.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/word/services/marker_list.h"

class KivoElement;

// Depth first below the start element, in document order; REPEAT elements are not looked into.
bool findReplicatorElement(const KivoElement &start, const KivoString &name, KivoElement &found,
                           KivoStatus &status);
// The start element and its previous siblings, each searched backward from its last child;
// LINK elements (region copies) are passed over whole.
bool findReplicatorElementBackward(const KivoElement &start, const KivoString &name,
                                   KivoElement &found, KivoStatus &status);
// With the cursor on an OMIT LIMIT marker: the first MASTER inside the LIMIT's region. The
// cursor goes back to the LIMIT marker.
bool findReplicatorMarker(KivoMarkerList &markers, const KivoString &name, KivoMarker *&found,
                          KivoStatus &status);
// With the cursor on an OTHERWISE LIMIT marker: the first MASTER met backward from the marker
// before it, answered as its START marker. The cursor goes back to the LIMIT marker.
bool findReplicatorMarkerBackward(KivoMarkerList &markers, const KivoString &name,
                                  KivoMarker *&found, KivoStatus &status);
