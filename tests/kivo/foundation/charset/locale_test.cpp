/*
 * Checks how the process locale is chosen from the Windows language setting and what it then
 * supplies. chooseLanguage writes the setting and calls initLocale, after which currentLocale and
 * the factories answer for the chosen family, single-byte, double-byte or Japanese. The locale is
 * state shared by the whole process, so tests put the single-byte one back when they finish. The
 * last test covers byte and wide conversions, where the runtime's "C" locale decides the values
 * even under code page 932.
 */
#include "kivo/foundation/charset/double_byte_iterator_impl.h"
#include "kivo/foundation/charset/locale.h"
#include "kivo/foundation/charset/multi_byte_char.h"
#include "kivo/foundation/charset/single_byte_iterator_impl.h"
#include "kivo/foundation/charset/string_functions.h"

#include "locale_scope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using kivo_test::chooseLanguage;
using kivo_test::Japanese;
using kivo_test::SingleByte;

enum class Kind { SingleByte, DoubleByte, Japanese };

// Tells the family from the object's dynamic type. The Japanese type is tried before the general
// double-byte one, so a locale that matches both is reported as Japanese. A null or unknown locale
// fails the expectation at the end, although SingleByte is still returned.
Kind kindOf(KivoLocale *locale) {
  if (dynamic_cast<KivoJapaneseLocale *>(locale))
    return Kind::Japanese;
  if (dynamic_cast<KivoDoubleByteLocale *>(locale))
    return Kind::DoubleByte;
  EXPECT_NE(dynamic_cast<KivoSingleByteLocale *>(locale), nullptr);
  return Kind::SingleByte;
}

// Before initLocale nothing answers but the defaults. Once a locale exists in this process the
// test runs itself again in a fresh child process.
TEST(Locale, AnswersBeforeInitLocale) {
  if (currentLocale() != nullptr) {
    // The link is resolved here because std::system starts a shell, and inside it /proc/self would
    // mean another process. The filter keeps the child to this one test, so no other test can
    // create a locale first.
    const std::string command = std::filesystem::read_symlink("/proc/self/exe").string() +
                                " --gtest_filter=Locale.AnswersBeforeInitLocale >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return;
  }
  EXPECT_EQ(currentCodeSet(), 1);
  EXPECT_EQ(newLocaleForwardImpl(), nullptr);
  EXPECT_EQ(newLocaleBidirectionalImpl(), nullptr);
  EXPECT_EQ(newLocaleStringFunctions(), nullptr);
  const KivoMultiByteChar fromBytes("A");
  // Without a locale even a plain "A" cannot be turned into a character, from bytes or from a wide
  // value.
  EXPECT_TRUE(fromBytes.isEmpty());
  EXPECT_EQ(fromBytes.wideValue(), 0);
  EXPECT_TRUE(KivoMultiByteChar(KivoWideChar{'A'}).isEmpty());
}

TEST(Locale, ChosenByTheWindowsLanguage) {
  struct Case {
    const char *language; // null: the Intl section has no sLanguage
    Kind kind;
    const char *name;
    int codeSet;
  };
  // Three letters decide, in either case, and the name keeps the case that was written: "jpnx"
  // gives a Japanese locale called "jpn". "JP" is too short to match, so it falls back to "C", as
  // a missing value does.
  const Case cases[] = {
      {nullptr, Kind::SingleByte, "C", 1}, {"Kor", Kind::DoubleByte, "Kor", 2},
      {"ENU", Kind::SingleByte, "C", 1},   {"JPN", Kind::Japanese, "JPN", 2},
      {"jpnx", Kind::Japanese, "jpn", 2},  {"CHS", Kind::DoubleByte, "CHS", 2},
      {"cht", Kind::DoubleByte, "cht", 2}, {"JP", Kind::SingleByte, "C", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.language ? c.language : "(none)");
    chooseLanguage(c.language);
    ASSERT_NE(currentLocale(), nullptr);
    EXPECT_EQ(kindOf(currentLocale()), c.kind);
    EXPECT_STREQ(currentLocale()->name(), c.name);
    EXPECT_EQ(currentCodeSet(), c.codeSet);
  }
  // No LocaleScope is used in this test, so the single-byte locale must be put back by hand.
  chooseLanguage("ENU");
}

