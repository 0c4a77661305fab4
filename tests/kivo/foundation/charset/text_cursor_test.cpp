/*
 * Walks text with three cursors that share one interface: one over the caller's string, one over
 * its own byte copy and one over wide text. Each steps by whole characters and can also stand at
 * the end position, where there is nothing to read or replace. A character can be replaced only by
 * one with the same number of bytes, so texts never change length. All of them are built with the
 * current locale, which the Japanese scope must have set before.
 */
#include "kivo/foundation/charset/char_cursor.h"
#include "kivo/foundation/charset/multi_byte_text_cursor.h"
#include "kivo/foundation/charset/wide_text_cursor.h"

#include "locale_scope.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kivo_test::Japanese;

// The offsets a cursor visits from the start to the end position, by next.
std::vector<int> offsetsVisited(KivoTextCursor &cursor) {
  cursor.reset();
  std::vector<int> offsets{cursor.offset()};
  // The step onto the end position also answers 1, so the last offset listed is the text's length:
  // "ab" gives 0, 1, 2.
  while (cursor.next() == 1)
    offsets.push_back(cursor.offset());
  return offsets;
}

TEST(CharCursor, WalksCharactersOfTheCallersString) {
  Japanese japanese;
  KivoLocale *locale = currentLocale();

  KivoString empty;
  KivoCharCursor none(empty, locale);
  EXPECT_EQ(none.charCount(), 0);
  EXPECT_EQ(none.next(), 0);
  EXPECT_EQ(none.charLength(), -1);
  KivoMultiByteChar character;
  EXPECT_EQ(none.get(character), 0);

  KivoString ascii = "ab";
  KivoCharCursor two(ascii, locale);
  EXPECT_EQ(offsetsVisited(two), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(two.next(), 0);
  EXPECT_EQ(two.previous(), 1);
  EXPECT_EQ(two.index(), 1);
  EXPECT_EQ(two.offset(), 1);

  KivoString mixed = "\x82\xA0\x41";
  KivoCharCursor cursor(mixed, locale);
  EXPECT_EQ(cursor.charCount(), 2);
  EXPECT_EQ(offsetsVisited(cursor), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(cursor.find(0xA0, 0), -1) << "a trail byte never matches";
  // The start is counted in characters but the answer in bytes. The "A" is character 1 at byte 2,
  // so a search from 0 gives 2, while the search from 2 below already starts at the end and gives
  // -1.
  EXPECT_EQ(cursor.find(0x41, 0), 2);
  EXPECT_EQ(cursor.find(0x82, 1), -1);
  EXPECT_EQ(cursor.find(0x41, 2), -1);

  cursor.reset();
  EXPECT_EQ(cursor.charLength(), 2);
  EXPECT_EQ(cursor.get(character), 1);
  EXPECT_STREQ(character.bytes(), "\x82\xA0");
  EXPECT_EQ(cursor.set(KivoMultiByteChar("Z")), 0) << "byte counts differ";
  EXPECT_EQ(cursor.set(KivoMultiByteChar("\x83\x40")), 1);
  cursor.next();
  // The second character is now "A", one byte long, so a one-byte replacement fits.
  EXPECT_EQ(cursor.set(KivoMultiByteChar("z")), 1);
  EXPECT_EQ(mixed.str(), "\x83\x40z") << "the caller's string is written";
}

TEST(CharCursor, LoneLeadByteAtTheEndIsNeverWrittenPast) {
  Japanese japanese;
  // The lead byte is followed only by the string's end, so it counts as a character of one byte.
  KivoString text = "a\x82";
  KivoCharCursor cursor(text, currentLocale());
  EXPECT_EQ(offsetsVisited(cursor), (std::vector<int>{0, 1, 2}));
  cursor.reset();
  cursor.next();
  KivoMultiByteChar character;
  EXPECT_EQ(cursor.get(character), 1);
  EXPECT_STREQ(character.bytes(), "\x82");
  // A two-byte character would need one byte more than the text has, so the change is refused and
  // the text stays intact.
  EXPECT_EQ(cursor.set(KivoMultiByteChar("\x83\x40")), 0);
  EXPECT_EQ(text.str(), "a\x82");
}

TEST(MultiByteTextCursor, StepsBackByWalkingFromTheStart) {
  Japanese japanese;
  KivoMultiByteTextCursor cursor("\x82\xA0"
                                 "b",
                                 currentLocale());
  EXPECT_EQ(offsetsVisited(cursor), (std::vector<int>{0, 2, 3}));
  // At the end position there is no current text, not even an empty one.
  EXPECT_EQ(cursor.currentText(), nullptr);
  EXPECT_EQ(cursor.previous(), 1);
  EXPECT_EQ(cursor.index(), 1);
  EXPECT_STREQ(cursor.currentText(), "b");
  EXPECT_EQ(cursor.set(KivoMultiByteChar("c")), 1);
  EXPECT_STREQ(cursor.text(), "\x82\xA0"
                              "c");
  cursor.reset();
  EXPECT_EQ(cursor.previous(), 0);

  const KivoWideChar wide[] = {'x', 0x3042, 0};
  // 0x3042 has no byte form in the runtime's "C" locale, and that drops the "x" before it as well.
  KivoMultiByteTextCursor noBytes(wide, currentLocale());
  EXPECT_EQ(noBytes.length(), 0) << "a wide text without a byte form gives the empty text";
}

TEST(WideTextCursor, KeepsTheByteCursorInStep) {
  Japanese japanese;
  KivoWideTextCursor cursor("ab", currentLocale());
  EXPECT_EQ(cursor.length(), 2);
  EXPECT_STREQ(cursor.currentText(), "ab");
  EXPECT_EQ(cursor.next(), 1);
  // One step moves the offset by 2 because wide characters take two bytes each, while the byte
  // text moves on by one, to "b".
  EXPECT_EQ(cursor.offset(), 2);
  EXPECT_STREQ(cursor.currentText(), "b");
  EXPECT_EQ(cursor.set(KivoMultiByteChar("c")), 1);
  EXPECT_STREQ(cursor.text(), "ac");
  KivoMultiByteChar character;
  cursor.get(character);
  EXPECT_STREQ(character.bytes(), "c");
  EXPECT_EQ(cursor.next(), 1);
  // The step before this one reached the end position; from there neither next nor set does
  // anything, but previous goes back to the last character.
  EXPECT_EQ(cursor.next(), 0);
  EXPECT_EQ(cursor.set(KivoMultiByteChar("d")), 0);
  EXPECT_EQ(cursor.previous(), 1);
  EXPECT_EQ(cursor.offset(), 2);

  const KivoWideChar wide[] = {'x', 'y', 0};
  KivoWideTextCursor fromWide(wide, currentLocale());
  EXPECT_EQ(fromWide.length(), 2);
  EXPECT_STREQ(fromWide.text(), "xy");
}

} // namespace
