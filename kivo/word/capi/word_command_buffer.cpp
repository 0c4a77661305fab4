/*
 * Fills the operand buffer that carries one command to Word. initCommandBuffer has to come first,
 * since it resets the count; each builder then takes the next operand through appendOperand and
 * writes its value, type word and field id. Parameters without a field id are built as fields with
 * id 0 and mode 0. Strings and array blocks are stored as addresses only, so their memory must
 * stay alive until the command has used it.
 */
#include "kivo/word/capi/word_command_buffer.h"

#include <cstdarg>
#include <cstring>

namespace {

// The next operand, cleared, with the argument count raised past it. Wrappers never add more
// than the buffer holds; a builder called beyond it overwrites the last operand instead of
// writing past the buffer.
WordCommandOperand &appendOperand(WordCommandBuffer &buffer) {
  int index = buffer.argumentCount;
  // At 34 arguments the count stays put and index 33 is used again.
  if (index >= kWordCommandBufferCapacity) {
    index = kWordCommandBufferCapacity - 1;
  } else {
    ++buffer.argumentCount;
  }
  WordCommandOperand &operand = buffer.arguments[index];
  // Clearing matters because initCommandBuffer leaves the argument slots as they were; builders
  // set only some members and rely on the rest being 0.
  operand = WordCommandOperand{};
  return operand;
}

// The type with its array bit, and the mode.
std::uint16_t typeWordOf(int type, int mode) {
  // The mask 0x1F keeps the four type bits and the array flag 0x10, and the mode lands in bits 5
  // and 6. A short with mode 2 gives 1 + 64 = 0x41.
  return static_cast<std::uint16_t>((type & 0x1F) | ((mode & 3) * 32));
}

WordCommandOperand &addField(WordCommandBuffer &buffer, int type, int fieldId, int mode) {
  WordCommandOperand &operand = appendOperand(buffer);
  operand.typeWord = typeWordOf(type, mode);
  operand.fieldId = static_cast<std::uint16_t>(fieldId);
  return operand;
}

// Going through the unsigned type prevents sign extension: -1 is stored as 0xFFFF with the upper
// bits 0.
std::uint64_t bitsOfShort(short value) { return static_cast<std::uint16_t>(value); }
std::uint64_t bitsOfLong(std::int32_t value) { return static_cast<std::uint32_t>(value); }
std::uint64_t bitsOfDouble(double value) {
  std::uint64_t bits = 0;
  // Copies the bit pattern; a plain conversion to an integer would drop the fraction.
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
std::uint64_t bitsOfPointer(const void *pointer) {
  return reinterpret_cast<std::uintptr_t>(pointer);
}

} // namespace

void initCommandBuffer(WordCommandBuffer &buffer, int resultType, char *resultBuffer,
                       int resultBufferSize) {
  buffer.argumentCount = 0;
  buffer.returnOperand = WordCommandOperand{};
  buffer.returnOperand.typeWord = static_cast<std::uint16_t>(resultType & 0xF);
  // The result buffer is recorded only for a string result; for other types the address and size
  // stay 0. The size is narrowed to 16 bits, so it must not exceed 65535.
  if ((resultType & 0xF) == kWordTypeString) {
    buffer.returnOperand.value = bitsOfPointer(resultBuffer);
    buffer.returnOperand.bufferSize = static_cast<std::uint16_t>(resultBufferSize);
  }
}

void addShortField(WordCommandBuffer &buffer, short value, int fieldId, int mode) {
  addField(buffer, kWordTypeShort, fieldId, mode).value = bitsOfShort(value);
}

void addLongField(WordCommandBuffer &buffer, std::int32_t value, int fieldId, int mode) {
  addField(buffer, kWordTypeLong, fieldId, mode).value = bitsOfLong(value);
}

void addDoubleField(WordCommandBuffer &buffer, double value, int fieldId, int mode) {
  addField(buffer, kWordTypeDouble, fieldId, mode).value = bitsOfDouble(value);
}

void addStringField(WordCommandBuffer &buffer, char *characters, int fieldId, int mode,
                    int bufferSize) {
  WordCommandOperand &operand = addField(buffer, kWordTypeString, fieldId, mode);
  operand.value = bitsOfPointer(characters);
  operand.bufferSize = static_cast<std::uint16_t>(bufferSize);
}

void addShortParam(WordCommandBuffer &buffer, short value) { addShortField(buffer, value, 0, 0); }

void addLongParam(WordCommandBuffer &buffer, std::int32_t value) {
  addLongField(buffer, value, 0, 0);
}

void addDoubleParam(WordCommandBuffer &buffer, double value) {
  addDoubleField(buffer, value, 0, 0);
}

void addStringParam(WordCommandBuffer &buffer, const char *characters) {
  // No size is given, so the buffer size stays 0 from the clearing.
  WordCommandOperand &operand = addField(buffer, kWordTypeString, 0, 0);
  operand.value = bitsOfPointer(characters);
}

void addStringArrayParam(WordCommandBuffer &buffer, void *block, std::uint16_t secondWord,
                         int bufferSize) {
  WordCommandOperand &operand = addField(buffer, kWordTypeString | kWordTypeArrayFlag, 0, 0);
  operand.value = bitsOfPointer(block);
  // The size keeps its own field; the second word goes into the reserved field.
  operand.bufferSize = static_cast<std::uint16_t>(bufferSize);
  operand.reserved = secondWord;
}

void addDoubleArrayParam(WordCommandBuffer &buffer, void *block, std::uint16_t secondWord) {
  WordCommandOperand &operand = addField(buffer, kWordTypeDouble | kWordTypeArrayFlag, 0, 0);
  operand.value = bitsOfPointer(block);
  // A double array has no character buffer, which leaves the size field free for the second word.
  operand.bufferSize = secondWord;
}

std::int16_t *allocShortArray(WordShortArrayHandle &handle, int count, ...) {
  // The old block is released first, so pointers from an earlier call with this handle become
  // invalid even when the count is below 1.
  handle.reset();
  if (count < 1) {
    return nullptr;
  }
  // One extra element holds the count: count 3 with 7, 8, 9 gives 3, 7, 8, 9. The returned pointer
  // stays owned by the handle.
  handle = std::make_unique<std::int16_t[]>(static_cast<std::size_t>(count) + 1);
  handle[0] = static_cast<std::int16_t>(count);
  va_list values;
  va_start(values, count);
  for (int i = 1; i <= count; ++i) {
    // Shorts passed through "..." are promoted to int, so they must be fetched as int and narrowed
    // again.
    handle[i] = static_cast<std::int16_t>(va_arg(values, int));
  }
  va_end(values);
  return handle.get();
}

double operandDouble(const WordCommandOperand &operand) {
  double value = 0;
  // The reverse of bitsOfDouble, again copying the bits unchanged.
  std::memcpy(&value, &operand.value, sizeof value);
  return value;
}
