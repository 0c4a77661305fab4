// Rewrites of path texts held in a KivoString: separators changed, doubled or undoubled, and a
// file path moved onto another folder (for pictures whose folder no longer exists).
#pragma once

#include "kivo/foundation/kivo_string.h"

// In place. Pairs are taken from the left without overlap, so three in a row become two.
void backslashesToSlashes(KivoString &path);
void collapseDoubleSlashes(KivoString &path);
// Word writes the backslashes of a file name in a field doubled.
void removeBackslashes(KivoString &path);
void doubleBackslashes(KivoString &path);

// The part of the path after the first occurrence (ignoring case) of the folder's last
// component, resolved against the folder; the path unchanged when that name does not occur.
KivoString rebasePath(const KivoString &path, const KivoString &folder);
