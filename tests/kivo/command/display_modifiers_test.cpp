/*
 * Checks the modifiers that turn a value into its display form: how they are decoded from letters,
 * written back, applied and copied. A stored form starts with the letter of its kind, goes on with
 * one letter per code, and may end with two hexadecimal option digits and a text. GeneralModifier
 * is the envelope that picks the kind from the first letter and the value type and then hands
 * calls to the modifier it holds. Failures carry 35 for decoding, 36 for encoding, 39 for an empty
 * envelope, 44 for a value type not accepted and 63 for applying a code out of range.
 */
#include "kivo/command/display_modifiers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The flag after the text tells strings from file names: false gives a STRING, true a FILENAME.
KivoValue text(const char *t) { return KivoValue(KivoString(t), false); }
KivoValue number(float n) { return KivoValue(n); }
// The argument type selects the kind of value: an int makes a boolean, a float makes a number.
// Passing 1 where 1.0f is meant would therefore test the wrong type.
KivoValue truth(int word) { return KivoValue(word); }
KivoValue picture() { return KivoValue(KivoGraphic(KivoString("a.png"), 4, KivoGraphicSize())); }

// The kind of a modifier as its stored letter.
char kindLetter(const Modifier &modifier) {
  // An envelope answers with the type id of what it holds, so this works for bare and wrapped
  // modifiers alike.
  if (modifier.typeId() == BooleanModifier::classTypeId())
    return 'B';
  if (modifier.typeId() == NumberModifier::classTypeId())
    return 'N';
  if (modifier.typeId() == StringModifier::classTypeId())
    return 'S';
  if (modifier.typeId() == GraphicModifier::classTypeId())
    return 'G';
  if (modifier.typeId() == LinkModifier::classTypeId())
    return 'L';
  // Reached by an empty envelope, for one, whose type id is the null class id.
  return '?';
}

// Every code of a modifier in one line, so that a table row can state the whole decode.
std::string fields(const Modifier &m) {
  // Codes that a kind does not have print as 0, so a boolean modifier shows format=0 and punct=0.
  // Flags print in decimal although they are stored in hexadecimal: stored "10" reads flags=16
  // here.
  return std::string(1, kindLetter(m)) + " case=" + std::to_string(m.getCase()) +
         " format=" + std::to_string(m.getNumberFormat()) +
         " punct=" + std::to_string(m.getPunctuation()) +
         " space=" + std::to_string(m.getSpacing()) +
         " mode=" + std::to_string(m.getGraphicMode()) +
         " link=" + std::to_string(m.getLinkKind()) + " flags=" + std::to_string(m.getFlags()) +
         " text=" + m.getText().str();
}

// The value type belongs to the input, since the same letters decode differently for different
// types. The encoded form is listed separately because decoding accepts variants that are written
// back in one fixed form.
struct StoredFormCase {
  const char *stored;
  int valueType;
  const char *decoded;
  const char *reencoded;
};

class ModifierStoredForm : public testing::TestWithParam<StoredFormCase> {};

TEST_P(ModifierStoredForm, DecodesAndEncodes) {
  const StoredFormCase &c = GetParam();
  KivoStatus status;
  KivoString stored(c.stored);
  // The value type comes from the caller; the stored text does not contain it.
  const GeneralModifier modifier(status, stored, c.valueType);
  ASSERT_TRUE(status.isOk()) << status.getMessage().str();
  EXPECT_EQ(fields(modifier), c.decoded);
  EXPECT_EQ(modifier.encode(status).str(), c.reencoded);
  EXPECT_TRUE(status.isOk());
}

