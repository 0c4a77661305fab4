#include "kivo/foundation/text_utilities.h"

#include "charset/locale_scope.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The utilities that walk texts run once byte-wise (single-byte code set) and once
// character-wise (Japanese, code page 932); on ASCII text both ways give the same results.
class TextPaths : public testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    if (characterWise())
      locale = std::make_unique<kivo_test::Japanese>();
    else
      locale = std::make_unique<kivo_test::SingleByte>();
    ASSERT_EQ(currentCodeSet(), characterWise() ? 2 : 1);
  }
  bool characterWise() const { return GetParam(); }

private:
  std::unique_ptr<kivo_test::LocaleScope> locale;
};

INSTANTIATE_TEST_SUITE_P(CodeSets, TextPaths, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                           return std::string(info.param ? "CharacterWise" : "ByteWise");
                         });

struct TextCase {
  std::string input;
  std::string expected;
};

TEST(TextUtilities, NumberImages) {
  EXPECT_EQ(intToString(-5), KivoString("-5"));
  EXPECT_EQ(shortToString(-32768), KivoString("-32768"));
  EXPECT_EQ(floatToString(2.5f), KivoString("2.500"));
  EXPECT_EQ(floatToString(-0.25f), KivoString("-0.250"));
  EXPECT_EQ(intToDecimalString(7), KivoString("7.000"));
  EXPECT_EQ(intToDecimalString((1 << 24) + 1), KivoString("16777216.000"));
  EXPECT_EQ(stringToInt("-42"), -42);
  EXPECT_FLOAT_EQ(stringToFloat("3.25"), 3.25f);
  // Longer than any fixed work area: the leading blank and zeros still read as 7.
  EXPECT_EQ(stringToInt(" " + std::string(400, '0') + "7"), 7);
}

