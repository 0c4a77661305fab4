/*
 * Checks how constant operands are read from and written to their stored text: a type letter, the
 * value, and a ':' or the end of the text. A table sends the readable forms through the
 * GeneralPrimary envelope; separate tests cover malformed fields, empty envelopes, values that
 * cannot be written, escaping and equality. Decoding cuts the field it has read off the text
 * passed in, so a text must be set afresh before it is decoded again. The status tells failures
 * apart: 35 for unreadable text, 36 for a value without a stored form, 39 for work asked of an
 * object that holds nothing.
 */
#include "kivo/command/constant_primary.h"

#include "kivo/command/general_primary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Turns the type code into a word so that table rows and failure messages stay readable. Codes
// without a case of their own, UNDEFINED among them, come out as "other".
const char *typeName(int type) {
  switch (type) {
  case BOOLEAN:
    return "boolean";
  case NUMBER:
    return "number";
  case STRING:
    return "string";
  case FILENAME:
    return "filename";
  case GRAPHIC:
    return "graphic";
  default:
    return "other";
  }
}

// Graphics are compared by file name, other types by their display text, which gives numbers three
// decimals: 2.5 becomes "2.500".
std::string valueText(const KivoValue &value) {
  return value.getType() == GRAPHIC ? value.getGraphic().getFileName().str()
                                    : value.getText().str();
}

// One stored form with all that decoding must yield. The rest is what remains in the text after
// the field and its separator are cut off, so "T:rest" leaves "rest". The encoded form carries no
// separator, and the described form has its escapes resolved.
struct ConstantCase {
  const char *stored;
  bool isFileName;
  const char *type;
  const char *value;
  const char *rest;
  const char *encoded;
  const char *described;
};

class ConstantStoredForm : public testing::TestWithParam<ConstantCase> {};

// Through the envelope, as commands and conditions read their operands.
TEST_P(ConstantStoredForm, DecodesConsumesAndEncodes) {
  const ConstantCase &c = GetParam();
  KivoStatus status;
  KivoString text(c.stored);
  const GeneralPrimary operand(status, text, c.isFileName);
  ASSERT_TRUE(status.isOk()) << c.stored << ": " << status.getMessage();
  // The envelope answers with the type id of the operand it wraps, not with its own. An assertion
  // stops here because the checks below make sense only for a constant.
  ASSERT_EQ(operand.typeId(), ConstantPrimary::classTypeId());
  EXPECT_EQ(typeName(operand.getValue().getType()), std::string(c.type)) << c.stored;
  EXPECT_EQ(valueText(operand.getValue()), c.value) << c.stored;
  EXPECT_EQ(text.str(), c.rest) << c.stored;
  EXPECT_EQ(operand.encode(status).str(), c.encoded) << c.stored;
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(operand.describe(status).str(), c.described) << c.stored;
}

// Two number rows show the limits of float. 16777217 is 2 to the 24th plus 1, which a float cannot
// hold, so it reads as 16777216. For 2.5309 the display text cuts to "2.530" while the stored form
// rounds to "N2.531". The two "S:" rows differ only in the file name flag, which alone decides
// between string and filename.
INSTANTIATE_TEST_SUITE_P(
    Rows, ConstantStoredForm,
    testing::Values(ConstantCase{"T", false, "boolean", "TRUE", "", "T", "T"},
                    ConstantCase{"T:rest", false, "boolean", "TRUE", "rest", "T", "T"},
                    ConstantCase{"TRUE:rest", false, "boolean", "TRUE", "rest", "T", "T"},
                    ConstantCase{"F", false, "boolean", "FALSE", "", "F", "F"},
                    ConstantCase{"N2.5:", false, "number", "2.500", "", "N2.500", "N2.500"},
                    ConstantCase{"N-0.125:x", false, "number", "-0.125", "x", "N-0.125", "N-0.125"},
                    ConstantCase{"N2.500", false, "number", "2.500", "", "N2.500", "N2.500"},
                    // Written to the nearest thousandth, so the value reads back unchanged.
                    ConstantCase{"N+2.5309", false, "number", "2.530", "", "N2.531", "N2.531"},
                    ConstantCase{"N16777217", false, "number", "16777216.000", "", "N16777216.000",
                                 "N16777216.000"},
                    ConstantCase{"S:", false, "string", "", "", "S", ""},
                    ConstantCase{"S:", true, "filename", "", "", "S", ""},
                    ConstantCase{"SA\\x3AB\\x20c:next", false, "string", "A:B c", "next",
                                 "SA\\x3AB\\x20c", "A:B c"},
                    ConstantCase{"Sdir\\x2Fa\\x2Etxt", true, "filename", "dir/a.txt", "",
                                 "Sdir\\x2Fa\\x2Etxt", "dir/a.txt"},
                    // Octal and plain escapes decode; the encoder writes hexadecimal ones only.
                    ConstantCase{"S\\101\\q", false, "string", "Aq", "", "SAq", "Aq"},
                    ConstantCase{"S\\xC3\\xA9t\\xC3\\xA9", false, "string", "\xC3\xA9t\xC3\xA9", "",
                                 "S\\xC3\\xA9t\\xC3\\xA9", "\xC3\xA9t\xC3\xA9"},
                    ConstantCase{"Gpicture.png", false, "graphic", "picture.png", "",
                                 "Gpicture.png", "Gpicture.png"},
                    // A drive letter's ':' ends the field.
                    ConstantCase{"GC:\\pics\\a.png:x", false, "graphic", "C", "\\pics\\a.png:x",
                                 "GC", "GC"}));

