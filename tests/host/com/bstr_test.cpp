/*
 * Checks the BSTR allocation functions, the owning Bstr wrapper and the conversions between UTF-8
 * and UTF-16. The raw tests free what they allocate by hand, while Bstr objects hold their own
 * text until it is moved or detached. Two distinctions run through the cases: a stored length is
 * not the distance to the first zero, and a null string is not an allocated empty one, though both
 * have length 0.
 */
#include "host/com/bstr.h"

#include <gtest/gtest.h>

#include <limits>

namespace host::com {
namespace {

TEST(Bstr, LengthIsStoredSoEmbeddedZerosSurviveAndTheTextStaysTerminated) {
  const OLECHAR units[] = {u'a', 0, u'b', 0, 0};
  // Only four of the five units are passed, so the zero at index 3 counts as text and the one read
  // at index 4 is the terminator.
  BSTR text = SysAllocStringLen(units, 4);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 4u);
  EXPECT_EQ(SysStringByteLen(text), 8u);
  EXPECT_EQ(bstrView(text), std::u16string_view(units, 4));
  EXPECT_EQ(text[4], 0);
  SysFreeString(text);
}

TEST(Bstr, NullReadsAsEmptyAndIsFreedSafely) {
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  EXPECT_TRUE(bstrView(nullptr).empty());
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  SysFreeString(nullptr);

  BSTR empty = SysAllocString(u"");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
  EXPECT_EQ(empty[0], 0);
  SysFreeString(empty);
}

TEST(Bstr, AllocationWithoutUnitsGivesZeroedText) {
  BSTR text = SysAllocStringLen(nullptr, 3);
  ASSERT_NE(text, nullptr);
  // The view needs its explicit 3: measured up to its first zero, the literal would be empty.
  EXPECT_EQ(bstrView(text), std::u16string_view(u"\0\0\0", 3));
  SysFreeString(text);
}

TEST(Bstr, ByteLengthMayBeOddAndStillEndsInAZeroUnit) {
  BSTR text = SysAllocStringByteLen("abc", 3);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringByteLen(text), 3u);
  // Whole units only: 3 bytes / 2 gives 1, so the last byte shows in the byte length alone.
  EXPECT_EQ(SysStringLen(text), 1u);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(text), 4), std::string("abc\0", 4));
  EXPECT_EQ(reinterpret_cast<const char *>(text)[4], 0);
  SysFreeString(text);
}

TEST(Bstr, LengthsThatCannotBeStoredGiveNull) {
  EXPECT_EQ(SysAllocStringLen(nullptr, std::numeric_limits<UINT>::max()), nullptr);
  // Half the range plus one is 2^31 units, or 2^32 bytes, which would wrap to 0 in a 32-bit byte
  // count.
  EXPECT_EQ(SysAllocStringLen(nullptr, std::numeric_limits<UINT>::max() / 2 + 1), nullptr);
  EXPECT_EQ(SysAllocStringByteLen(nullptr, std::numeric_limits<UINT>::max()), nullptr);
}

TEST(Bstr, ReallocationReplacesTheText) {
  BSTR text = SysAllocString(u"first");
  ASSERT_EQ(SysReAllocString(&text, u"second text"), 1);
  EXPECT_EQ(bstrView(text), u"second text");
  // The given length cuts the source: two units of "xyz" leave "xy". Each reallocation updates the
  // pointer, so one free at the end is enough.
  ASSERT_EQ(SysReAllocStringLen(&text, u"xyz", 2), 1);
  EXPECT_EQ(bstrView(text), u"xy");
  EXPECT_EQ(SysReAllocStringLen(nullptr, u"x", 1), 0);
  SysFreeString(text);
}

TEST(Bstr, OwnedTextCopiesMovesAndHandsOut) {
  Bstr original(std::u16string_view(u"a\0b", 3));
  Bstr copy = original;
  EXPECT_NE(copy.get(), original.get());
  EXPECT_EQ(copy, original);
  EXPECT_EQ(copy.length(), 3u);

  Bstr moved = std::move(copy);
  // Reading the moved-from object is intended here: a move must leave it null.
  EXPECT_TRUE(copy.isNull());
  EXPECT_EQ(moved.view(), std::u16string_view(u"a\0b", 3));

  Bstr filled;
  *filled.put() = SysAllocString(u"from a call");
  EXPECT_EQ(filled, std::u16string_view(u"from a call"));

  // Detaching passes ownership to the caller, hence the explicit free.
  BSTR handed = filled.detach();
  EXPECT_TRUE(filled.isNull());
  SysFreeString(handed);

  EXPECT_TRUE(Bstr().isNull());
  EXPECT_EQ(Bstr().copy(), nullptr);
  EXPECT_FALSE(Bstr(u"").isNull());
}

// The way back has its own column because malformed bytes do not round-trip: a lone C3 becomes
// U+FFFD, which is written as EF BF BD.
struct Utf8Case {
  const char *utf8;
  std::u16string utf16;
  const char *backToUtf8;
};

TEST(Bstr, Utf8ConversionTable) {
  const Utf8Case cases[] = {
      {"", u"", ""},
      {"plain", u"plain", "plain"},
      {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9", "\xC3\xA9t\xC3\xA9"},
      {"\xE2\x82\xAC", u"\u20AC", "\xE2\x82\xAC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600", "\xF0\x9F\x98\x80"},
      // Malformed input: each bad byte becomes one replacement character.
      {"a\xFF"
       "b",
       u"a\uFFFDb",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xC3", u"\uFFFD", "\xEF\xBF\xBD"},
      {"\xE2\x82"
       "A",
       u"\uFFFD\uFFFDA",
       "\xEF\xBF\xBD\xEF\xBF\xBD"
       "A"},
      {"\xC0\xAF", u"\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Utf8Case &c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(utf16FromUtf8(c.utf8), c.utf16);
    // Starts from the table's UTF-16, not from the result above, so each direction fails on its
    // own.
    EXPECT_EQ(utf8FromUtf16(c.utf16), c.backToUtf8);
  }
  // A lone surrogate from the UTF-16 side cannot be written as UTF-8.
  EXPECT_EQ(utf8FromUtf16(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(Bstr::fromUtf8("\xC3\xA9").view(), u"\u00E9");
  EXPECT_EQ(Bstr(u"\u00E9").utf8(), "\xC3\xA9");
  // Embedded zeros pass both ways.
  EXPECT_EQ(utf16FromUtf8(std::string_view("a\0b", 3)), std::u16string(u"a\0b", 3));
}

} // namespace
} // namespace host::com
