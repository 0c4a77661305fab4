// The command buffer of Word's C API: operands of 16 bytes as Word reads them, one buffer per
// command, and the builder functions that fill it. The WordAPI wrappers build every command here.
#pragma once

#include <cstdint>
#include <memory>

// One operand: the value (a short, long, double, or a pointer to a UTF-8 character buffer or an
// array block), the character buffer's size in bytes, the type word and the dialog field's id.
struct WordCommandOperand {
  std::uint64_t value;
  std::uint16_t bufferSize;
  std::uint16_t typeWord;
  std::uint16_t fieldId;
  std::uint16_t reserved;
};
static_assert(sizeof(WordCommandOperand) == 16);

enum WordOperandType : std::uint16_t {
  kWordTypeNone = 0,
  kWordTypeShort = 1,
  kWordTypeLong = 2,
  kWordTypeDouble = 3,
  kWordTypeString = 4,
};
inline constexpr std::uint16_t kWordTypeArrayFlag = 0x10;
// Dialog-field modes, kept in bits 5 and 6 of the type word.
inline constexpr int kWordFieldIn = 1;
inline constexpr int kWordFieldOut = 2;

inline constexpr int kWordCommandBufferCapacity = 34;

struct WordCommandBuffer {
  std::int16_t argumentCount;
  std::uint8_t reserved[6];
  WordCommandOperand returnOperand;
  WordCommandOperand arguments[kWordCommandBufferCapacity];
};
static_assert(offsetof(WordCommandBuffer, returnOperand) == 8);
static_assert(offsetof(WordCommandBuffer, arguments) == 24);

void initCommandBuffer(WordCommandBuffer &buffer, int resultType, char *resultBuffer,
                       int resultBufferSize);

void addShortField(WordCommandBuffer &buffer, short value, int fieldId, int mode);
void addLongField(WordCommandBuffer &buffer, std::int32_t value, int fieldId, int mode);
void addDoubleField(WordCommandBuffer &buffer, double value, int fieldId, int mode);
void addStringField(WordCommandBuffer &buffer, char *characters, int fieldId, int mode,
                    int bufferSize);

void addShortParam(WordCommandBuffer &buffer, short value);
void addLongParam(WordCommandBuffer &buffer, std::int32_t value);
void addDoubleParam(WordCommandBuffer &buffer, double value);
void addStringParam(WordCommandBuffer &buffer, const char *characters);
// A pointer fills the whole value, so the second value word travels beside it: in the reserved
// field for a string array (whose buffer size keeps its own field), in the buffer-size field
// for a double array.
void addStringArrayParam(WordCommandBuffer &buffer, void *block, std::uint16_t secondWord,
                         int bufferSize);
void addDoubleArrayParam(WordCommandBuffer &buffer, void *block, std::uint16_t secondWord);

// An owned block of shorts: the count first, then the values. Lives while its handle does.
using WordShortArrayHandle = std::unique_ptr<std::int16_t[]>;
// Null (and an empty handle) for a count below 1.
std::int16_t *allocShortArray(WordShortArrayHandle &handle, int count, ...);

// Operand views used by the layer and its tests.
inline int operandType(const WordCommandOperand &operand) { return operand.typeWord & 0xF; }
inline int operandMode(const WordCommandOperand &operand) { return (operand.typeWord >> 5) & 3; }
inline short operandShort(const WordCommandOperand &operand) {
  return static_cast<short>(operand.value & 0xFFFF);
}
inline std::int32_t operandLong(const WordCommandOperand &operand) {
  return static_cast<std::int32_t>(operand.value & 0xFFFFFFFF);
}
double operandDouble(const WordCommandOperand &operand);
inline char *operandCharacters(const WordCommandOperand &operand) {
  return reinterpret_cast<char *>(static_cast<std::uintptr_t>(operand.value));
}