// The rest shows how much a failed decode consumes. A bad number or graphic still gives up its
// field, so "N2.5x:rest" leaves "rest", whereas an unknown type letter leaves the text whole, as
// "X1" does.
struct ConstantFailure {
  const char *stored;
  const char *tag;
  const char *rest;
};

TEST(ConstantPrimary, DecodeFailuresGiveCodeAndTag) {
  const ConstantFailure cases[] = {
      {"N:", "ConstantPrimary", ""},
      {"N", "ConstantPrimary", ""},
      // Number fields hold plain decimals within the float range, nothing else.
      {"N2.5x:rest", "ConstantPrimary", "rest"},
      {"N1e5", "ConstantPrimary", ""},
      {"N1.2.3", "ConstantPrimary", ""},
      {"N99999999999999999999999999999999999999999999999999", "ConstantPrimary", ""},
      {"G:rest", "ConstantPrimary", "rest"},
      {"X1", "ConstantPrimary", "X1"},
      {"", "ConstantPrimary", ""},
  };
  for (const ConstantFailure &c : cases) {
    KivoStatus status;
    KivoString text(c.stored);
    const ConstantPrimary constant(status, text, false);
    EXPECT_EQ(status, KivoStatus(35, c.tag)) << c.stored;
    EXPECT_FALSE(constant.hasValue()) << c.stored;
    EXPECT_EQ(text.str(), c.rest) << c.stored;
    // A constant without value refuses to work instead of inventing one.
    EXPECT_EQ(constant.encode(status).str(), "");
    // Code 39 replaces the 35 left by decoding, which shows that encode sets the status itself.
    EXPECT_EQ(status.getCode(), 39);
    constant.evaluate(status, KivoBindingStack());
    EXPECT_EQ(status.getCode(), 39);
  }
}

TEST(GeneralPrimary, UnknownFirstLetterLeavesAnEmptyEnvelope) {
  // The lower-case "t" is here because type letters are case-sensitive: "T" is a constant, "t" is
  // nothing.
  for (const char *stored : {"t", "a:TestFiles:File::Name", "", "Q", ":"}) {
    KivoStatus status;
    KivoString text(stored);
    GeneralPrimary empty(status, text, false);
    EXPECT_EQ(status, KivoStatus(35, "GeneralPrimary")) << stored;
    // Nothing is consumed when no operand kind matches, so the caller still has the complete text.
    EXPECT_EQ(text.str(), stored);
    EXPECT_EQ(empty.getOperand(), nullptr);
    EXPECT_EQ(empty.typeId(), nullClassId());
    EXPECT_FALSE(empty.hasValue() || empty.hasAttribute() || empty.hasPath() || empty.hasClass() ||
                 empty.hasSourceName());
    EXPECT_EQ(empty.getSourceName().str(), "Error");
    EXPECT_EQ(empty.getValue().getType(), UNDEFINED);
    // Setting a value has nothing to act on without an operand and must not create one.
    empty.setValue(KivoValue(1));
    EXPECT_FALSE(empty.hasValue());
    // An empty envelope equals nothing, not even itself. A constant without value behaves
    // differently and does equal another one.
    EXPECT_FALSE(empty == empty);
    for (KivoString result : {empty.encode(status), empty.describe(status)}) {
      EXPECT_EQ(result.str(), "");
      EXPECT_EQ(status, KivoStatus(39, "GeneralPrimary"));
    }
    EXPECT_EQ(empty.evaluate(status, KivoBindingStack()).getType(), UNDEFINED);
    EXPECT_EQ(status, KivoStatus(39, "GeneralPrimary"));
    EXPECT_EQ(empty.evaluateOn(status, KivoObject(), KivoBindingStack()).getType(), UNDEFINED);
    EXPECT_EQ(status, KivoStatus(39, "GeneralPrimary"));
    // Copying has to cope with the null operand instead of cloning through it.
    const GeneralPrimary copy(empty);
    EXPECT_EQ(copy.getOperand(), nullptr);
  }
}

