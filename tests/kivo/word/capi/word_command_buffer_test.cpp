// The operand layouts and type words as Word reads them, byte for byte.
#include "kivo/word/capi/word_command_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Each case names a builder call and the type word, field id and buffer size it must leave in the
// operand. The tests build into a WordCommandBuffer that initCommandBuffer has prepared, since the
// builders append at its argumentCount, and then inspect the result, partly through raw bytes. The
// remaining tests cover the return operand, a full buffer and the counted array of shorts.
struct OperandCase {
  const char *name;
  std::function<void(WordCommandBuffer &)> add;
  std::uint16_t typeWord;
  std::uint16_t fieldId;
  std::uint16_t bufferSize;
};

// At namespace scope, so that the lambdas in the table can use it without a capture.
char text[] = "abc";

TEST(WordCommandBuffer, BuildersLayOutOperandsWithTheirTypeWords) {
  double real = 2.5;
  std::uint64_t realBits = 0;
  std::memcpy(&realBits, &real, 8);
  // A type word is a sum: 1 to 4 for short, long, double or string, 0x10 for an array, 0x20 for in
  // and 0x40 for out. Only two bits of the mode count, so mode 7 acts as 3 and a short gets 0x61.
  const OperandCase cases[] = {
      {"short param", [](auto &b) { addShortParam(b, -2); }, 0x01, 0, 0},
      {"long param", [](auto &b) { addLongParam(b, 70000); }, 0x02, 0, 0},
      {"double param", [](auto &b) { addDoubleParam(b, 2.5); }, 0x03, 0, 0},
      {"string param", [](auto &b) { addStringParam(b, text); }, 0x04, 0, 0},
      {"short in", [](auto &b) { addShortField(b, 7, 152, kWordFieldIn); }, 0x21, 152, 0},
      {"short out", [](auto &b) { addShortField(b, 0, 342, kWordFieldOut); }, 0x41, 342, 0},
      {"long in", [](auto &b) { addLongField(b, 9, 12, kWordFieldIn); }, 0x22, 12, 0},
      {"double out", [](auto &b) { addDoubleField(b, 2.5, 13, kWordFieldOut); }, 0x43, 13, 0},
      {"string in", [](auto &b) { addStringField(b, text, 1, kWordFieldIn, 4); }, 0x24, 1, 4},
      {"string out", [](auto &b) { addStringField(b, text, 313, kWordFieldOut, 3000); }, 0x44, 313,
       3000},
      {"mode masked", [](auto &b) { addShortField(b, 1, 5, 7); }, 0x61, 5, 0},
      {"string array", [](auto &b) { addStringArrayParam(b, text, 3, 40); }, 0x14, 0, 40},
      {"double array", [](auto &b) { addDoubleArrayParam(b, text, 6); }, 0x13, 0, 6},
  };
  for (const OperandCase &row : cases) {
    SCOPED_TRACE(row.name);
    WordCommandBuffer buffer;
    // Filled with a nonzero pattern, so that a member the code forgets to set doesn't pass as
    // zero.
    std::memset(&buffer, 0xAB, sizeof buffer);
    initCommandBuffer(buffer, 0, nullptr, 0);
    row.add(buffer);
    ASSERT_EQ(buffer.argumentCount, 1);
    const auto *bytes = reinterpret_cast<const unsigned char *>(&buffer.arguments[0]);
    std::uint16_t typeWord = 0, fieldId = 0, size = 0;
    // Read by offset, not by member name, to pin the layout itself: the size follows the eight
    // bytes of the value.
    std::memcpy(&size, bytes + 8, 2);
    std::memcpy(&typeWord, bytes + 10, 2);
    std::memcpy(&fieldId, bytes + 12, 2);
    EXPECT_EQ(typeWord, row.typeWord);
    EXPECT_EQ(fieldId, row.fieldId);
    EXPECT_EQ(size, row.bufferSize);
  }
  WordCommandBuffer buffer;
  initCommandBuffer(buffer, 0, nullptr, 0);
  addShortParam(buffer, -2);
  addLongParam(buffer, 70000);
  addDoubleParam(buffer, 2.5);
  addStringParam(buffer, text);
  EXPECT_EQ(buffer.arguments[0].value, 0xFFFEu) << "16 bits of a short, nothing above";
  EXPECT_EQ(buffer.arguments[1].value, 70000u);
  EXPECT_EQ(buffer.arguments[2].value, realBits);
  EXPECT_EQ(operandCharacters(buffer.arguments[3]), text);
  EXPECT_EQ(buffer.arguments[3].reserved, 0);
}

TEST(WordCommandBuffer, InitClearsTheReturnOperandAndTakesTheLowTypeBits) {
  WordCommandBuffer buffer;
  std::memset(&buffer, 0xAB, sizeof buffer);
  char result[64];
  initCommandBuffer(buffer, 0x14, result, 64);
  EXPECT_EQ(buffer.argumentCount, 0);
  // 0x14 is cut to 4, so the array bit is dropped and the result counts as plain text.
  EXPECT_EQ(buffer.returnOperand.typeWord, 4);
  EXPECT_EQ(operandCharacters(buffer.returnOperand), result);
  EXPECT_EQ(buffer.returnOperand.bufferSize, 64);
  EXPECT_EQ(buffer.returnOperand.fieldId, 0);
  EXPECT_EQ(buffer.returnOperand.reserved, 0);

  initCommandBuffer(buffer, 2, result, 64);
  EXPECT_EQ(buffer.returnOperand.typeWord, 2);
  EXPECT_EQ(buffer.returnOperand.value, 0u) << "only a text result points at a buffer";
  EXPECT_EQ(buffer.returnOperand.bufferSize, 0);
}

TEST(WordCommandBuffer, OperandsBeyondTheCapacityStayInsideTheBuffer) {
  WordCommandBuffer buffer;
  initCommandBuffer(buffer, 0, nullptr, 0);
  // Three operands too many: the count stops at the capacity, and the surplus ones overwrite the
  // last slot, which ends with the last value added.
  for (int i = 0; i < kWordCommandBufferCapacity + 3; ++i) {
    addShortParam(buffer, static_cast<short>(i));
  }
  EXPECT_EQ(buffer.argumentCount, kWordCommandBufferCapacity);
  EXPECT_EQ(operandShort(buffer.arguments[kWordCommandBufferCapacity - 1]),
            kWordCommandBufferCapacity + 2);
}

TEST(WordCommandBuffer, ShortArrayHoldsItsCountFirst) {
  WordShortArrayHandle handle;
  std::int16_t *block = allocShortArray(handle, 3, 4, 5, 6);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block, handle.get());
  EXPECT_EQ(std::vector<std::int16_t>(block, block + 4), (std::vector<std::int16_t>{3, 4, 5, 6}));
  EXPECT_EQ(allocShortArray(handle, 0), nullptr);
  // A count of zero also empties the handle, which until then held the block of the first call;
  // that pointer must not be used afterwards.
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(allocShortArray(handle, -1), nullptr);
}

} // namespace
