/*
 * Covers a text buffer that can be null, empty or filled, and the places where null and empty must
 * not be confused. Null reads as empty text of length 0 but has no storage and is unequal to an
 * empty buffer. The other tests cover deep copies, comparison with and without case, and sized
 * storage that starts as zeros.
 */
#include "kivo/foundation/char_buffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(KivoCharBuffer, NullAndEmptyAreDifferent) {
  KivoCharBuffer null(static_cast<const char *>(nullptr));
  KivoCharBuffer empty;
  EXPECT_TRUE(null.isNull());
  EXPECT_TRUE(null.isEmpty());
  EXPECT_STREQ(null.getText(), "");
  EXPECT_EQ(null.length(), 0);
  EXPECT_EQ(null.data(), nullptr);
  EXPECT_FALSE(empty.isNull());
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_NE(empty.data(), nullptr);

  EXPECT_EQ(null, KivoCharBuffer(static_cast<const char *>(nullptr)));
  EXPECT_NE(null, empty);
  EXPECT_NE(empty, null);
  EXPECT_FALSE(null.equalsNoCase(empty));
  EXPECT_TRUE(null.equalsNoCase(null));

  KivoCharBuffer copy(null);
  EXPECT_TRUE(copy.isNull());
  KivoCharBuffer assigned("x");
  assigned = null;
  EXPECT_TRUE(assigned.isNull());
  // Clearing does not restore null: the buffer ends up empty but no longer null.
  null.clear();
  EXPECT_FALSE(null.isNull());
  EXPECT_TRUE(null.isEmpty());

  KivoString out = "old";
  KivoCharBuffer(static_cast<const char *>(nullptr)).toString(out);
  EXPECT_EQ(out, "");
  KivoCharBuffer("new").toString(out);
  EXPECT_EQ(out, "new");
}

TEST(KivoCharBuffer, CopiesAreDeepAndComparisonsExact) {
  KivoCharBuffer original(std::string("Abc"));
  KivoCharBuffer copy = original;
  copy.data()[0] = 'X';
  EXPECT_STREQ(original.getText(), "Abc");
  // Assigning a buffer to itself must keep its text, here the already changed "Xbc".
  copy = copy;
  EXPECT_STREQ(copy.getText(), "Xbc");
  copy = original;
  EXPECT_EQ(copy, original);

  EXPECT_TRUE(KivoCharBuffer("Abc").equalsNoCase(KivoCharBuffer(KivoString("aBC"))));
  EXPECT_FALSE(KivoCharBuffer("Abc") == KivoCharBuffer("aBC"));
  EXPECT_FALSE(KivoCharBuffer("Abc").equalsNoCase(KivoCharBuffer("aBCd")));
  EXPECT_EQ(KivoCharBuffer("Abc").length(), 3);
}

TEST(KivoCharBuffer, SizedBuffersAreZeroFilled) {
  KivoCharBuffer sized(3);
  EXPECT_EQ(std::memcmp(sized.data(), "\0\0\0\0", 4), 0);
  // The storage exists, but its first byte is zero, so the text counts as empty.
  EXPECT_TRUE(sized.isEmpty());

  KivoCharBuffer buffer("keep");
  // A refused size, zero or negative, leaves the old text in place, while the accepted one below
  // drops "keep" and leaves zeros.
  EXPECT_FALSE(buffer.resize(0));
  EXPECT_FALSE(buffer.resize(-5));
  EXPECT_STREQ(buffer.getText(), "keep");
  EXPECT_TRUE(buffer.resize(3));
  EXPECT_EQ(std::memcmp(buffer.data(), "\0\0\0\0", 4), 0);
  std::strcpy(buffer.data(), "abc"); // room for three bytes and the zero
  EXPECT_EQ(buffer.length(), 3);
}

} // namespace