TEST(ConstantPrimary, ValuesWithoutStoredFormCannotBeEncoded) {
  // Neither an undefined value nor an anyText value has a type letter. The constants can be built
  // all the same, and the refusal comes only when they are encoded or described.
  for (const KivoValue &value : {KivoValue(), KivoValue::anyText("x")}) {
    const ConstantPrimary constant(value);
    KivoStatus status;
    EXPECT_EQ(constant.encode(status).str(), "");
    EXPECT_EQ(status, KivoStatus(36, "ConstantPrimary"));
    EXPECT_EQ(constant.describe(status).str(), "");
    EXPECT_EQ(status, KivoStatus(36, "ConstantPrimary"));
  }
}

// Texts of any length and content travel through the escaping, zero bytes included.
TEST(ConstantPrimary, AnyTextRoundTrips) {
  std::string everyByte;
  // The counter is an int because an eight-bit one could never reach 256 and the loop would not
  // end.
  for (int byte = 0; byte < 256; ++byte)
    everyByte += static_cast<char>(byte);
  std::string longText;
  for (int i = 0; i < 5000; ++i)
    longText += "a:b/";
  for (const std::string &original : {everyByte, longText, std::string(3, '\0')}) {
    KivoStatus status;
    const KivoString encoded = ConstantPrimary(KivoValue(original, false)).encode(status);
    ASSERT_TRUE(status.isOk());
    // A bare ':' in the encoded text would end the field early when it is read back.
    EXPECT_EQ(encoded.str().find(':'), std::string::npos);
    KivoString text = encoded;
    const ConstantPrimary decoded(status, text, false);
    ASSERT_TRUE(status.isOk());
    EXPECT_EQ(decoded.getValue().getText().str(), original);
  }
}

TEST(ConstantPrimary, EqualityThroughEnvelopesAndAgainstOtherKinds) {
  const ConstantPrimary two(KivoValue(2.0f));
  const GeneralPrimary wrappedTwo(two);
  EXPECT_TRUE(two == wrappedTwo);
  EXPECT_TRUE(wrappedTwo == two);
  EXPECT_FALSE(two != wrappedTwo);
  EXPECT_FALSE(two == ConstantPrimary(KivoValue(2.5f)));
  // The string displays exactly like the number 2, so only the type keeps the two apart.
  EXPECT_FALSE(two == ConstantPrimary(KivoValue(KivoString("2.000"), false)));
  // An envelope given to the envelope constructor is wrapped again and still compares.
  const GeneralPrimary doubleWrapped(wrappedTwo);
  EXPECT_TRUE(doubleWrapped == two);

  KivoStatus status;
  KivoString text("N:");
  const ConstantPrimary noValue(status, text, false);
  // The first decode has used up the text, so it is filled again inside the call.
  EXPECT_TRUE(noValue == ConstantPrimary(status, text = "N:", false));
  EXPECT_FALSE(noValue == two);

  ConstantPrimary changed(two);
  // An int makes a boolean value, so 0 is stored as "F". The constant it was copied from must
  // still evaluate to 2.
  changed.setValue(KivoValue(0));
  EXPECT_EQ(changed.encode(status).str(), "F");
  EXPECT_EQ(two.evaluate(status, KivoBindingStack()).getNumber(), 2.0f);
  EXPECT_TRUE(status.isOk());
  std::unique_ptr<Primary> clone(wrappedTwo.clone());
  EXPECT_TRUE(*clone == two);
}

} // namespace