TEST(TextUtilities, ParseDecimal) {
  struct Case {
    const char *text;
    float value;
    bool ok;
  };
  const Case cases[] = {
      {"12.5", 12.5f, true}, {"-.5", -0.5f, true}, {".", 0.0f, true},    {"+7", 7.0f, true},
      {"007", 7.0f, true},   {"", 0.0f, false},    {"1e3", 0.0f, false}, {"1.2.3", 0.0f, false},
      {"1-", 0.0f, false},   {" 1", 0.0f, false},  {"--1", 0.0f, false},
  };
  for (const Case &c : cases) {
    bool ok = !c.ok;
    EXPECT_FLOAT_EQ(parseDecimal(c.text, ok), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
}

TEST_P(TextPaths, CutAtFirstAndLast) {
  struct Case {
    const char *text;
    bool last;
    bool found;
    const char *head;
    const char *rest;
  };
  const Case cases[] = {
      {"a:b:c", false, true, "a", "b:c"}, {"a:b:c", true, true, "a:b", "c"},
      {":b", false, true, "", "b"},       {"abc", false, false, "abc", ""},
      {"abc", true, false, "abc", ""},    {"ab:", true, true, "ab", ""},
      {"", false, false, "", ""},
  };
  for (const Case &c : cases) {
    KivoString text = c.text;
    KivoString head = "old";
    const bool found = c.last ? cutAtLast(text, head, ':') : cutAtFirst(text, head, ':');
    EXPECT_EQ(found, c.found) << c.text;
    EXPECT_EQ(head, KivoString(c.head)) << c.text;
    EXPECT_EQ(text, KivoString(c.rest)) << c.text;
  }
  // One text as both: it keeps what is after the character.
  KivoString both = "a:b:c";
  EXPECT_TRUE(cutAtFirst(both, both, ':'));
  EXPECT_EQ(both, KivoString("b:c"));
  EXPECT_EQ(findChar("abcb", 'b'), 1);
  EXPECT_EQ(findChar("abc", 'z'), -1);
  EXPECT_EQ(findCharColumn("abcb", 'c'), characterWise() ? 1 : 2);
}

TEST_P(TextPaths, Normalising) {
  const TextCase collapse[] = {
      {"  a\t\nb", "a b"}, {"a\n\nb", "a\nb"}, {"a \n\n b  ", "a\nb"},
      {"a\n\r\nb", "a b"}, {"\n\n\na", "a"},   {" \t ", ""},
      {"ab", "ab"},        {"a\n b", "a b"},   {"x\n\ny z", "x\ny z"},
  };
  for (const TextCase &c : collapse)
    EXPECT_EQ(collapseWhiteSpace(c.input).str(), c.expected) << c.input;

  const TextCase crLf[] = {
      {"a\r\nb\nc", "a\rb\nc"}, {"\r\n\r\n", "\r\r"}, {"\n\r", "\n\r"}, {"\r\r\n", "\r\r"}};
  for (const TextCase &c : crLf)
    EXPECT_EQ(crLfToCr(c.input).str(), c.expected) << c.input;

  const TextCase title[] = {
      {"hello world-wide", "Hello World-Wide"},
      {"DON'T", "Don'T"},
      {"don't", "Don't"},
      {"say 'word", "Say 'Word"},
      {"('x) [y] {z} <w>", "('X) [Y] {Z} <W>"},
      {"'quoted", "'Quoted"},
      {"3rd PLACE", "3rd Place"},
      {"mIxEd\tcase", "Mixed\tCase"},
  };
  for (const TextCase &c : title)
    EXPECT_EQ(toTitleCase(c.input).str(), c.expected) << c.input;
}

TEST_P(TextPaths, CaseAndPunctuationAreAsciiOnly) {
  const std::string bytes = "aZ\xE9\xC9!$(),.:;?_-'\"";
  EXPECT_EQ(toUpper(bytes).str(), "AZ\xE9\xC9!$(),.:;?_-'\"");
  EXPECT_EQ(toLower(bytes).str(), "az\xE9\xC9!$(),.:;?_-'\"");
  // Byte-wise only ten punctuation characters become blanks; character-wise every one does.
  EXPECT_EQ(punctuationToBlanks(bytes).str(),
            characterWise() ? "aZ\xE9\xC9             " : "aZ\xE9\xC9          -'\"");
  EXPECT_EQ(stripLeading("xxaxx", 'x').str(), "axx");
  EXPECT_EQ(stripTrailing("xxaxx", 'x').str(), "xxa");
  EXPECT_EQ(stripTrailing("XxA", 'x').str(), "XxA");

  // Texts are equal ignoring case exactly when their upper-case forms are equal; a trail byte
  // keeps its case character-wise.
  const std::pair<std::string, std::string> pairs[] = {{"Password", "PASSWORD"},
                                                       {"abc", "abd"},
                                                       {"abc", "ab"},
                                                       {"", ""},
                                                       {bytes, "AZ\xE9\xC9"},
                                                       {"\xE9", "\xC9"},
                                                       {"\x83\x61", "\x83\x41"},
                                                       {"\x83\x61x", "\x83\x61X"}};
  for (const auto &[first, second] : pairs)
    EXPECT_EQ(equalsIgnoringCase(first, second), toUpper(first) == toUpper(second))
        << first << " / " << second;
  EXPECT_TRUE(equalsIgnoringCase("Password", "PASSWORD"));
  EXPECT_EQ(equalsIgnoringCase("\x83\x61", "\x83\x41"), !characterWise());
}

// The case formats people read change every letter of a UTF-8 text, with Unicode's full
// mappings; the word walk stays the one above, only its letters are all of Unicode's.
TEST(TextUtilities, CaseFormatsChangeEveryUnicodeLetter) {
  kivo_test::SingleByte utf8;
  const TextCase title[] = {
      {"émile zola", "Émile Zola"},
      {"ÉCOLE NORMALE", "École Normale"},
      {"jean-émile d'été", "Jean-Émile D'été"},
      {"øystein ÅSE", "Øystein Åse"},
      {"straße", "Straße"},
      {"ßa", "Ssa"},                          // ß as a word's first letter
      {"ǆemal", "ǅemal"},                     // a digraph's title case is not its upper case
      {"e\xCC\x81mile", "E\xCC\x81mile"},     // é written as e and a combining accent
      {"ΟΔΥΣΣΕΑΣ ελύτης", "Οδυσσεας Ελύτης"}, // the sigma that ends a word is final
  };
  for (const TextCase &c : title)
    EXPECT_EQ(toTitleCase(c.input).str(), c.expected) << c.input;

  const TextCase upper[] = {
      {"über alles", "ÜBER ALLES"},
      {"straße", "STRASSE"},
      {"ελύτης", "ΕΛΎΤΗΣ"},
      {"ærø € 5", "ÆRØ € 5"},
  };
  for (const TextCase &c : upper)
    EXPECT_EQ(toUpperLetters(c.input).str(), c.expected) << c.input;

  const TextCase lower[] = {
      {"ÅSE ÉTÉ", "åse été"}, {"ΟΔΥΣΣΕΑΣ.", "οδυσσεας."}, {"Σ", "σ"}, // a sigma alone ends no word
  };
  for (const TextCase &c : lower)
    EXPECT_EQ(toLowerLetters(c.input).str(), c.expected) << c.input;

  // ASCII texts, and bytes that are no UTF-8, change as the comparison forms change them.
  for (const std::string text : {"Don't STOP-me now", "caf\xE9 \xC9T\xC9", "\xC3", ""}) {
    EXPECT_EQ(toUpperLetters(text).str(), toUpper(text).str()) << text;
    EXPECT_EQ(toLowerLetters(text).str(), toLower(text).str()) << text;
  }
  // The comparison forms themselves stay ASCII-only.
  EXPECT_EQ(toUpper("straße").str(), "STRAßE");
}

// Capitalising ends a word at Unicode's white space and punctuation too, and takes the
// typographic apostrophes (U+2019, U+02BC) as "'"; the space class the other utilities share
// stays ASCII, so compacting keeps the non-breaking spaces people type on purpose.
TEST(TextUtilities, CapitalisedWordsEndAtUnicodeSpaceAndPunctuation) {
  kivo_test::SingleByte utf8;
  const TextCase title[] = {
      {"JEAN\u00a0PAUL", "Jean\u00a0Paul"},   // no-break space
      {"jean\u2009paul", "Jean\u2009Paul"},   // thin space
      {"東京\u3000tower", "東京\u3000Tower"}, // ideographic space
      {"jean\u2013paul", "Jean\u2013Paul"},   // en dash
      {"«BONJOUR» monde", "«Bonjour» Monde"},
      {"don\u2019t", "Don\u2019t"},
      {"DON\u2019T", "Don\u2019T"},
      {"don\u02bct", "Don\u02bct"},
      {"DON\u02bcT", "Don\u02bcT"},
      {"say \u2019word", "Say \u2019Word"},
      {"say \u02bcword", "Say \u02bcWord"},
      {"(\u2019x) l\u2019\u00e9t\u00e9", "(\u2019X) L\u2019\u00e9t\u00e9"},
  };
  for (const TextCase &c : title)
    EXPECT_EQ(toTitleCase(c.input).str(), c.expected) << c.input;
  EXPECT_EQ(collapseWhiteSpace("a\u00a0\u00a0b  c").str(), "a\u00a0\u00a0b c");
}

// Under a double-byte code page the case formats walk its characters as before.
TEST(TextUtilities, CaseFormatsKeepDoubleByteCharacters) {
  kivo_test::Japanese japanese;
  const std::string text = "\x95\x5C\\\x83\x61"
                           "bc";
  EXPECT_EQ(toUpperLetters(text).str(), toUpper(text).str());
  EXPECT_EQ(toLowerLetters(text).str(), toLower(text).str());
  EXPECT_EQ(toTitleCase("\x83\x61"
                        "bc")
                .str(),
            "\x83\x61"
            "Bc");
}

TEST_P(TextPaths, TokenizeAndSort) {
  struct Case {
    const char *text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"a,,b", {"a", "", "b"}}, {",a", {"", "a"}}, {"a,", {"a"}}, {"", {}}, {",", {""}},
      {"abc", {"abc"}},
  };
  for (const Case &c : cases) {
    const QX_TUnboundedSequence<KivoString> pieces = tokenize(c.text, ',');
    std::vector<std::string> got;
    for (std::uint32_t i = 0; i < pieces.Length(); ++i)
      got.push_back(pieces[i].str());
    EXPECT_EQ(got, c.pieces) << c.text;
  }
  EXPECT_EQ(tokenize("a;", ';').Length(), 1u);

  EXPECT_EQ(sortTokens("b,a,\xE9,b,ab", false, ',').str(), "a,ab,b,b,\xE9");
  EXPECT_EQ(sortTokens("b,a,\xE9,b,ab", true, ',').str(), "a,ab,b,\xE9");
  EXPECT_EQ(sortTokens("b,,a", true, ',').str(), ",a,b");
}

TEST(TextUtilities, HashString) {
  EXPECT_EQ(hashString(""), 0u);
  EXPECT_EQ(hashString("abc"), 26499u);
  // Long enough for the top bits to fold back in: the result keeps within 28 bits.
  EXPECT_LT(hashString(std::string(64, '\xFF')), 1u << 28);
  EXPECT_NE(hashString("ab"), hashString("ba"));
}

TEST_P(TextPaths, EscapeAndUnescape) {
  EXPECT_STREQ(escapeNonAlphanumeric("a b\\c").getText(), "a\\x20b\\x5Cc");
  EXPECT_STREQ(escapeNonAlphanumeric("\xE9").getText(), "\\xE9");
  EXPECT_STREQ(escapeArgument("a b\\c,d.e\n").getText(), "a\\x20b\\x5Cc,d.e\\x0A");
  EXPECT_STREQ(escapeNonAlphanumeric(nullptr).getText(), "");
  EXPECT_STREQ(unescapeString(nullptr).getText(), "");
  EXPECT_STREQ(toForwardSlashes("a\\b\\\\c").getText(), "a/b//c");

  const TextCase unescapes[] = {
      {"\\x41\\102\\q", "ABq"},
      {"\\x4a\\x4A", "JJ"},
      {"\\xZZ", std::string(1, '\0')},
      {"\\777", "\xFF"},
      {"\\9ab", std::string(1, static_cast<char>((9 * 64 + ('a' - '0') * 8 + ('b' - '0')) % 256))},
      {"\\\\", "\\"},
      // Escapes cut short by the end of the text stay as written.
      {"ab\\", "ab\\"},
      {"ab\\x", "ab\\x"},
      {"ab\\x4", "ab\\x4"},
      {"ab\\12", "ab\\12"},
      {"\\x41\\", "A\\"},
  };
  for (const TextCase &c : unescapes)
    EXPECT_EQ(unescape(c.input).str(), c.expected) << c.input;
  EXPECT_STREQ(unescapeString("\\x41\\x00B").getText(), "A");
  // A character that is no hexadecimal digit counts as 0.
  EXPECT_EQ(unescape("\\xg1").str(), std::string(1, '\x01'));
}

TEST(TextEscaping, RoundTripsEveryByteAndLongTexts) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte)
    all += static_cast<char>(byte);
  const std::string nonZero = all.substr(1);

  EXPECT_EQ(unescape(escapeArgumentString(all)).str(), all);
  EXPECT_STREQ(unescapeString(escapeNonAlphanumeric(nonZero.c_str()).getText()).getText(),
               nonZero.c_str());
  EXPECT_STREQ(unescapeString(escapeArgument(nonZero.c_str()).getText()).getText(),
               nonZero.c_str());

  std::string big;
  for (int i = 0; i < 100000; ++i)
    big += static_cast<char>(1 + i % 255);
  const KivoCharBuffer escaped = escapeNonAlphanumeric(big.c_str());
  EXPECT_GT(escaped.length(), 300000);
  EXPECT_EQ(std::string(unescapeString(escaped.getText()).getText()), big);
  EXPECT_EQ(unescape(escapeArgumentString(big)).str(), big);
}

