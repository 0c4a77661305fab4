/*
 * Holds one typed value and answers the command language's comparisons on it. The type code
 * decides which payload member counts, and the setters release the old payload before storing a
 * new one. Equality goes through equals and the four order operators through orderWith, while LIKE
 * goes through likeMatch, which may convert the left side to text. The numeric forms parse two
 * STRING texts and fall back on the plain operators when either does not parse. The image writers
 * turn a constant into the text that is stored.
 */
#include "kivo/domain/kivo_value.h"

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/platform/regular_expression.h"
#include "kivo/foundation/text_utilities.h"
#include "host/win32/collation.h"

#include <strings.h>

namespace {

constexpr double kNumberTolerance = 0.0001;
constexpr int kValueImageError = 36;

// The difference of two numbers, taken in double precision so that the tolerance is exact.
double difference(float left, float right) {
  return static_cast<double>(left) - static_cast<double>(right);
}

} // namespace

// The order of the entries is the operator code itself, so an operator can be added or moved here
// just together with the codes that index the table.
const KivoValue::Comparison KivoValue::comparisonTable[8] = {
    &KivoValue::operator==, &KivoValue::operator!=, &KivoValue::operator<,
    &KivoValue::operator<=, &KivoValue::operator>,  &KivoValue::operator>=,
    &KivoValue::isLike,     &KivoValue::isNotLike,
};

KivoValue::KivoValue(int truthWord) : type(BOOLEAN), truthWord(truthWord) {}

KivoValue::KivoValue(float number) : type(NUMBER), number(number) {}

KivoValue::KivoValue(const KivoString &text, bool isFileName)
    : type(isFileName ? FILENAME : STRING), text(text) {}

KivoValue::KivoValue(const KivoGraphic &graphic)
    : type(GRAPHIC), graphic(std::make_unique<KivoGraphic>(graphic)) {}

KivoValue KivoValue::anyText(const KivoString &text) {
  KivoValue value;
  value.setAnyText(text);
  return value;
}

// The default member initialisers have already run, so assignment finds an empty payload to
// release.
KivoValue::KivoValue(const KivoValue &other) { *this = other; }

KivoValue &KivoValue::operator=(const KivoValue &other) {
  if (this == &other)
    return *this;
  // Needed before copying, because a graphic is assigned below just when the other value has one;
  // otherwise the old graphic would stay behind. The self-assignment test above keeps this from
  // clearing the very text to be copied.
  releasePayload();
  type = other.type;
  truthWord = other.truthWord;
  number = other.number;
  text = other.text;
  if (other.graphic)
    graphic = std::make_unique<KivoGraphic>(*other.graphic);
  displayText = other.displayText;
  return *this;
}

KivoValue::~KivoValue() {
  releasePayload();
  displayText.reset();
  type = UNDEFINED;
}

// Display text, truth word and number are left alone. A setter therefore keeps an earlier display
// text, and getDisplayValue goes on returning it after, say, setNumber.
void KivoValue::releasePayload() {
  text.clear();
  graphic.reset();
}

KivoString KivoValue::getText() const {
  switch (type) {
  case BOOLEAN:
    return truthWord ? "TRUE" : "FALSE";
  case NUMBER:
    return floatToString(number);
  case STRING:
  case FILENAME:
  case ANYTEXT:
    return text;
  case GRAPHIC:
    return "<ILLEGAL ATTRIBUTE TYPE>";
  default:
    return "<UNDEFINED>";
  }
}

KivoGraphic KivoValue::getGraphic() const { return graphic ? *graphic : KivoGraphic(); }

KivoValue KivoValue::getDisplayValue() const {
  KivoValue copy(*this);
  if (displayText)
    copy.setString(*displayText);
  return copy;
}

void KivoValue::setBoolean(int value) {
  releasePayload();
  type = BOOLEAN;
  truthWord = value;
}

void KivoValue::setNumber(float value) {
  releasePayload();
  type = NUMBER;
  number = value;
}

void KivoValue::setString(const KivoString &value) {
  releasePayload();
  type = STRING;
  text = value;
}

