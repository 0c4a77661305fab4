/*
 * Pairs a value with a shared, constant attribute and converts the pair to and from name=value
 * text. Constructors given a ready payload compare its type with the attribute's and merely report
 * a mismatch. Writing picks the text form by type; reading takes one item at a time off an
 * argument list, checks it against the class's attributes and parses it by the expected type,
 * adjusting numbers so that they survive being written again. An item that fails its checks leaves
 * the value without attribute, a state that comparison, search and writing all handle.
 */
#include "kivo/domain/kivo_attribute_value.h"

#include "kivo/foundation/text_escaping.h"
#include "kivo/foundation/text_numbers.h"

#include <algorithm>
#include <iostream>

namespace {

void reportError(const char *text) {
  std::cerr << "*** Error in KivoAttributeValue: " << text << std::endl;
}

void reportWarning(const char *text) {
  std::cerr << "*** Warning in KivoAttributeValue: " << text << std::endl;
}

// The escaping reads zero-terminated texts, so a zero byte of the value is written here.
KivoString escaped(const KivoString &text) {
  std::string result;
  std::size_t start = 0;
  // For the bytes 'a', 0, 'b' the loop appends "a" and the four characters \x00, and the line
  // after it appends "b".
  for (std::size_t zero; (zero = text.str().find('\0', start)) != std::string::npos;
       start = zero + 1)
    result += escapeNonAlphanumeric(text.str().substr(start, zero - start).c_str()).getText() +
              std::string("\\x00");
  // If the text ends in a zero byte, start equals its length and this reads just the terminator,
  // adding an empty rest.
  result += escapeNonAlphanumeric(text.c_str() + start).getText();
  return KivoString(std::move(result));
}

bool isTextType(int type) { return type == STRING || type == FILENAME; }

// The text of the value read as the given type.
KivoString imageText(const KivoValue &value, int type, int escapeFlag) {
  switch (type) {
  case BOOLEAN:
    return value.getBoolean() ? "T" : "F";
  case NUMBER:
    return floatToString(value.getNumber());
  case GRAPHIC:
    return value.getGraphic().getFileName();
  case STRING:
  case FILENAME:
    return escapeFlag ? escaped(value.getText()) : value.getText();
  default:
    return "UNDEFINED";
  }
}

// A number read from an image holds what its image, written again, reads back as: the image keeps
// three decimals, cut, and the whole part within 32 bits, so any other value (a text that is no
// number can read as a huge one) would make an object that is not the one it writes.
float imageNumber(float read) {
  float value = std::clamp(read, -2147483648.0f, 2147483647.0f);
  // Writing cuts the last decimal, which can move the value read back once more; the moves end
  // at a value that reads back as itself.
  for (int step = 0; step < 8; ++step) {
    // For 1.2345 the first pass writes 1.234 and takes on what that reads back as; the next pass
    // tests whether the new value holds.
    const float again = stringToFloat(floatToString(value));
    if (again == value)
      break;
    value = again;
  }
  return value;
}

} // namespace

KivoAttributeValue::KivoAttributeValue() = default;

KivoAttributeValue::KivoAttributeValue(const KivoAttribute &attribute, const KivoValue &value)
    : KivoValue(value), attribute(std::make_shared<const KivoAttribute>(attribute)) {
  if (attribute.getType() == value.getType())
    return;
  // This is the one mismatch that is repaired: the value becomes a FILENAME. Any other keeps the
  // type it came with.
  if (attribute.getType() == FILENAME && value.getType() == STRING) {
    setType(FILENAME);
    reportWarning("the attribute is of type FILENAME and the value is of type STRING");
    return;
  }
  reportError("the attribute and value are of different types");
}

KivoAttributeValue::KivoAttributeValue(const KivoAttribute &attribute, int truthWord)
    : KivoValue(truthWord), attribute(std::make_shared<const KivoAttribute>(attribute)) {
  if (attribute.getType() != BOOLEAN)
    reportError("the value is not of type boolean");
}

KivoAttributeValue::KivoAttributeValue(const KivoAttribute &attribute, float number)
    : KivoValue(number), attribute(std::make_shared<const KivoAttribute>(attribute)) {
  if (attribute.getType() != NUMBER)
    reportError("the value is not of type number");
}

KivoAttributeValue::KivoAttributeValue(const KivoAttribute &attribute, const KivoString &text)
    : KivoValue(text, false), attribute(std::make_shared<const KivoAttribute>(attribute)) {
  // A FILENAME attribute passes this check without its value being retyped, unlike in the
  // constructor that takes a KivoValue.
  if (!isTextType(attribute.getType()))
    reportError("the value is not of type STRING or FILENAME");
}

KivoAttributeValue::KivoAttributeValue(const KivoAttribute &attribute, const KivoGraphic &graphic)
    : KivoValue(graphic), attribute(std::make_shared<const KivoAttribute>(attribute)) {
  if (attribute.getType() != GRAPHIC)
    reportError("the value is not of type graphic");
}

// The argument order matters: text given first is parsed by the attribute's type, while text given
// second is stored as it is.
KivoAttributeValue::KivoAttributeValue(const KivoString &text, const KivoAttribute &attribute)
    : attribute(std::make_shared<const KivoAttribute>(attribute)) {
  setFromText(text);
}