// Letters map to codes by position. In "SCAP" the C gives case 1, the A leaves punctuation at 0
// and the P gives spacing 1; in "GSU" the S gives mode 1 and the U case 2. Options are two
// hexadecimal digits, so "4a" is 4 * 16 + 10 = 74. Digits that are not hexadecimal, as in "zz",
// give no options and vanish on encoding. A single character after option 2 is not taken as text,
// while "ab" after a link is.
INSTANTIATE_TEST_SUITE_P(
    Rows, ModifierStoredForm,
    testing::Values(
        StoredFormCase{"BU", BOOLEAN,
                       "B case=2 format=0 punct=0 space=0 mode=0 link=0 flags=0 text=", "BU"},
        StoredFormCase{"BC", BOOLEAN,
                       "B case=1 format=0 punct=0 space=0 mode=0 link=0 flags=0 text=", "BC"},
        StoredFormCase{"NIA", NUMBER,
                       "N case=0 format=1 punct=0 space=0 mode=0 link=0 flags=0 text=", "NIA"},
        StoredFormCase{"NWL", NUMBER,
                       "N case=3 format=3 punct=0 space=0 mode=0 link=0 flags=0 text=", "NWL"},
        StoredFormCase{"SCAP", STRING,
                       "S case=1 format=0 punct=0 space=1 mode=0 link=0 flags=0 text=", "SCAP"},
        StoredFormCase{"SUNA", STRING,
                       "S case=2 format=0 punct=1 space=0 mode=0 link=0 flags=0 text=", "SUNA"},
        // The spacing letter is optional when decoding, always written.
        StoredFormCase{"SAA", STRING,
                       "S case=0 format=0 punct=0 space=0 mode=0 link=0 flags=0 text=", "SAAA"},
        StoredFormCase{"GAA", GRAPHIC,
                       "G case=0 format=0 punct=0 space=0 mode=0 link=0 flags=0 text=", "GAA"},
        StoredFormCase{"GSU", GRAPHIC,
                       "G case=2 format=0 punct=0 space=0 mode=1 link=0 flags=0 text=", "GSU"},
        // A picture modifier never reads options.
        StoredFormCase{"GAA01", GRAPHIC,
                       "G case=0 format=0 punct=0 space=0 mode=0 link=0 flags=0 text=", "GAA"},
        StoredFormCase{"LIBA", BOOLEAN,
                       "L case=0 format=0 punct=0 space=0 mode=0 link=0 flags=0 text=", "LIBA"},
        StoredFormCase{"LPSAAA", STRING,
                       "L case=0 format=0 punct=0 space=0 mode=0 link=2 flags=0 text=", "LPSAAA"},
        // An 'S' stored for another type becomes that type's plain modifier.
        StoredFormCase{"SUAA", BOOLEAN,
                       "B case=0 format=0 punct=0 space=0 mode=0 link=0 flags=0 text=", "BA"},
        StoredFormCase{"SUAA", NUMBER,
                       "N case=0 format=1 punct=0 space=0 mode=0 link=0 flags=0 text=", "NIA"},
        StoredFormCase{"SUAA", GRAPHIC,
                       "G case=0 format=0 punct=0 space=0 mode=0 link=0 flags=0 text=", "GAA"},
        // Options and the text that option 2 carries.
        StoredFormCase{"SAAA01", STRING,
                       "S case=0 format=0 punct=0 space=0 mode=0 link=0 flags=1 text=", "SAAA01"},
        StoredFormCase{"SAAA02Label", STRING,
                       "S case=0 format=0 punct=0 space=0 mode=0 link=0 flags=2 text=Label",
                       "SAAA02Label"},
        StoredFormCase{"SAAA02x", STRING,
                       "S case=0 format=0 punct=0 space=0 mode=0 link=0 flags=2 text=", "SAAA02"},
        StoredFormCase{"SAAA10", STRING,
                       "S case=0 format=0 punct=0 space=0 mode=0 link=0 flags=16 text=", "SAAA10"},
        StoredFormCase{"BA4a", BOOLEAN,
                       "B case=0 format=0 punct=0 space=0 mode=0 link=0 flags=74 text=", "BA4a"},
        StoredFormCase{"SAAAzz", STRING,
                       "S case=0 format=0 punct=0 space=0 mode=0 link=0 flags=0 text=", "SAAA"},
        // A link's options follow its inner modifier; the link answers them as its own and the
        // form comes back unchanged.
        StoredFormCase{"LIBA01", BOOLEAN,
                       "L case=0 format=0 punct=0 space=0 mode=0 link=0 flags=1 text=", "LIBA01"},
        StoredFormCase{"LSSAAA02ab", STRING,
                       "L case=0 format=0 punct=0 space=0 mode=0 link=1 flags=2 text=ab",
                       "LSSAAA02ab"},
        StoredFormCase{"LSSAAA02abc", STRING,
                       "L case=0 format=0 punct=0 space=0 mode=0 link=1 flags=2 text=abc",
                       "LSSAAA02abc"}));

