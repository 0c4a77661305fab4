/*
 * Reads and writes literal operands as a type letter followed by the value. Reading takes one
 * operand through its ':' and leaves the rest of the text for the next reader. encode and describe
 * share one writer, and the number and text helpers are matched to the reading side, so a change
 * to one side needs its counterpart on the other.
 */
#include "kivo/command/constant_primary.h"

#include "kivo/command/stored_form.h"
#include "kivo/foundation/text_utilities.h"

#include <charconv>
#include <cmath>

namespace {

// Escaped piece by piece between zero bytes, which the C-text escaping would end at, so that a
// text of any content comes back whole.
KivoString escapeText(const KivoString &text) {
  // For "a", a zero byte and "b" the loop runs twice: it adds "a" and "\x00", then "b". The zero's
  // escape is added after its piece is escaped, so its own backslash is not escaped again.
  KivoString escaped;
  std::string_view rest(text);
  for (;;) {
    const std::size_t zero = rest.find('\0');
    escaped += escapeNonAlphanumeric(std::string(rest.substr(0, zero)).c_str()).getText();
    if (zero == std::string_view::npos)
      return escaped;
    escaped += "\\x00";
    rest.remove_prefix(zero + 1);
  }
}

// Three decimals rounded to the nearest, whatever the process locale: the shared number text
// cuts the digits off, so a value read back from its own text would lose a thousandth at every
// decode and encode.
KivoString numberText(float number) {
  // The longest finite float needs 44 characters (sign, 39 digits, point, 3 decimals), so the
  // buffer cannot run out and the error code goes untested.
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, number, std::chars_format::fixed, 3);
  return std::string_view(text, written.ptr);
}

// A plain decimal number (sign, digits, one point) read to the nearest float, so that what
// numberText writes reads back as the same value. Numbers beyond the float range are refused.
bool readNumber(const KivoString &field, float &number) {
  // parseDecimal serves just to judge the form; from_chars gives the number. It refuses a leading
  // '+', which is therefore dropped first.
  bool plain = false;
  parseDecimal(field, plain);
  std::string_view digits(field);
  if (!digits.empty() && digits.front() == '+')
    digits.remove_prefix(1);
  const char *end = digits.data() + digits.size();
  const auto read = std::from_chars(digits.data(), end, number, std::chars_format::fixed);
  // from_chars does not set the number when it fails, so its error is tested before isfinite reads
  // it.
  return plain && read.ec == std::errc() && read.ptr == end && std::isfinite(number);
}

} // namespace

ConstantPrimary::ConstantPrimary(KivoStatus &status, KivoString &text, bool isFileName) {
  readFront(text,
            [&](StoredFormText &reader) { *this = ConstantPrimary(status, reader, isFileName); });
}

// From "N2.5:x" the value is 2.5 and "x" is left. A failed read returns early with the value
// unset; ok is set only at the end.
ConstantPrimary::ConstantPrimary(KivoStatus &status, StoredFormText &text, bool isFileName) {
  const char letter = text.isEmpty() ? '\0' : text.charAt(0);
  KivoString field;
  switch (letter) {
  case 'T':
  case 'F':
    cutAtFirst(text, field, ':');
    value = KivoValue(letter == 'T' ? 1 : 0);
    break;
  case 'N':
    text.deleteFirst(1);
    cutAtFirst(text, field, ':');
    float number;
    if (!readNumber(field, number)) {
      fail(status, kMalformedFormCode, FormTag::ConstantPrimary);
      return;
    }
    value = KivoValue(number);
    break;
  case 'S':
    text.deleteFirst(1);
    cutAtFirst(text, field, ':');
    // Unescaped after the cut, so a colon written \x3A stays inside the text. An empty field is a
    // valid empty text, while a graphic needs a name.
    value = KivoValue(unescape(field), isFileName);
    break;
  case 'G':
    text.deleteFirst(1);
    cutAtFirst(text, field, ':');
    if (field.isEmpty()) {
      fail(status, kMalformedFormCode, FormTag::ConstantPrimary);
      return;
    }
    value = KivoValue(KivoGraphic(field, 2, KivoGraphicSize()));
    break;
  default:
    fail(status, kMalformedFormCode, FormTag::ConstantPrimary);
    return;
  }
  status = okStatus();
}

ConstantPrimary::ConstantPrimary(const KivoValue &value) : value(value) {}

ConstantPrimary::~ConstantPrimary() = default;

KivoClassId ConstantPrimary::classTypeId() {
  static const KivoClassId id;
  return id;
}

Primary *ConstantPrimary::clone() const { return new ConstantPrimary(*this); }

// Two constants without a value are equal; values are compared only when both sides have one.
bool ConstantPrimary::equals(const Primary &other) const {
  if (other.typeId() != classTypeId() || other.hasValue() != hasValue())
    return false;
  return !value || *value == other.getValue();
}

KivoClassId ConstantPrimary::typeId() const { return classTypeId(); }
bool ConstantPrimary::hasValue() const { return value.has_value(); }
KivoValue ConstantPrimary::getValue() const { return value.value_or(KivoValue()); }
void ConstantPrimary::setValue(const KivoValue &newValue) { value = newValue; }

KivoValue ConstantPrimary::evaluate(KivoStatus &status, const KivoBindingStack &) const {
  if (!value) {
    fail(status, kInvalidNodeCode, FormTag::ConstantPrimary);
    return KivoValue();
  }
  status = okStatus();
  return *value;
}

KivoValue ConstantPrimary::evaluateOn(KivoStatus &status, const KivoObject &,
                                      const KivoBindingStack &bindings) const {
  return evaluate(status, bindings);
}

KivoString ConstantPrimary::encode(KivoStatus &status) const { return write(status, false); }

KivoString ConstantPrimary::describe(KivoStatus &status) const { return write(status, true); }

// The readable form changes texts alone, dropping the S and the escapes. Numbers keep their letter
// in both forms: 2.5 gives "N2.500" either way.
KivoString ConstantPrimary::write(KivoStatus &status, bool readable) const {
  if (!value) {
    fail(status, kInvalidNodeCode, FormTag::ConstantPrimary);
    return KivoString();
  }
  KivoString out;
  switch (value->getType()) {
  case BOOLEAN:
    out = value->getBoolean() ? "T" : "F";
    break;
  case NUMBER:
    out = "N";
    out += std::string_view(numberText(value->getNumber()));
    break;
  case STRING:
  case FILENAME:
    if (readable) {
      out = value->getText();
    } else {
      out = "S";
      out += std::string_view(escapeText(value->getText()));
    }
    break;
  case GRAPHIC:
    out = "G";
    out += std::string_view(value->getGraphic().getFileName());
    break;
  default:
    fail(status, kCannotEncodeCode, FormTag::ConstantPrimary);
    return KivoString();
  }
  status = okStatus();
  return out;
}
