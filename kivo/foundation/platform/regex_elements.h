// The single-character elements of a compiled LIKE program as both matchers read them: the
// backtracking matcher of regular_expression.cpp and the linear search of regex_search.cpp.
#pragma once

#include "kivo/foundation/platform/regular_expression.h"

#include <cstdint>

inline constexpr int kRegexClassBytes = 16;
inline constexpr int kRegexWideClassBytes = 32;
// A count byte of 255 as the upper bound means "no upper bound"...
inline constexpr std::uint8_t kRegexNoMaximum = 255;
// ...which still stops after this many repetitions beyond the lower bound.
inline constexpr int kRegexUnboundedFurther = 20000;

inline bool isRegexWordCharacter(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

inline bool testRegexBit(const std::uint8_t *bitmap, unsigned char c) {
  return (bitmap[c >> 3] >> (c & 7)) & 1u;
}

inline std::uint8_t regexBaseOpcode(std::uint8_t opcode) {
  return opcode & static_cast<std::uint8_t>(~RE_BOUNDED);
}

// Bytes of operands that follow a single-character element's opcode.
inline int regexOperandSize(std::uint8_t base) {
  switch (base) {
  case RE_CHAR:
    return 1;
  case RE_CLASS:
  case RE_NOT_CLASS:
    return kRegexClassBytes;
  case RE_WIDE_CLASS:
    return kRegexWideClassBytes;
  default:
    return 0;
  }
}

// Whether one text character matches a single-character element (never the end of the text).
inline bool regexMatchesOne(std::uint8_t base, const std::uint8_t *operands, char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  switch (base) {
  case RE_CHAR:
    return u != 0 && u == operands[0];
  case RE_ANY:
    return u != 0;
  case RE_CLASS:
    return u != 0 && u < 128 && testRegexBit(operands, u);
  case RE_WIDE_CLASS:
    return u != 0 && testRegexBit(operands, u);
  case RE_NOT_CLASS:
    return u != 0 && (u >= 128 || !testRegexBit(operands, u));
  default:
    return false;
  }
}

// The repetitions beyond the lower bound that a bounded element's two count bytes allow.
inline int regexFurtherCount(const std::uint8_t *countBytes) {
  return countBytes[1] == kRegexNoMaximum ? kRegexUnboundedFurther : countBytes[1] - countBytes[0];
}
