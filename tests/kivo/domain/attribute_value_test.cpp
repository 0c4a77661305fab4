// Attribute values: the type checks with their log lines, the text forms and the parser of
// argument lists.
#include "kivo/domain/kivo_attribute_value.h"

#include "kivo/foundation/platform/graphic.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks how an attribute value pairs a typed attribute with a value: built from a ready value,
// read from text, written as an image, and parsed out of an argument list. A misfit is not thrown
// but logged to stderr, so the tests capture that stream around the construction and compare the
// whole line. The object stays usable afterwards, and its type tells what it really holds. The
// text form is Name=value with commas between items; writing and parsing share its \x escapes.
const KivoString kError = "*** Error in KivoAttributeValue: ";

// The newline belongs to the logged line. The one warning has another prefix and is therefore
// spelled out in its row.
std::string errorLine(const char *text) { return kError.str() + text + "\n"; }

// The attribute belongs to the undefined class, so the cases differ by name and type alone.
KivoAttribute typed(const char *name, int type) { return KivoAttribute(name, type, KivoClass()); }

// The type column is what the value reports afterwards. A number given to a STRING is logged and
// stays NUMBER, a STRING value given to a FILENAME is retyped with a warning, and plain text given
// to a FILENAME stays STRING in silence.
TEST(AttributeValue, ConstructorsCheckTheValueAgainstTheAttributesType) {
  const KivoGraphic picture("p.png", 1, KivoGraphicSize(1, 1, 1));
  const struct {
    const char *why;
    // A function and not a finished value, so that the log line is written while the row's capture
    // is running and not while the table is built.
    std::function<KivoAttributeValue()> make;
    int type;
    std::string line;
  } cases[] = {
      {"number for a STRING",
       [] { return KivoAttributeValue(typed("A", STRING), KivoValue(2.5f)); }, NUMBER,
       errorLine("the attribute and value are of different types")},
      {"STRING for a FILENAME",
       [] {
         return KivoAttributeValue(typed("A", FILENAME), KivoValue(KivoString("c:\\a.txt"), false));
       },
       FILENAME,
       "*** Warning in KivoAttributeValue: the attribute is of type FILENAME and the value is of "
       "type STRING\n"},
      {"same type", [] { return KivoAttributeValue(typed("A", NUMBER), KivoValue(1.0f)); }, NUMBER,
       ""},
      {"truth for a NUMBER", [] { return KivoAttributeValue(typed("A", NUMBER), 1); }, BOOLEAN,
       errorLine("the value is not of type boolean")},
      {"float for a BOOLEAN", [] { return KivoAttributeValue(typed("A", BOOLEAN), 1.0f); }, NUMBER,
       errorLine("the value is not of type number")},
      {"text for a FILENAME",
       [] { return KivoAttributeValue(typed("A", FILENAME), KivoString("x")); }, STRING, ""},
      {"text for a GRAPHIC",
       [] { return KivoAttributeValue(typed("A", GRAPHIC), KivoString("x")); }, STRING,
       errorLine("the value is not of type STRING or FILENAME")},
      {"graphic for a STRING", [&] { return KivoAttributeValue(typed("A", STRING), picture); },
       GRAPHIC, errorLine("the value is not of type graphic")},
      {"text read as GRAPHIC",
       [] { return KivoAttributeValue(KivoString("x"), typed("A", GRAPHIC)); }, UNDEFINED,
       errorLine("Tried to set a graphic value using string constructor")},
      {"text read as ANYTEXT",
       [] { return KivoAttributeValue(KivoString("x"), typed("A", ANYTEXT)); }, UNDEFINED,
       errorLine("Tried to set an undefined value")},
  };
  for (const auto &row : cases) {
    testing::internal::CaptureStderr();
    const KivoAttributeValue value = row.make();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), row.line) << row.why;
    EXPECT_EQ(value.getType(), row.type) << row.why;
    // Even a rejected value keeps its attribute, so hasAttribute does not tell whether the two
    // fit.
    EXPECT_TRUE(value.hasAttribute()) << row.why;
  }
  // Retyping to FILENAME must change the type alone and leave the text as it was.
  const KivoAttributeValue retyped(typed("A", FILENAME), KivoValue(KivoString("c:\\a.txt"), false));
  EXPECT_EQ(retyped.getText(), "c:\\a.txt");
}

