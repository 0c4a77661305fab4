// The search of a compiled LIKE program that holds no back-reference, in time bounded by the
// program's length times the text's. Used by findMatch in place of backtracking, which a pattern
// such as "a*a*a*a*b" makes exponential.
#pragma once

#include <cstdint>

// Whether the compiled program refers back to a group (then only backtracking can match it).
bool programHasBackReference(const std::uint8_t *program);

// 1 when the program matches in the text (at its start only when `anchored`), with the bounds of
// the match that backtracking would find first: the earliest start, and the end its greedy
// repetitions reach. 0 when nothing matches.
int searchWithoutBacktracking(const char *text, const std::uint8_t *program, bool anchored,
                              const char *&matchStart, const char *&matchEnd);