// The tag names the class that gave up, which shows how far decoding got before it failed.
struct FailureCase {
  const char *stored;
  int valueType;
  int code;
  const char *tag;
};

class ModifierDecodeFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ModifierDecodeFailure, GivesCodeAndTag) {
  const FailureCase &c = GetParam();
  KivoStatus status;
  KivoString stored(c.stored);
  const GeneralModifier modifier(status, stored, c.valueType);
  EXPECT_EQ(status.getCode(), c.code) << c.stored;
  EXPECT_EQ(status.getMessage().str(), c.tag) << c.stored;
}

// Kind letters are case-sensitive, so "bA" fails in the envelope before a modifier is chosen.
// Links decode their inner part through the envelope again: "LI" has no inner letter and fails as
// GeneralModifier, while "LIBQ" gets as far as the inner boolean and fails there. FILENAME and
// UNDEFINED have no modifier that an 'S' could stand for.
INSTANTIATE_TEST_SUITE_P(Rows, ModifierDecodeFailure,
                         testing::Values(FailureCase{"", STRING, 35, "GeneralModifier"},
                                         FailureCase{"XAA", STRING, 35, "GeneralModifier"},
                                         FailureCase{"bA", BOOLEAN, 35, "GeneralModifier"},
                                         FailureCase{"SAAA", FILENAME, 35, "GeneralModifier"},
                                         FailureCase{"SAAA", UNDEFINED, 35, "GeneralModifier"},
                                         FailureCase{"BX", BOOLEAN, 35, "BooleanModifier"},
                                         FailureCase{"B", BOOLEAN, 35, "BooleanModifier"},
                                         FailureCase{"NXA", NUMBER, 35, "NumberModifier"},
                                         FailureCase{"NIQ", NUMBER, 35, "NumberModifier"},
                                         FailureCase{"SAX", STRING, 35, "StringModifier"},
                                         FailureCase{"GXA", GRAPHIC, 35, "GraphicModifier"},
                                         FailureCase{"LXBA", BOOLEAN, 35, "LinkModifier"},
                                         FailureCase{"LI", BOOLEAN, 35, "GeneralModifier"},
                                         FailureCase{"LIBQ", BOOLEAN, 35, "BooleanModifier"}));

// A failed decode leaves an envelope that answers as the base does and refuses to work.
TEST(GeneralModifier, EmptyEnvelopeAnswersWithoutAModifier) {
  KivoStatus status;
  KivoString stored("Q");
  GeneralModifier empty(status, stored, STRING);
  // The assertion guards the rest of the test, which is about an envelope that holds nothing.
  ASSERT_EQ(empty.getModifier(), nullptr);
  EXPECT_EQ(empty.getFlags(), 0);
  EXPECT_EQ(empty.getCase(), 0);
  EXPECT_EQ(empty.typeId(), nullClassId());
  // Setters must be harmless without a modifier; the inner modifier set next is not kept either.
  empty.setFlags(3);
  empty.setInnerModifier(BooleanModifier(CASE_UPPER));
  EXPECT_EQ(empty.getInnerModifier().getModifier(), nullptr);

  EXPECT_EQ(empty.encode(status).str(), "");
  EXPECT_EQ(status, KivoStatus(39, "GeneralModifier"));
  // The value comes back as it was even though the status is 39, so the caller still has something
  // to show.
  const KivoValue applied = empty.apply(status, text("x"));
  EXPECT_EQ(status, KivoStatus(39, "GeneralModifier"));
  EXPECT_EQ(applied.getText().str(), "x");

  const GeneralModifier copy(empty);
  // The clone of an empty envelope is an object again, not null, and encodes to an empty text like
  // its source.
  std::unique_ptr<Modifier> clone(empty.clone());
  EXPECT_EQ(clone->encode(status).str(), "");
}