void KivoValue::setFileName(const KivoString &value) {
  releasePayload();
  type = FILENAME;
  text = value;
}

void KivoValue::setAnyText(const KivoString &value) {
  releasePayload();
  type = ANYTEXT;
  text = value;
}

void KivoValue::setGraphic(const KivoGraphic &value) {
  releasePayload();
  type = GRAPHIC;
  graphic = std::make_unique<KivoGraphic>(value);
}

// Values of different types are unequal, even a STRING and a FILENAME with the same text. Two
// ANYTEXT or two UNDEFINED values count as equal, because the default case compares no content.
bool KivoValue::equals(const KivoValue &right, bool foldCase) const {
  if (type != right.type)
    return false;
  switch (type) {
  case BOOLEAN:
    return truthWord == right.truthWord;
  case NUMBER: {
    // The tolerance makes equality non-transitive: 1.0 equals 1.00008 and that equals 1.00016, but
    // 1.0 does not equal 1.00016.
    const double d = difference(number, right.number);
    return d > -kNumberTolerance && d < kNumberTolerance;
  }
  case STRING:
  case FILENAME:
    return foldCase ? strcasecmp(text.c_str(), right.text.c_str()) == 0 : text == right.text;
  case GRAPHIC:
    return getGraphic() == right.getGraphic();
  default:
    return true;
  }
}

// Fills the four answers together so that they agree with one another. Across types, and for
// ANYTEXT or UNDEFINED, none of them holds, so !(a < b) does not imply a >= b.
KivoValue::Ordering KivoValue::orderWith(const KivoValue &right, bool foldCase) const {
  if (type != right.type)
    return {};
  switch (type) {
  case BOOLEAN: {
    // Booleans have no order: "less" and "greater" both mean the truth words differ.
    const bool same = truthWord == right.truthWord;
    return {!same, same, !same, same};
  }
  case NUMBER: {
    const double d = difference(number, right.number);
    // With 5 and 5.00005 the difference is about -0.00005, inside the tolerance: less and greater
    // are false, lessOrEqual and greaterOrEqual true.
    return {d < -kNumberTolerance, d < kNumberTolerance, d > kNumberTolerance,
            d > -kNumberTolerance};
  }
  case STRING:
  case FILENAME: {
    const int c = foldCase ? host::win32::lstrcmpiA(text.c_str(), right.text.c_str())
                           : host::win32::lstrcmpA(text.c_str(), right.text.c_str());
    return {c < 0, c <= 0, c > 0, c >= 0};
  }
  case GRAPHIC: {
    const bool same = getGraphic() == right.getGraphic();
    // Graphics have no order, so equal ones satisfy <= and >= and different ones satisfy none of
    // the four.
    return {false, same, false, same};
  }
  default:
    return {};
  }
}

bool KivoValue::isLess(const KivoValue &right, bool foldCase) const {
  return orderWith(right, foldCase).less;
}

bool KivoValue::operator<=(const KivoValue &right) const {
  return orderWith(right, false).lessOrEqual;
}

bool KivoValue::operator>(const KivoValue &right) const { return orderWith(right, false).greater; }

bool KivoValue::operator>=(const KivoValue &right) const {
  return orderWith(right, false).greaterOrEqual;
}

// A pattern that does not compile, or that could not be decided, comes back as such
// (kRegexPatternInvalid, kRegexStepsExhausted): failures for the caller to report.
int KivoValue::likeMatch(const KivoValue &right) const {
  // Tested before the types are compared, so an ANYTEXT on either side matches a value of another
  // type as well.
  if (type == ANYTEXT || right.type == ANYTEXT)
    return 1;
  if (type == right.type) {
    switch (type) {
    case BOOLEAN:
      return truthWord == right.truthWord ? 1 : 0;
    case NUMBER:
      // LIKE compares numbers exactly, without the tolerance of ==: 1.0 == 1.00005 holds, but LIKE
      // gives 0.
      return number == right.number ? 1 : 0;
    case STRING:
    case FILENAME:
      // The right side is the pattern and the left side the subject. A failure code passes through
      // unchanged; isLike tests for 1, so it reads such a code as no match and isNotLike then
      // answers true.
      return matchesPattern(text, right.text);
    case GRAPHIC:
      return getGraphic() == right.getGraphic() ? 1 : 0;
    default:
      return 1;
    }
  }
  // Across types just a STRING can serve as the pattern. The left value is then matched by its
  // text form, so a true BOOLEAN is matched as "TRUE" and a graphic by its file name.
  if (right.type != STRING)
    return 0;
  KivoString subject;
  switch (type) {
  case BOOLEAN:
  case NUMBER:
  case FILENAME:
    subject = getText();
    break;
  case GRAPHIC:
    subject = getGraphic().getFileName();
    break;
  default:
    subject = "UNDEFINED";
    break;
  }
  return matchesPattern(subject, right.text);
}

