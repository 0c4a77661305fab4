/*
 * Drives the character iterators at two levels: the wrappers that work on a caller's KivoString,
 * and the implementations that the current locale hands out, which walk a copy of their own. A
 * scope object must choose the language first, since the factories follow the current locale.
 * Steps and changes answer 1 when done and 0 when refused, while positions, counts and lengths
 * answer -1 when there is nothing to measure.
 */
#include "kivo/foundation/charset/char_iterator.h"
#include "kivo/foundation/charset/double_byte_iterator_impl.h"
#include "kivo/foundation/charset/single_byte_iterator_impl.h"

#include "locale_scope.h"

#include <gtest/gtest.h>

namespace {

using kivo_test::Japanese;
using kivo_test::SingleByte;

TEST(CharIterator, ClassifiesWholeCharacters) {
  Japanese japanese;
  KivoString text = "a b\x82\xA0";
  KivoCharIterator it(newCharIterator());
  it.setText(text);
  EXPECT_EQ(it.charCount(), 4);
  EXPECT_EQ(it.isSpace(), 0);
  EXPECT_EQ(it.isAlpha(), 1);
  EXPECT_EQ(it.isWLower(), 1);
  it.next();
  EXPECT_EQ(it.isSpace(), 1);
  EXPECT_EQ(it.isWSpace(), 1);
  it.next();
  it.next();
  // The three steps passed "a", the space and "b", one byte each, so the two-byte character starts
  // at byte 3 and is matched by its lead byte alone.
  EXPECT_EQ(it.charLength(), 2);
  EXPECT_EQ(it.byteOffset(), 3);
  EXPECT_EQ(it.isChar('\x82'), 1);
  EXPECT_EQ(it.isChar(KivoWideChar{0x82}), 1);
  for (KivoCharClass charClass :
       {KivoCharClass::Alpha, KivoCharClass::Space, KivoCharClass::Punct, KivoCharClass::Print}) {
    EXPECT_EQ(it.isInClass(charClass), 0);
    EXPECT_EQ(it.isInWideClass(charClass), 0);
  }
  EXPECT_EQ(it.currentText(), nullptr) << "the string family hands out no pointers";
  it.next();
  EXPECT_EQ(it.charLength(), -1);
  EXPECT_EQ(it.isChar('\0'), 0);
  EXPECT_EQ(it.isNotChar('\0'), 0) << "at the end there is no character at all";
  EXPECT_EQ(it.next(), 0);
  EXPECT_EQ(it.find(0x2C, 0), -1);
  EXPECT_EQ(it.find(' ', 0), 1);
  // The search may start on the matching character itself: the fourth character has index 3 and
  // also starts at byte 3.
  EXPECT_EQ(it.find(0x82, 3), 3);
}

TEST(CharIterator, CaseChangesAndReplacementsWriteThroughToTheString) {
  Japanese japanese;
  KivoString text = "aB\x82\xA0;";
  KivoCharIterator it(newCharIterator());
  it.setText(text);
  EXPECT_EQ(it.toLower(), 0) << "a lower-case change needs an upper-case letter";
  EXPECT_EQ(it.toWUpper(), 1);
  it.next();
  EXPECT_EQ(it.toUpper(), 0);
  EXPECT_EQ(it.toLower(), 1);
  it.next();
  it.setChar(0x41);
  EXPECT_EQ(it.charLength(), 2) << "a one-byte character cannot replace a two-byte one";
  // The low byte is written first here. KivoStringFunctions::findChar takes the opposite order,
  // with the lead byte in the high half, so a value cannot be passed unchanged from one to the
  // other.
  it.setChar(0x4083); // lead 0x83, trail 0x40
  it.next();
  EXPECT_EQ(it.isWPunct(), 1);
  // The semicolon and the space are both one byte, so this replacement is accepted.
  it.setChar(KivoWideChar{' '});
  EXPECT_EQ(text.str(), "Ab\x83\x40 ");

  KivoString other = "xy";
  // Giving a new text moves the iterator back to the first character, and later changes go to the
  // new string.
  it.setText(other);
  EXPECT_EQ(it.charIndex(), 0);
  EXPECT_EQ(it.toUpper(), 1);
  EXPECT_EQ(other.str(), "Xy");
}

TEST(CharIterator, WithoutALocaleOrTextEverythingAnswersNothing) {
  // With no implementation behind it the wrapper still answers calls, with 0 or -1, and setText
  // has no effect.
  KivoCharIterator none(nullptr);
  KivoString text = "abc";
  none.setText(text);
  EXPECT_EQ(none.charCount(), -1);
  EXPECT_EQ(none.next(), 0);
  EXPECT_EQ(none.isSpace(), 0);
  EXPECT_EQ(none.byteOffset(), -1);
  EXPECT_EQ(none.length(), -1);
  KivoMultiByteChar character;
  EXPECT_FALSE(none.get(character));

  SingleByte single;
  KivoCharIterator unset(newCharIterator());
  // Here an implementation exists but has no text yet, which gives -1. An empty KivoString set
  // further down gives 0 instead, so "no text" and "no characters" stay distinguishable.
  EXPECT_EQ(unset.charCount(), -1);
  EXPECT_EQ(unset.find('a', 0), -1);
  unset.setText("ignored");
  EXPECT_EQ(unset.length(), -1) << "the string family takes only a KivoString";
  KivoString empty;
  unset.setText(empty);
  EXPECT_EQ(unset.charCount(), 0);
  EXPECT_EQ(unset.isNotChar('\0'), 0);
}

TEST(BidirectionalCharIterator, StepsBothWays) {
  SingleByte single;
  KivoString text = "abc";
  KivoBidirectionalCharIterator it(newBidirectionalCharIterator());
  it.setText(text);
  it.next();
  it.next();
  EXPECT_EQ(it.previous(), 1);
  EXPECT_EQ(it.byteOffset(), 1);
  it.setPosition(2);
  EXPECT_EQ(it.charIndex(), 2);
  EXPECT_EQ(it.byteOffset(), 2);
  // An invalid position is ignored and the iterator stays at 2.
  it.setPosition(-1);
  EXPECT_EQ(it.charIndex(), 2);
  // The end position, 3 for "abc", is accepted by this wrapper. The single-byte implementation
  // tested below refuses it.
  it.setPosition(3);
  EXPECT_EQ(it.isNotChar('\0'), 0);
  it.reset();
  EXPECT_EQ(it.previous(), 0);
}

TEST(SingleByteImpl, WalksItsOwnCopyByte) {
  SingleByte single;
  auto impl = currentLocale()->newBidirectionalImpl();
  EXPECT_EQ(impl->length(), -1);
  EXPECT_EQ(impl->next(), 0);
  std::string source = "ab";
  impl->setText(source.c_str());
  // Changing the source after setText shows that the implementation reads its own copy.
  source[0] = 'z';
  EXPECT_STREQ(impl->text(), "ab");
  impl->setPosition(2);
  EXPECT_EQ(impl->charIndex(), 0) << "the end position is not a character";
  EXPECT_EQ(impl->previous(), 0);
  EXPECT_EQ(impl->toUpper(), 1);
  impl->next();
  // The answer 0 does not mean that nothing happened: the text below reads "AB", so the "b" was
  // changed all the same.
  EXPECT_EQ(impl->toWUpper(), 0) << "the wide changes always answer 0";
  EXPECT_STREQ(impl->text(), "AB");
  impl->next();
  EXPECT_EQ(impl->isCntrl(), 1) << "the terminating zero is classified";
  // The terminating zero can be visited and classified but not overwritten, which keeps the text
  // terminated.
  EXPECT_EQ(impl->setChar('x'), 0);
  EXPECT_EQ(impl->next(), 0);

  auto forward = currentLocale()->newForwardImpl();
  forward->setText("q");
  EXPECT_EQ(forward->isChar('q'), 1);
  KivoMultiByteChar character;
  EXPECT_EQ(forward->get(character), 0);
}

TEST(DoubleByteImpl, WalksCopiesThroughItsCursors) {
  Japanese japanese;
  auto forward = currentLocale()->newForwardImpl();
  forward->setText("\x82\xA0x");
  EXPECT_EQ(forward->charLength(), 2);
  // Unlike the iterators over a KivoString, this implementation owns its bytes and can give a
  // pointer into them.
  EXPECT_STREQ(forward->currentText(), "\x82\xA0x");
  forward->next();
  EXPECT_EQ(forward->byteOffset(), 2);
  EXPECT_EQ(forward->toUpper(), 1);
  EXPECT_STREQ(forward->text(), "\x82\xA0X");
  KivoMultiByteChar character;
  // Neither this nor the single-byte forward implementation delivers a character through get, even
  // while standing on one.
  EXPECT_EQ(forward->get(character), 0);

  auto bidirectional = currentLocale()->newBidirectionalImpl();
  bidirectional->setText("ab");
  bidirectional->next();
  EXPECT_EQ(bidirectional->byteOffset(), 2) << "offsets count two bytes per wide character";
  EXPECT_EQ(bidirectional->toUpper(), 1);
  EXPECT_STREQ(bidirectional->text(), "aB");
  EXPECT_EQ(bidirectional->previous(), 1);
  EXPECT_EQ(bidirectional->isChar('a'), 1);
  // Wide text is accepted too, and text() gives it back in its byte form.
  const KivoWideChar wide[] = {'w', 0};
  bidirectional->setText(wide);
  EXPECT_STREQ(bidirectional->text(), "w");
}

} // namespace
