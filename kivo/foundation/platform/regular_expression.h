// Basic regular expressions (the classic Unix compile-and-step dialect with word anchors), the
// engine behind the LIKE and NOT LIKE comparisons of values. Patterns come from templates.
#pragma once

#include <cstdint>

class KivoString;

// Opcodes of the compiled program; an element is an opcode followed by its operands.
enum KivoRegexOpcode : std::uint8_t {
  RE_GROUP_START = 2,
  RE_CHAR = 4,
  RE_ANY = 8,
  RE_CLASS = 12,
  RE_WIDE_CLASS = 16,
  RE_END_ANCHOR = 20,
  RE_END_OF_PROGRAM = 22,
  RE_GROUP_END = 24,
  RE_WORD_START = 28,
  RE_WORD_END = 30,
  RE_BACK_REFERENCE = 36,
  RE_NOT_CLASS = 40,
  // Modifier bits or-ed into the opcode of the element they follow.
  RE_REPEAT = 1,
  RE_BOUNDED = 3,
};

// Size of the pattern buffer and of the program buffer.
inline constexpr int kRegexBufferSize = 1024;

// The answer when a pattern with back-references needed more steps than a match may take: the
// caller reports a failure rather than "no match".
inline constexpr int kRegexStepsExhausted = -1;
// The answer when the pattern does not compile: a failure too, never "no match".
inline constexpr int kRegexPatternInvalid = -2;

// Why a pattern does not compile.
enum class KivoPatternFault {
  None,
  TooLong,               // the compiled program outgrows its buffer
  ClassNotClosed,        // "[" without its "]"
  GroupNotClosed,        // "\(" without its "\)"
  GroupNotOpen,          // "\)" that closes no group
  TooManyGroups,         // a tenth group
  BackReferenceAhead,    // "\N" before group N is closed
  LoneBackslash,         // a backslash that ends the pattern
  MalformedCount,        // "\{" not followed by m\}, m,\} or m,n\} (0 to 255, m <= n)
  CountWithoutCharacter, // "\{" after a group, an anchor or another count
  StarWithoutCharacter,  // "*" at the start, where it would repeat nothing
};

struct KivoPatternProblem {
  KivoPatternFault fault = KivoPatternFault::None;
  int offset = 0; // the byte of the pattern where the fault is
};

// 1 when the text contains a match of the pattern; 0 when it does not; kRegexPatternInvalid;
// kRegexStepsExhausted. An empty pattern matches every text.
int matchesPattern(const KivoString &text, const KivoString &pattern);

// The same on zero-terminated texts.
int matchesPatternText(const char *text, const char *pattern);

// What keeps the pattern from compiling; KivoPatternFault::None when it compiles.
KivoPatternProblem findPatternProblem(const KivoString &pattern);

// Compiles the pattern into the program buffer [program, programEnd); the pattern ends at its
// zero byte, at `endCharacter` or at an unescaped newline. Returns the position after the
// program, or null on any error, which `problem`, when given, receives.
std::uint8_t *compilePattern(const char *pattern, std::uint8_t *program,
                             const std::uint8_t *programEnd, int endCharacter,
                             KivoPatternProblem *problem = nullptr);

// 1 when the compiled program matches somewhere in the text (the match start and end are kept
// in the module state), else 0 or kRegexStepsExhausted. A program without back-references is
// searched in time bounded by its length times the text's; one with them is backtracked.
int findMatch(const char *text, const std::uint8_t *program);

// findMatch by backtracking whatever the program holds: the matcher of back-references, and the
// reference that the linear search is held to.
int findMatchByBacktracking(const char *text, const std::uint8_t *program);

// The bounds of the match the last findMatch found, inside the text it searched.
const char *lastMatchStart();
const char *lastMatchEnd();

// 1 when the rest of the program matches at the text position of the text being searched, by
// backtracking within the step budget that findMatch sets.
int matchAt(const char *textPosition, const std::uint8_t *programPosition);

// Sets the bounds of the repetition being matched from its two count bytes.
void readRepeatBounds(const std::uint8_t *countBytes);
