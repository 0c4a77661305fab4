/*
 * Exercises a buffer that grows in whole chunks, through QX_TDynamic<char> and QX_TVariableString.
 * Tests append, resize and assign, then look at length, chunk count and capacity as well as the
 * characters, because storage may change while the contents stay the same. Copies are checked for
 * having storage of their own.
 */
#include "kivo/foundation/qx/qx_dynamic.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string contents(const QX_TDynamic<char> &buffer) {
  std::string out;
  for (std::uint32_t i = 0; i < buffer.Length(); ++i)
    out += buffer[i];
  return out;
}

TEST(QxDynamic, GrowsOneChunkEachTimeItIsFull) {
  QX_TDynamic<char> buffer(32);
  EXPECT_EQ(buffer.Length(), 0u);
  EXPECT_EQ(buffer.Capacity(), 0u);

  buffer.Append('a');
  EXPECT_EQ(buffer.Length(), 1u);
  EXPECT_EQ(buffer.Capacity(), 32u);

  std::string expected = "a";
  // The letters run from b to z and start again at a: 1 + 25 + 6 gives 32 characters, exactly one
  // full chunk.
  for (char c = 'b'; expected.size() < 32; c = c == 'z' ? 'a' : c + 1) {
    buffer.Append(c);
    expected += c;
  }
  EXPECT_EQ(buffer.Chunks(), 1u);
  EXPECT_EQ(buffer.Length(), 32u);

  // The 33rd character is the first without a place, so a second chunk is added and the 32 before
  // it must survive the move.
  buffer.Append('!');
  expected += '!';
  EXPECT_EQ(buffer.Chunks(), 2u);
  EXPECT_EQ(buffer.Capacity(), 64u);
  EXPECT_EQ(contents(buffer), expected);
}

TEST(QxDynamic, ResizeWithinTheSameChunkCountChangesNothing) {
  QX_TVariableString text("hello");
  // Room for 20 still needs one chunk, so the whole call is without effect: even the requested
  // length of 2 is ignored and the text stays "hello".
  text.Resize(2, 20, 1);
  EXPECT_EQ(contents(text), "hello");

  text.Resize(3, 40, 1);
  EXPECT_EQ(text.Chunks(), 2u);
  EXPECT_EQ(contents(text), "hel");

  // Places beyond what was kept are freshly zeroed.
  text.Resize(5, 70, 1);
  EXPECT_EQ(text.Length(), 5u);
  // The length is given explicitly because a string built from the bare literal would end at the
  // first zero byte.
  EXPECT_EQ(contents(text), std::string("hel\0\0", 5));

  // Giving up all storage must leave the buffer usable, which the append that follows shows.
  text.Resize(0, 0, 0);
  EXPECT_EQ(text.Length(), 0u);
  EXPECT_EQ(text.Capacity(), 0u);
  text.Append('x');
  EXPECT_EQ(contents(text), "x");
}

TEST(QxDynamic, VariableStringAndCopies) {
  EXPECT_EQ(QX_TVariableString("").Length(), 0u);
  EXPECT_EQ(QX_TVariableString(nullptr).Length(), 0u);

  const std::string forty = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
  const QX_TVariableString source(forty.c_str());
  EXPECT_EQ(source.Length(), 40u);
  EXPECT_EQ(source.Chunks(), 2u);

  QX_TDynamic<char> copy(32);
  copy = source;
  EXPECT_EQ(copy.Chunks(), 2u);
  EXPECT_EQ(contents(copy), forty);

  copy = QX_TVariableString("short");
  EXPECT_EQ(copy.Chunks(), 1u);
  EXPECT_EQ(contents(copy), "short");
  // Self-assignment must not release or overwrite the characters before they have been read.
  copy = copy;
  EXPECT_EQ(contents(copy), "short");

  // Writing through the copy and then reading the source shows that the two do not share
  // characters.
  QX_TVariableString constructed(source);
  constructed[0] = '#';
  EXPECT_EQ(contents(constructed), "#" + forty.substr(1));
  EXPECT_EQ(contents(source), forty);

  copy = QX_TVariableString("");
  EXPECT_EQ(copy.Length(), 0u);
  EXPECT_EQ(copy.Chunks(), 0u);
}

} // namespace