TEST(Locale, FactoriesFollowTheFamily) {
  {
    // The inner block ends the Japanese scope, whose destructor resets language and code page,
    // before the single-byte scope begins.
    Japanese japanese;
    const auto forward = newLocaleForwardImpl();
    const auto bidirectional = newLocaleBidirectionalImpl();
    const auto functions = newLocaleStringFunctions();
    EXPECT_NE(dynamic_cast<KivoDoubleByteForwardImpl *>(forward.get()), nullptr);
    EXPECT_NE(dynamic_cast<KivoDoubleByteBidirectionalImpl *>(bidirectional.get()), nullptr);
    EXPECT_NE(dynamic_cast<KivoDoubleByteStringFunctions *>(functions.get()), nullptr);
  }
  SingleByte single;
  const auto forward = newLocaleForwardImpl();
  const auto functions = newLocaleStringFunctions();
  EXPECT_NE(dynamic_cast<KivoSingleByteForwardImpl *>(forward.get()), nullptr);
  EXPECT_NE(dynamic_cast<KivoSingleByteStringFunctions *>(functions.get()), nullptr);
}

TEST(Locale, CharactersAndConversionsUnderCodePage932) {
  Japanese japanese;
  KivoLocale &locale = *currentLocale();
  EXPECT_EQ(locale.charLength(0x82), 2);
  EXPECT_EQ(locale.charLength(0x41), 1);
  EXPECT_EQ(locale.charLength(0xA0), 1) << "a trail-only byte starts no two-byte character";

  const KivoMultiByteChar twoBytes("\x82\xA0");
  EXPECT_STREQ(twoBytes.bytes(), "\x82\xA0");
  EXPECT_EQ(twoBytes.wideValue(), 0x82) << "the runtime's C locale gives the lead byte's value";
  // These are two one-byte characters, and only the first is kept.
  EXPECT_STREQ(KivoMultiByteChar("\x41\x42").bytes(), "A");
  EXPECT_TRUE(KivoMultiByteChar("").isEmpty());
  EXPECT_STREQ(KivoMultiByteChar("\x82").bytes(), "\x82") << "a lead byte before the end";
  // Wide values convert one to one up to 0xFF; 0x100 is the first without a byte form and gives an
  // empty character.
  EXPECT_TRUE(KivoMultiByteChar(KivoWideChar{0x100}).isEmpty());
  EXPECT_STREQ(KivoMultiByteChar(KivoWideChar{0xE9}).bytes(), "\xE9");

  KivoMultiByteChar copy = twoBytes;
  copy.assign("Z");
  EXPECT_STREQ(copy.bytes(), "Z");
  EXPECT_STREQ(twoBytes.bytes(), "\x82\xA0") << "a copy keeps bytes of its own";

  KivoWideChar wide[4] = {};
  EXPECT_EQ(locale.toWide(wide, "\x82\xA0"), 1);
  EXPECT_EQ(locale.toWide(wide, ""), 0);
  // A null destination only counts. The count leaves out the terminating zero, so three units need
  // the room for four given in the next call.
  EXPECT_EQ(locale.toWideText(nullptr, "ab\xE9", 0), 3u);
  EXPECT_EQ(locale.toWideText(wide, "ab\xE9", 4), 3u);
  EXPECT_EQ(wide[2], 0xE9);
  EXPECT_EQ(wide[3], 0);
  char bytes[4] = {};
  EXPECT_EQ(locale.fromWide(bytes, 0x41), 1);
  EXPECT_EQ(locale.fromWide(bytes, 0x3042), -1);
  const KivoWideChar tooWide[] = {'a', 0x3042, 0};
  // One unit without a byte form fails the whole text, even when only counting; the "a" before it
  // does not give a partial count.
  EXPECT_EQ(locale.fromWideText(nullptr, tooWide, 0), static_cast<std::size_t>(-1));
  const KivoWideChar plain[] = {'a', 0xFF, 0};
  EXPECT_EQ(locale.fromWideText(bytes, plain, 4), 2u);
  EXPECT_STREQ(bytes, "a\xFF");
}

} // namespace
