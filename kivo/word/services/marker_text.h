// What a marker comment's text says about the command it carries: the command letter of its
// stored form, or a LINK when it begins with the name of a registered domain. The marker list
// and the marker readers decide with these whether a comment is a command at all.
#pragma once

#include "kivo/foundation/kivo_string.h"

// True when the text before its first ':' (the whole text without one) names a registered
// domain by name, alias or aka.
[[nodiscard]] bool isDomainName(const KivoString &text);
// The command letter of a marker text: its first character when that is one of C, F, M, N, Q,
// R, S, X and a ':' follows; else 'L' when it begins with a domain name; else 0 (no command).
[[nodiscard]] char markerTextLetter(const KivoString &text);
// The marker type a stored form's first letter names: OPEN for C and N, DISPLAY for F and X,
// REPEAT for Q and R, MASTER for M, LIMIT for S; kMarkerUnknown for any other.
[[nodiscard]] int markerTypeOfLetter(char letter);