// The partial text is what was written before the bad code was met. Shared pointers let one table
// hold modifiers of different classes.
struct EncodeFailureCase {
  const char *name;
  std::shared_ptr<Modifier> modifier;
  const char *partial;
  const char *tag;
};

TEST(GeneralModifier, CodesOutOfRangeCannotBeEncoded) {
  // Encoding goes from left to right and stops at the first code without a letter.
  // StringModifier(0, 0, 2) writes S, A and A and then fails on spacing 2, which leaves "SAA". In
  // the last row the link and its kind are fine, so "LIB" is written before case 9 fails under the
  // inner modifier's tag.
  const EncodeFailureCase cases[] = {
      {"case", std::make_shared<BooleanModifier>(4), "B", "BooleanModifier"},
      {"format", std::make_shared<NumberModifier>(7, 0), "N", "NumberModifier"},
      {"spacing", std::make_shared<StringModifier>(0, 0, 2), "SAA", "StringModifier"},
      {"mode", std::make_shared<GraphicModifier>(-1, 0), "G", "GraphicModifier"},
      {"link kind", std::make_shared<LinkModifier>(BooleanModifier(0), 3), "L", "LinkModifier"},
      {"inner", std::make_shared<LinkModifier>(BooleanModifier(9), 0), "LIB", "BooleanModifier"},
  };
  for (const EncodeFailureCase &c : cases) {
    KivoStatus status;
    // A partial text is returned along with the error, so a caller has to look at the status
    // before using the result.
    EXPECT_EQ(GeneralModifier(*c.modifier).encode(status).str(), c.partial) << c.name;
    EXPECT_EQ(status, KivoStatus(36, c.tag)) << c.name;
  }
}

TEST(GeneralModifier, EncodesFlagsAndTheirText) {
  KivoStatus status;
  // The modifier is wrapped anew after each change, because an envelope made earlier would not
  // follow it.
  StringModifier plain(0, 0, 0);
  EXPECT_EQ(GeneralModifier(plain).encode(status).str(), "SAAA");
  plain.setFlags(1);
  EXPECT_EQ(GeneralModifier(plain).encode(status).str(), "SAAA01");
  // 0x42 contains the option bit 2, which lets the text follow the digits.
  plain.setFlags(0x42);
  plain.setText("note");
  EXPECT_EQ(GeneralModifier(plain).encode(status).str(), "SAAA42note");
  // 0x43 differs from 0x42 only in the lowest bit. With that bit set the text is no longer
  // written, even though bit 2 is still there.
  plain.setFlags(0x43);
  EXPECT_EQ(GeneralModifier(plain).encode(status).str(), "SAAA43");
}

// The value type is used for decoding and the value for applying. They differ on purpose in the
// rows that expect 44, and a code of 0 means success.
struct ApplyCase {
  const char *modifier;
  int valueType;
  KivoValue value;
  int code;
  const char *result;
};

class ModifierApply : public testing::TestWithParam<ApplyCase> {};

TEST_P(ModifierApply, GivesTheDisplayText) {
  const ApplyCase &c = GetParam();
  KivoStatus status;
  KivoString stored(c.modifier);
  const GeneralModifier modifier(status, stored, c.valueType);
  ASSERT_TRUE(status.isOk());
  const KivoValue shown = modifier.apply(status, c.value);
  EXPECT_EQ(status.getCode(), c.code) << c.modifier;
  const KivoString shownText =
      shown.getType() == GRAPHIC ? shown.getGraphic().getFileName() : shown.getText();
  EXPECT_EQ(shownText.str(), c.result) << c.modifier;
  // On success the boolean, number and string modifiers deliver a string whatever they started
  // from. Picture modifiers are left out because they can return a graphic, and links are left out
  // of this check too.
  if (c.code == 0 && c.valueType != GRAPHIC && c.modifier[0] != 'L') {
    EXPECT_EQ(shown.getType(), STRING);
  }
  // A refused value keeps its type and is not turned into text.
  if (c.code != 0) {
    EXPECT_EQ(shown.getType(), c.value.getType());
  }
}