// With the text first and the attribute second, the attribute's type decides how the text is read.
// For BOOLEAN a leading capital T is enough: Tomorrow is true, while true in small letters and
// empty text are false.
TEST(AttributeValue, TextIsReadByTheAttributesType) {
  EXPECT_EQ(KivoAttributeValue(KivoString("False"), typed("B", BOOLEAN)).getBoolean(), 0);
  EXPECT_NE(KivoAttributeValue(KivoString("Tomorrow"), typed("B", BOOLEAN)).getBoolean(), 0);
  EXPECT_EQ(KivoAttributeValue(KivoString("true"), typed("B", BOOLEAN)).getBoolean(), 0);
  EXPECT_EQ(KivoAttributeValue(KivoString(""), typed("B", BOOLEAN)).getBoolean(), 0);
  EXPECT_FLOAT_EQ(KivoAttributeValue(KivoString("2.5"), typed("N", NUMBER)).getNumber(), 2.5f);
  // This argument order gives FILENAME, whereas the attribute followed by plain text gives STRING.
  EXPECT_EQ(KivoAttributeValue(KivoString("a.txt"), typed("F", FILENAME)).getType(), FILENAME);
}

TEST(AttributeValue, ImagesAreWrittenByTheAttributesTypeAndMisfitsByTheirOwn) {
  // The misfits in the table log as it is built; the capture swallows those lines, and its text is
  // discarded once the table is complete.
  testing::internal::CaptureStderr();
  const struct {
    KivoAttributeValue value;
    int escape;
    const char *image;
  } cases[] = {
      {KivoAttributeValue(typed("Name", STRING), KivoString("a b")), 1, "Name=a\\x20b"},
      {KivoAttributeValue(typed("Name", STRING), KivoString("a b")), 0, "Name=a b"},
      {KivoAttributeValue(typed("Name", STRING), KivoString(std::string("a\0b", 3))), 1,
       "Name=a\\x00b"},
      {KivoAttributeValue(typed("On", BOOLEAN), 1), 1, "On=T"},
      {KivoAttributeValue(typed("On", BOOLEAN), 0), 1, "On=F"},
      {KivoAttributeValue(typed("Size", NUMBER), 2.5f), 0, "Size=2.500"},
      {KivoAttributeValue(typed("Pic", GRAPHIC), KivoGraphic("p.png", 1, KivoGraphicSize(1, 1, 1))),
       0, "Pic=p.png"},
      {KivoAttributeValue(typed("Any", ANYTEXT), KivoValue::anyText("x")), 0, "Any=UNDEFINED"},
      // A value that does not fit its attribute writes its own text, never its payload read as
      // the attribute's type.
      {KivoAttributeValue(typed("Size", NUMBER), KivoString("a,b")), 1, "Size=a\\x2Cb"},
      {KivoAttributeValue(typed("On", BOOLEAN), 2.5f), 0, "On=2.500"},
      {KivoAttributeValue(typed("Pic", GRAPHIC), KivoString("x")), 0, "Pic=x"},
      {KivoAttributeValue(typed("Text", STRING), 2.5f), 0, "Text=2.500"},
      {KivoAttributeValue(), 0, "Undefined=UNDEFINED"},
  };
  testing::internal::GetCapturedStderr();
  // With escape on, a space becomes \x20 and a comma \x2C, so a comma inside a value cannot be
  // taken for the one between items. The text with a zero byte is built with its length, 3, since
  // the literal alone would end at that byte.
  for (const auto &row : cases)
    EXPECT_EQ(row.value.writeImage(row.escape), row.image);
}