TEST_P(TextPaths, TrailBytesAreNeverCharacters) {
  // 0x95 0x5C and 0x83 0x61 are two-byte characters under code page 932 whose trail bytes are a
  // backslash and an "a".
  const KivoString text = "\x95\x5C\\\x83\x61"
                          "bc";
  EXPECT_EQ(findChar(text, '\\'), characterWise() ? 2 : 1);
  EXPECT_EQ(findChar(text, 'a'), characterWise() ? -1 : 4);
  EXPECT_EQ(findCharColumn(text, '\\'), characterWise() ? 1 : 1);
  EXPECT_EQ(findCharColumn("\x82\xA0\x82\xA0:", ':'), characterWise() ? 2 : 4);
  EXPECT_EQ(findCharColumn(":", ':'), 0);

  KivoString rest = text;
  KivoString head;
  EXPECT_TRUE(cutAtLast(rest, head, '\\'));
  EXPECT_EQ(head.str(), characterWise() ? "\x95\x5C" : "\x95\x5C");
  EXPECT_EQ(rest.str(), "\x83\x61"
                        "bc");
  rest = text;
  cutAtFirst(rest, head, '\\');
  EXPECT_EQ(head.str(), characterWise() ? "\x95\x5C" : "\x95");

  EXPECT_EQ(toUpper(text).str(), characterWise() ? "\x95\x5C\\\x83\x61"
                                                   "BC"
                                                 : "\x95\x5C\\\x83\x41"
                                                   "BC");
  EXPECT_EQ(toTitleCase("\x83\x61"
                        "bc")
                .str(),
            characterWise() ? "\x83\x61"
                              "Bc"
                            : "\x83\x41"
                              "bc");
  EXPECT_EQ(punctuationToBlanks("\x83\x5F.").str(), characterWise() ? "\x83\x5F " : "\x83  ");
  EXPECT_EQ(collapseWhiteSpace(" \x82\xA0  \x82\xA0 ").str(), "\x82\xA0 \x82\xA0");
  // A lone lead byte at the end stays as it is.
  EXPECT_EQ(toUpper("a\x82").str(), "A\x82");
  EXPECT_EQ(collapseWhiteSpace("a \x82").str(), "a \x82");
}

} // namespace