// The integer format cuts toward zero, so 2.7 gives "2" and -2.7 gives "-2", and it stops at the
// largest 32-bit integer for 1e20. Removing punctuation puts a blank in its place: the comma in
// "Hello, World!" becomes a second blank beside the existing one. Packed spacing drops blanks at
// both ends and reduces runs of blanks or line feeds to one. The pair "\r\n" comes out as a single
// "\r" whatever the letter case asked for.
INSTANTIATE_TEST_SUITE_P(
    Rows, ModifierApply,
    testing::Values(ApplyCase{"BA", BOOLEAN, truth(0), 0, "false"},
                    ApplyCase{"BC", BOOLEAN, truth(0), 0, "False"},
                    ApplyCase{"BU", BOOLEAN, truth(1), 0, "TRUE"},
                    ApplyCase{"BL", BOOLEAN, truth(1), 0, "true"},
                    ApplyCase{"NFA", NUMBER, number(2.5f), 0, "2.500"},
                    ApplyCase{"NIA", NUMBER, number(2.5f), 0, "2"},
                    ApplyCase{"NIA", NUMBER, number(2.7f), 0, "2"},
                    ApplyCase{"NIA", NUMBER, number(-2.7f), 0, "-2"},
                    ApplyCase{"NRA", NUMBER, number(2.5f), 0, "2.000"},
                    ApplyCase{"NWA", NUMBER, number(3.7f), 0, "3.000"},
                    ApplyCase{"NIA", NUMBER, number(1e20f), 0, "2147483647"},
                    ApplyCase{"SAAA", STRING, text("Hello, World!"), 0, "Hello, World!"},
                    ApplyCase{"SANA", STRING, text("Hello, World!"), 0, "Hello  World "},
                    ApplyCase{"SAAP", STRING, text("  two   words  here "), 0, "two words here"},
                    ApplyCase{"SAAP", STRING, text("para\n\n\nnext"), 0, "para\nnext"},
                    ApplyCase{"SCAA", STRING, text("the old MILL"), 0, "The Old Mill"},
                    ApplyCase{"SUAA", STRING, text("a\r\nb"), 0, "A\rB"},
                    ApplyCase{"SLNA", STRING, text("a\r\nb"), 0, "a\rb"},
                    ApplyCase{"GAA", GRAPHIC, picture(), 0, "a.png"},
                    ApplyCase{"GAA", GRAPHIC, text("any"), 0, "any"},
                    ApplyCase{"LIBU", BOOLEAN, truth(1), 0, "TRUE"},
                    // Types a modifier does not accept pass unchanged with status 44.
                    ApplyCase{"BA", BOOLEAN, number(2.0f), 44, "2.000"},
                    ApplyCase{"BA", BOOLEAN, text("x"), 44, "x"},
                    ApplyCase{"NFA", NUMBER, truth(1), 44, "TRUE"},
                    ApplyCase{"NFA", NUMBER, text("1"), 44, "1"},
                    ApplyCase{"SAAA", STRING, number(1.0f), 44, "1.000"},
                    ApplyCase{"SAAA", STRING, KivoValue(KivoString("f.txt"), true), 44, "f.txt"},
                    ApplyCase{"SAAA", STRING, picture(), 44, "a.png"},
                    ApplyCase{"SAAA", STRING, KivoValue(), 44, "<UNDEFINED>"}));

TEST(ModifierApply, CodesOutOfRangeGiveStatus63) {
  // Each row has exactly one bad code: case 5, format 4, a number's case 9, a string's case 7 and
  // punctuation 2. The value types fit, so that status 44 cannot get in first.
  const std::pair<std::shared_ptr<Modifier>, KivoValue> cases[] = {
      {std::make_shared<BooleanModifier>(5), truth(1)},
      {std::make_shared<NumberModifier>(4, 0), number(1.0f)},
      {std::make_shared<NumberModifier>(0, 9), number(1.0f)},
      {std::make_shared<StringModifier>(7, 0, 0), text("x")},
      {std::make_shared<StringModifier>(0, 2, 0), text("x")},
  };
  for (const auto &[modifier, value] : cases) {
    KivoStatus status;
    // Called on the modifier itself, without an envelope, so the check and the unchanged value are
    // the modifier's own work.
    const KivoValue shown = modifier->apply(status, value);
    EXPECT_EQ(status.getCode(), 63) << fields(*modifier);
    EXPECT_EQ(shown, value);
  }
}