TEST(AttributeValue, TheParserReadsOneItemAndLeavesTheRest) {
  QX_TUnboundedSequence<KivoAttribute> attributes;
  attributes.Append(typed("Filename", FILENAME));
  attributes.Append(typed("Size", NUMBER));

  KivoString remaining = "Filename=c:\\x5Ca.txt,Size=3";
  // The constructor changes its first argument: it takes the item up to the comma, and the comma
  // with it, leaving Size=3. The index picks the attribute whose name the item must bear, and the
  // last argument turns escapes back, so \x5C becomes a backslash.
  const KivoAttributeValue first(remaining, attributes, 0, 1);
  EXPECT_EQ(first.getAttribute(), attributes[0]);
  EXPECT_EQ(first.getType(), FILENAME);
  EXPECT_EQ(first.getText(), "c:\\a.txt");
  EXPECT_EQ(remaining, "Size=3");
  const KivoAttributeValue second(remaining, attributes, 1, 1);
  EXPECT_FLOAT_EQ(second.getNumber(), 3.0f);
  EXPECT_EQ(remaining, "");

  KivoString raw = "Filename=c:\\x5Ca.txt";
  // With the last argument 0 the escape stays in the text as written.
  EXPECT_EQ(KivoAttributeValue(raw, attributes, 0, 0).getText(), "c:\\x5Ca.txt");

  const struct {
    const char *text;
    int index;
    std::string line;
    const char *rest;
  } failures[] = {
      {"x", 0, errorLine("can't parse writeImage, no name specified"), ""},
      {"x,Size=3", 0, errorLine("can't parse writeImage, no name specified"), "Size=3"},
      {"Size=3", 2, errorLine("the object has more constructor arguments than its class"), ""},
      {"size=3,", 1,
       errorLine("the 'size' argument doesn't match the corresponding  argument of its class"), ""},
  };
  for (const auto &row : failures) {
    // A fresh copy for each row, because parsing consumes it.
    KivoString text = row.text;
    testing::internal::CaptureStderr();
    const KivoAttributeValue value(text, attributes, row.index, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), row.line) << row.text;
    EXPECT_FALSE(value.hasAttribute()) << row.text;
    EXPECT_EQ(value.getAttribute().getName(), "Undefined") << row.text;
    // The faulty item is consumed as well: x,Size=3 leaves Size=3, so a caller's loop still moves
    // forward.
    EXPECT_EQ(text, row.rest) << row.text;
  }
}

TEST(AttributeValue, EqualityAndLookupInALists) {
  KivoAttributeValue noAttribute;
  KivoAttributeValue other;
  other.setNumber(4.0f);
  // Two values without an attribute are equal whatever they hold; here one of them was given 4.
  EXPECT_EQ(noAttribute, other);
  const KivoAttributeValue size(typed("Size", NUMBER), 4.0f);
  EXPECT_NE(size, other);
  // Names compare without regard to case, unlike in the parser, and numbers within a small
  // tolerance, as 4.00001 equals 4.
  EXPECT_EQ(size, KivoAttributeValue(typed("SIZE", NUMBER), 4.00001f));
  EXPECT_NE(size, KivoAttributeValue(typed("Size", NUMBER), 5.0f));
  EXPECT_NE(size, KivoAttributeValue(KivoString("4"), typed("Size", STRING)));

  QX_TUnboundedSequence<KivoAttributeValue> values;
  values.Append(KivoAttributeValue(typed("Name", STRING), KivoString("n")));
  values.Append(size);
  EXPECT_FLOAT_EQ(KivoAttributeValue::findAttributeValue(values, typed("size", NUMBER)).getNumber(),
                  4.0f);
  // Lookup needs the type to match as well as the name; a miss returns a value of type UNDEFINED.
  EXPECT_EQ(KivoAttributeValue::findAttributeValue(values, typed("Size", STRING)).getType(),
            UNDEFINED);

  KivoAttributeValue copy = size;
  copy = copy;
  EXPECT_EQ(copy, size);
  // Assigning a value that has no attribute must also clear the one held before.
  copy = noAttribute;
  EXPECT_FALSE(copy.hasAttribute());
}

} // namespace