namespace {

// Both values are texts that read as plain decimal numbers.
bool parseBoth(const KivoString &left, const KivoString &right, float &leftNumber,
               float &rightNumber) {
  bool leftOk = false;
  bool rightOk = false;
  leftNumber = parseDecimal(left, leftOk);
  rightNumber = parseDecimal(right, rightOk);
  return leftOk && rightOk;
}

} // namespace

// Identical texts are settled without parsing. Parsed numbers are compared exactly, so the
// tolerance applies just when the fallback compares two NUMBER values.
bool KivoValue::equalsAsNumber(const KivoValue &right) const {
  if (type != STRING || right.type != STRING)
    return *this == right;
  if (text == right.text)
    return true;
  float l = 0;
  float r = 0;
  return parseBoth(text, right.text, l, r) ? l == r : *this == right;
}

// With "9" and "10" both texts parse and 9 < 10 gives true, whereas a comparison by characters
// would put "10" first. If one text is not a number, the pair is ordered as plain text.
bool KivoValue::lessAsNumber(const KivoValue &right) const {
  if (type != STRING || right.type != STRING)
    return *this < right;
  if (text == right.text)
    return false;
  float l = 0;
  float r = 0;
  return parseBoth(text, right.text, l, r) ? l < r : *this < right;
}

bool KivoValue::lessOrEqualAsNumber(const KivoValue &right) const {
  if (type != STRING || right.type != STRING)
    return *this <= right;
  if (text == right.text)
    return true;
  float l = 0;
  float r = 0;
  return parseBoth(text, right.text, l, r) ? l <= r : *this <= right;
}

bool KivoValue::isSameText(const KivoValue &right) const { return text == right.text; }

bool KivoValue::isDottedLess(const KivoValue &right) const {
  if (text == right.text)
    return false;
  KivoString left = text;
  KivoString rest = right.text;
  KivoString leftComponent;
  KivoString rightComponent;
  // Each round takes one component off both texts and the first unequal pair decides: for 1.2 and
  // 1.10, 1 equals 1, then 2 < 10 gives true.
  while (!left.isEmpty() && !rest.isEmpty()) {
    cutAtFirst(left, leftComponent, '.');
    cutAtFirst(rest, rightComponent, '.');
    const int l = stringToInt(leftComponent);
    const int r = stringToInt(rightComponent);
    if (l != r)
      return l < r;
  }
  // All shared components were equal, so the text with components left over is the greater: 1.2 is
  // less than 1.2.1, but not the reverse.
  return !rest.isEmpty();
}

// The status is written just on failure, so the caller must pass in one that is already OK.
// Booleans are stored as T or F, unlike the TRUE and FALSE of getText.
KivoString KivoValue::writeImage(KivoStatus &status) const {
  switch (type) {
  case BOOLEAN:
    return truthWord ? "T" : "F";
  case NUMBER:
    return floatToString(number);
  case GRAPHIC:
    return getGraphic().getFileName();
  case STRING:
  case FILENAME:
    return text;
  default:
    status = KivoStatus(kValueImageError, KivoString("Value"));
    return KivoString();
  }
}

KivoString KivoValue::writeEscapedImage(KivoStatus &status) const {
  if (type == STRING || type == FILENAME)
    return escapeNonAlphanumeric(text.c_str()).getText();
  return writeImage(status);
}