// Which value types each modifier accepts; every other type gives status 44 and the value back.
TEST(ModifierApply, AcceptsItsOwnTypesOnly) {
  // Used for the modifiers that turn no type away, the undefined value included.
  const std::set<int> anyType = {BOOLEAN, NUMBER, STRING, FILENAME, GRAPHIC, UNDEFINED};
  // Each of the five modifiers meets each of the six values. The link wraps a modifier that takes
  // booleans only, yet the link itself is expected to succeed with every type.
  const struct {
    std::shared_ptr<Modifier> modifier;
    const char *tag;
    std::set<int> accepted;
  } modifiers[] = {
      {std::make_shared<BooleanModifier>(CASE_UPPER), "BooleanModifier", {BOOLEAN}},
      {std::make_shared<NumberModifier>(NUMBER_INTEGER, CASE_UNCHANGED),
       "NumberModifier",
       {NUMBER}},
      {std::make_shared<StringModifier>(CASE_LOWER, 1, 1), "StringModifier", {STRING}},
      {std::make_shared<GraphicModifier>(1, CASE_UNCHANGED), "GraphicModifier", anyType},
      {std::make_shared<LinkModifier>(BooleanModifier(CASE_UPPER), 1), "LinkModifier", anyType},
  };
  // One value for each type in the set above; a new value type needs an entry in both places.
  const KivoValue values[] = {truth(1),     number(4.5f),
                              text("A, b"), KivoValue(KivoString("f.txt"), true),
                              picture(),    KivoValue()};
  for (const auto &m : modifiers) {
    for (const KivoValue &value : values) {
      KivoStatus status;
      const KivoValue shown = GeneralModifier(*m.modifier).apply(status, value);
      if (m.accepted.count(value.getType())) {
        EXPECT_TRUE(status.isOk()) << m.tag << " " << value.getType();
      } else {
        // The tag must be that of the wrapped modifier, although the call goes through the
        // envelope.
        EXPECT_EQ(status, KivoStatus(44, m.tag)) << value.getType();
        EXPECT_EQ(shown, value) << m.tag << " " << value.getType();
      }
    }
  }
}

TEST(ModifierCopies, AreDeep) {
  // This local hides the text() helper for the rest of the test.
  StringModifier text(CASE_UPPER, 1, 1);
  text.setFlags(2);
  text.setText("label");
  std::unique_ptr<Modifier> clone(text.clone());
  EXPECT_EQ(fields(*clone), fields(text));

  // The link keeps its own copy of the modifier it is given.
  LinkModifier link(text, 2);
  LinkModifier copy(link);
  // Replacing the inner modifier of the copy must not reach the link it came from, which the next
  // two checks confirm with S against B.
  copy.setInnerModifier(BooleanModifier(CASE_LOWER));
  EXPECT_EQ(kindLetter(link.getInnerModifier()), 'S');
  EXPECT_EQ(kindLetter(copy.getInnerModifier()), 'B');
  // Assignment brings the string modifier back in place of the boolean one.
  copy = link;
  EXPECT_EQ(kindLetter(copy.getInnerModifier()), 'S');

  // The inner modifier of a plain modifier is a copy of itself.
  GeneralModifier envelope(text);
  EXPECT_EQ(fields(envelope.getInnerModifier()), fields(text));
  GeneralModifier other(BooleanModifier(0));
  // Assigning an envelope replaces the modifier it holds, kind included: a boolean one becomes a
  // string one with its flags and text.
  other = envelope;
  EXPECT_EQ(fields(other), fields(text));
}

} // namespace
