// The passes that prepare a template's marker list before the walk, changing only the texts in
// the list (a START and its END alike, so that pairing by equal text still holds), never the
// template's comments: the arguments a remote report hands over fill the empty arguments of its
// OPEN commands, and the user gives the values of prompted conditions.
#pragma once

#include "kivo/domain/kivo_attribute.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/qx/qx_sequence.h"
#include "kivo/word/services/marker_list.h"

#include <functional>

// The argument items ("name=value" separated by ',') renamed by position to the aliases of the
// attributes, values kept; items without '=' are dropped.
void nameRemoteArguments(KivoString &text, const QX_TUnboundedSequence<KivoAttribute> &attributes);

// Gives the OPEN markers with empty arguments the arguments of the remote-report text: entries
// "domain:class:items" separated by '|' (a later entry may leave its domain out). A class the
// text does not name goes to the OPEN editor; a domain that is not the class's (compared
// ignoring letter case) leaves the command as it was.
void applyRemoteArgumentsTo(KivoMarkerList &markers, const KivoString &argumentText);

// Asks for the prompted values of every REPEAT and LIMIT, re-encodes them in the list (with the
// MASTER of a REPEAT, whose TABLEINFO tail is kept). A command that does not decode ends the
// pass with its status. False when the user cancelled a prompt, or when cancelled answers true
// before a marker.
bool promptMarkerConditions(KivoMarkerList &markers, KivoStatus &status,
                            const std::function<bool()> &cancelled);
