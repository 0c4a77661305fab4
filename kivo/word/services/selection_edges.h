// Where a command put around a selection ends: the blanks the selection ends with stay outside,
// and past the document's final mark nothing can follow. The wrapping edits use them.
#pragma once

// The range's end without the blanks it ends with, which a command put around the range leaves
// outside it as a word processor's smart selection does; the end itself for blanks only.
[[nodiscard]] int endWithoutTrailingBlanks(int start, int end);
// True when the position is past the main text's last paragraph mark.
[[nodiscard]] bool isPastFinalMark(int position);