KivoAttributeValue::KivoAttributeValue(KivoString &remaining,
                                       const QX_TUnboundedSequence<KivoAttribute> &attributes,
                                       int index, int unescapeFlag) {
  // From "A=x,B=y" this takes "A=x" and leaves "B=y". The list is advanced before any check, so a
  // rejected item is consumed too. Splitting at the first comma relies on commas inside a text
  // having been escaped when it was written.
  KivoString item = remaining;
  const int comma = remaining.find(',');
  if (comma < 0) {
    remaining.clear();
  } else {
    item.keepCount(0, comma);
    remaining.deleteFirst(comma + 1);
  }
  const int equals = item.find('=');
  if (equals < 0) {
    reportError("can't parse writeImage, no name specified");
    return;
  }
  KivoString name = item;
  name.keepCount(0, equals);
  KivoString text = item;
  text.deleteFirst(equals + 1);
  if (index < 0 || static_cast<std::uint32_t>(index) >= attributes.Length()) {
    reportError("the object has more constructor arguments than its class");
    return;
  }
  // The index alone selects the attribute; the name in the text only confirms it, so arguments
  // must come in the order of the class's list.
  const KivoAttribute &expected = attributes[static_cast<std::uint32_t>(index)];
  if (name != expected.getName()) {
    const std::string message =
        "the '" + name.str() + "' argument doesn't match the corresponding  argument of its class";
    reportError(message.c_str());
    return;
  }
  // Set only after all checks have passed, because its absence marks a failed item, and before
  // setFromText, which dereferences it.
  attribute = std::make_shared<const KivoAttribute>(expected);
  setFromText(unescapeFlag ? unescape(text) : text);
  // Only numbers read from an argument list are adjusted; the constructor taking text and
  // attribute keeps the number as parsed.
  if (expected.getType() == NUMBER)
    setNumber(imageNumber(getNumber()));
}

KivoAttributeValue::KivoAttributeValue(const KivoAttributeValue &other) = default;

KivoAttributeValue &KivoAttributeValue::operator=(const KivoAttributeValue &other) {
  if (&other != this) {
    attribute = other.attribute;
    KivoValue::operator=(other);
  }
  return *this;
}

KivoAttributeValue::~KivoAttributeValue() = default;

bool KivoAttributeValue::operator==(const KivoAttributeValue &other) const {
  if (!attribute || !other.attribute)
    return !attribute && !other.attribute;
  return *attribute == *other.attribute && KivoValue::operator==(other);
}

KivoAttribute KivoAttributeValue::getAttribute() const { return attributeOrUndefined(); }

// The reference to a held attribute lasts only while this value or a copy sharing the attribute
// keeps it, so assigning to this value can end it.
const KivoAttribute &KivoAttributeValue::attributeOrUndefined() const {
  return attribute ? *attribute : KivoAttribute::undefinedAttribute();
}

KivoString KivoAttributeValue::writeImage(int escapeFlag) const {
  const KivoAttribute &owner = attributeOrUndefined();
  // A NUMBER attribute that was given the STRING "abc" is written as name=abc, because the value's
  // own type then chooses the text form.
  const int attributeType = owner.getType();
  // A value that does not fit its attribute is written as what it is: reading its payload as
  // the attribute's type would write garbage.
  const bool payloadMisfits =
      (attributeType == BOOLEAN || attributeType == NUMBER || attributeType == GRAPHIC) &&
      getType() != attributeType;
  KivoString image = owner.getName();
  image += '=';
  image +=
      std::string_view(imageText(*this, payloadMisfits ? getType() : attributeType, escapeFlag));
  return image;
}

KivoValue
KivoAttributeValue::findAttributeValue(const QX_TUnboundedSequence<KivoAttributeValue> &values,
                                       const KivoAttribute &attribute) {
  for (std::uint32_t index = 0; index < values.Length(); ++index) {
    const KivoAttributeValue &value = values[index];
    // Items without attribute are passed over, even when the undefined attribute is sought. The
    // item's attribute is the left operand, so its typed flag decides whether type or class must
    // match. The result is a plain KivoValue, without the attribute.
    if (value.attribute && *value.attribute == attribute)
      return value;
  }
  return KivoValue();
}

// Needs the attribute to be set. For BOOLEAN only the first character counts: "T" and "True" are
// true, while "t", "1" and an empty text are false. GRAPHIC and unknown types are reported and
// leave the value as it was, which in both calling constructors is UNDEFINED.
void KivoAttributeValue::setFromText(const KivoString &text) {
  switch (attribute->getType()) {
  case BOOLEAN:
    setBoolean(!text.isEmpty() && text.charAt(0) == 'T');
    break;
  case NUMBER:
    setNumber(stringToFloat(text));
    break;
  case STRING:
    setString(text);
    break;
  case FILENAME:
    setFileName(text);
    break;
  case GRAPHIC:
    reportError("Tried to set a graphic value using string constructor");
    break;
  default:
    reportError("Tried to set an undefined value");
    break;
  }
}
