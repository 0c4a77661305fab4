/*
 * Turns the code letters of display modifiers into small integers and back, and uses them to
 * change how a value is shown. A code is the index of its letter in an alphabet below, so
 * decoding, encoding and range checks rest on the same strings. Constructors take their letters
 * off the front of the caller's text, which leaves the rest for the next reader, and encode writes
 * them in the same order. Outcomes travel in the KivoStatus argument; an apply that fails hands
 * back the value it was given.
 */
#include "kivo/command/display_modifiers.h"

#include "kivo/command/stored_form.h"
#include "kivo/foundation/text_utilities.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The letters of each code, indexed by the code.
constexpr const char *kCaseLetters = "ACUL";
// The order must match KivoNumberFormat, F being 0 and W 3; moving a letter would change what
// stored forms mean.
constexpr const char *kNumberFormatLetters = "FIRW";
constexpr const char *kPunctuationLetters = "AN";
constexpr const char *kSpacingLetters = "AP";
constexpr const char *kGraphicModeLetters = "AS";
constexpr const char *kLinkKindLetters = "ISP";

// The code of the letter at `index` of the text, or -1.
int codeAt(const KivoString &text, int index, const char *letters) {
  // strchr also finds the alphabet's terminator, so a NUL in the text would otherwise come back as
  // a code one past the last letter, 4 for "ACUL". The length test lets callers ask past the end.
  if (index >= text.length() || text.charAt(index) == '\0')
    return -1;
  const char *found = std::strchr(letters, text.charAt(index));
  return found ? static_cast<int>(found - letters) : -1;
}

bool inRange(int code, const char *letters) {
  return code >= 0 && code < static_cast<int>(std::strlen(letters));
}

// Appends the code's letter; false when the code has none.
bool appendLetter(KivoString &out, int code, const char *letters) {
  if (!inRange(code, letters))
    return false;
  out += letters[code];
  return true;
}

// The letter and the code letters at the front of the text, each with its alphabet. The
// letters are removed only when all of them are right.
bool decodeLetters(KivoStatus &status, KivoString &text, char letter,
                   std::initializer_list<std::pair<int *, const char *>> codes, FormTag tag) {
  if (text.isEmpty() || text.charAt(0) != letter)
    return fail(status, kMalformedFormCode, tag);
  int index = 1;
  // Codes are stored as they are found, so when a later letter is wrong the earlier targets have
  // already changed, though the text has not: "NIX" sets the format to 1, then fails on X.
  for (const auto &[code, letters] : codes) {
    const int value = codeAt(text, index++, letters);
    if (value < 0)
      return fail(status, kMalformedFormCode, tag);
    *code = value;
  }
  // index now counts the leading letter and the codes read, 3 for "NIU"; what follows them moves
  // to the front.
  text.deleteCount(0, index);
  status = okStatus();
  return true;
}

KivoString encodeLetters(KivoStatus &status, char letter,
                         std::initializer_list<std::pair<int, const char *>> codes, FormTag tag) {
  KivoString out(letter);
  for (const auto &[code, letters] : codes) {
    // A code without a letter ends the writing, and the letters so far are returned with the
    // error: 'N' with format 1 and case 9 gives "NI".
    if (!appendLetter(out, code, letters)) {
      fail(status, kCannotEncodeCode, tag);
      return out;
    }
  }
  status = okStatus();
  return out;
}

// False for a case code out of range.
bool changeCase(int caseCode, KivoString &text) {
  switch (caseCode) {
  case CASE_UNCHANGED:
    return true;
  case CASE_CAPITALISED:
    text = toTitleCase(text);
    return true;
  case CASE_UPPER:
    text = toUpperLetters(text);
    return true;
  case CASE_LOWER:
    text = toLowerLetters(text);
    return true;
  default:
    return false;
  }
}

// Truncation toward zero, held within the 32-bit range so that huge numbers stay defined.
std::int32_t truncateToInt(float number) {
  // NaN compares false with both limits below, so without this test it would reach the cast, which
  // is undefined for it.
  if (std::isnan(number))
    return 0;
  // In double the limits are exact, while 2147483647 as a float rounds up to 2147483648.
  // Infinities are caught by the comparisons too. So 2.9 gives 2, -2.9 gives -2 and 3e9 gives
  // 2147483647.
  const double truncated = std::trunc(static_cast<double>(number));
  if (truncated >= std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (truncated <= std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(truncated);
}

KivoValue wrongType(KivoStatus &status, const KivoValue &value, FormTag tag) {
  fail(status, kWrongValueTypeCode, tag);
  return value;
}

KivoValue outOfRange(KivoStatus &status, const KivoValue &value, FormTag tag) {
  fail(status, kNotFoundCode, tag);
  return value;
}

KivoValue textValue(KivoStatus &status, const KivoString &text) {
  status = okStatus();
  return KivoValue(text, false);
}

} // namespace

// Booleans.

BooleanModifier::BooleanModifier(KivoStatus &status, KivoString &text) {
  decodeLetters(status, text, 'B', {{&caseCode, kCaseLetters}}, FormTag::BooleanModifier);
}

BooleanModifier::BooleanModifier(int caseCode) : caseCode(caseCode) {}

KivoClassId BooleanModifier::classTypeId() {
  static const KivoClassId id;
  return id;
}
Modifier *BooleanModifier::clone() const { return new BooleanModifier(*this); }
KivoClassId BooleanModifier::typeId() const { return classTypeId(); }
int BooleanModifier::getCase() const { return caseCode; }
void BooleanModifier::setCase(int code) { caseCode = code; }

KivoString BooleanModifier::encode(KivoStatus &status) const {
  return encodeLetters(status, 'B', {{caseCode, kCaseLetters}}, FormTag::BooleanModifier);
}

KivoValue BooleanModifier::apply(KivoStatus &status, const KivoValue &value) const {
  if (value.getType() != BOOLEAN)
    return wrongType(status, value, FormTag::BooleanModifier);
  KivoString text(value.getBoolean() ? "true" : "false");
  if (!changeCase(caseCode, text))
    return outOfRange(status, value, FormTag::BooleanModifier);
  return textValue(status, text);
}

// Numbers.

NumberModifier::NumberModifier(KivoStatus &status, KivoString &text) {
  // The format letter comes before the case letter, here and in encode: "NRL" reads as format 2
  // and case 3.
  decodeLetters(status, text, 'N', {{&format, kNumberFormatLetters}, {&caseCode, kCaseLetters}},
                FormTag::NumberModifier);
}

NumberModifier::NumberModifier(int format, int caseCode) : format(format), caseCode(caseCode) {}

KivoClassId NumberModifier::classTypeId() {
  static const KivoClassId id;
  return id;
}
Modifier *NumberModifier::clone() const { return new NumberModifier(*this); }
KivoClassId NumberModifier::typeId() const { return classTypeId(); }
int NumberModifier::getNumberFormat() const { return format; }
int NumberModifier::getCase() const { return caseCode; }
void NumberModifier::setNumberFormat(int code) { format = code; }
void NumberModifier::setCase(int code) { caseCode = code; }

KivoString NumberModifier::encode(KivoStatus &status) const {
  return encodeLetters(status, 'N', {{format, kNumberFormatLetters}, {caseCode, kCaseLetters}},
                       FormTag::NumberModifier);
}

KivoValue NumberModifier::apply(KivoStatus &status, const KivoValue &value) const {
  if (value.getType() != NUMBER)
    return wrongType(status, value, FormTag::NumberModifier);
  KivoString text;
  switch (format) {
  case NUMBER_THREE_DECIMALS:
    text = floatToString(value.getNumber());
    break;
  case NUMBER_INTEGER:
    text = intToString(truncateToInt(value.getNumber()));
    break;
  // R and W give the same text; the difference between them lives on in encode and
  // getNumberFormat, not in the result.
  case NUMBER_INTEGER_DECIMALS_R:
  case NUMBER_INTEGER_DECIMALS_W:
    text = intToDecimalString(truncateToInt(value.getNumber()));
    break;
  default:
    return outOfRange(status, value, FormTag::NumberModifier);
  }
  if (!changeCase(caseCode, text))
    return outOfRange(status, value, FormTag::NumberModifier);
  return textValue(status, text);
}

// Pictures.

GraphicModifier::GraphicModifier(KivoStatus &status, KivoString &text) {
  decodeLetters(status, text, 'G', {{&mode, kGraphicModeLetters}, {&caseCode, kCaseLetters}},
                FormTag::GraphicModifier);
}

GraphicModifier::GraphicModifier(int mode, int caseCode) : mode(mode), caseCode(caseCode) {}

KivoClassId GraphicModifier::classTypeId() {
  static const KivoClassId id;
  return id;
}
Modifier *GraphicModifier::clone() const { return new GraphicModifier(*this); }
KivoClassId GraphicModifier::typeId() const { return classTypeId(); }
int GraphicModifier::getGraphicMode() const { return mode; }
int GraphicModifier::getCase() const { return caseCode; }
void GraphicModifier::setGraphicMode(int code) { mode = code; }
void GraphicModifier::setCase(int code) { caseCode = code; }

KivoString GraphicModifier::encode(KivoStatus &status) const {
  return encodeLetters(status, 'G', {{mode, kGraphicModeLetters}, {caseCode, kCaseLetters}},
                       FormTag::GraphicModifier);
}

// Accepts a value of any type and does not look at the codes, so one out of range is refused by
// encode alone.
KivoValue GraphicModifier::apply(KivoStatus &status, const KivoValue &value) const {
  status = okStatus();
  return value;
}

// Texts.

StringModifier::StringModifier(KivoStatus &status, KivoString &text) {
  if (!decodeLetters(status, text, 'S',
                     {{&caseCode, kCaseLetters}, {&punctuation, kPunctuationLetters}},
                     FormTag::StringModifier))
    return;
  // Three letters are gone by now and the status is ok, so index 0 is the character after them.
  // "SUNP" gives spacing 1; "SUN:" keeps spacing 0 and leaves the ':' in the text for the next
  // reader. A missing spacing letter is therefore no error.
  const int spacingCode = codeAt(text, 0, kSpacingLetters);
  if (spacingCode >= 0) {
    spacing = spacingCode;
    text.deleteAt(0);
  }
}

StringModifier::StringModifier(int caseCode, int punctuation, int spacing)
    : caseCode(caseCode), punctuation(punctuation), spacing(spacing) {}

KivoClassId StringModifier::classTypeId() {
  static const KivoClassId id;
  return id;
}
Modifier *StringModifier::clone() const { return new StringModifier(*this); }
KivoClassId StringModifier::typeId() const { return classTypeId(); }
int StringModifier::getCase() const { return caseCode; }
int StringModifier::getPunctuation() const { return punctuation; }
int StringModifier::getSpacing() const { return spacing; }
void StringModifier::setCase(int code) { caseCode = code; }
void StringModifier::setPunctuation(int code) { punctuation = code; }
void StringModifier::setSpacing(int code) { spacing = code; }

KivoString StringModifier::encode(KivoStatus &status) const {
  // The spacing letter is written even if the decoded form had none, so "SUA" comes back as
  // "SUAA".
  return encodeLetters(
      status, 'S',
      {{caseCode, kCaseLetters}, {punctuation, kPunctuationLetters}, {spacing, kSpacingLetters}},
      FormTag::StringModifier);
}

KivoValue StringModifier::apply(KivoStatus &status, const KivoValue &value) const {
  if (value.getType() != STRING)
    return wrongType(status, value, FormTag::StringModifier);
  // Further down both codes are merely compared with 1, so without this check a code such as 5
  // would act like 0 instead of failing.
  if (!inRange(punctuation, kPunctuationLetters) || !inRange(spacing, kSpacingLetters))
    return outOfRange(status, value, FormTag::StringModifier);
  KivoString text = crLfToCr(value.getText());
  if (punctuation == 1)
    text = punctuationToBlanks(text);
  if (!changeCase(caseCode, text))
    return outOfRange(status, value, FormTag::StringModifier);
  // Runs after the punctuation step, so that blanks put in for punctuation are collapsed too; done
  // earlier, it would miss them.
  if (spacing == 1)
    text = collapseWhiteSpace(text);
  return textValue(status, text);
}

// Links.

LinkModifier::LinkModifier(KivoStatus &status, KivoString &text, int valueType) {
  // Lives until the constructor ends, so this level still counts while the inner modifier is
  // decoded below. That is how links within links add up to the limit that refuse checks.
  const StoredFormNesting level;
  if (level.refuse(status, FormTag::LinkModifier))
    return;
  // The text now starts at the inner modifier, whose constructor reports into the same status.
  // inner stays null when the link's own letters are wrong, hence the null tests in the methods
  // below, but it is set even if the inner decode fails.
  if (decodeLetters(status, text, 'L', {{&linkKind, kLinkKindLetters}}, FormTag::LinkModifier))
    inner = std::make_unique<GeneralModifier>(status, text, valueType);
}

LinkModifier::LinkModifier(const Modifier &innerModifier, int linkKind)
    : linkKind(linkKind), inner(std::make_unique<GeneralModifier>(innerModifier)) {}

LinkModifier::LinkModifier(const LinkModifier &other)
    : Modifier(other), linkKind(other.linkKind),
      inner(other.inner ? std::make_unique<GeneralModifier>(*other.inner) : nullptr) {}

LinkModifier &LinkModifier::operator=(const LinkModifier &other) {
  if (this != &other) {
    Modifier::operator=(other);
    linkKind = other.linkKind;
    // The new envelope is complete before the old one is released, so other may be a link held
    // inside this one.
    inner = other.inner ? std::make_unique<GeneralModifier>(*other.inner) : nullptr;
  }
  return *this;
}

LinkModifier::~LinkModifier() = default;

KivoClassId LinkModifier::classTypeId() {
  static const KivoClassId id;
  return id;
}
Modifier *LinkModifier::clone() const { return new LinkModifier(*this); }
KivoClassId LinkModifier::typeId() const { return classTypeId(); }
int LinkModifier::getLinkKind() const { return linkKind; }

GeneralModifier LinkModifier::getInnerModifier() const {
  return inner ? *inner : Modifier::getInnerModifier();
}

int LinkModifier::getFlags() const { return flags != 0 || !inner ? flags : inner->getFlags(); }

// Tests the flags, not the text, so that both getters answer from the same modifier: with flags 0,
// the link's own text is passed over for the inner one's.
KivoString LinkModifier::getText() const { return flags != 0 || !inner ? text : inner->getText(); }

void LinkModifier::setLinkKind(int code) { linkKind = code; }

void LinkModifier::setInnerModifier(const Modifier &innerModifier) {
  inner = std::make_unique<GeneralModifier>(innerModifier);
}

KivoString LinkModifier::encode(KivoStatus &status) const {
  KivoString out =
      encodeLetters(status, 'L', {{linkKind, kLinkKindLetters}}, FormTag::LinkModifier);
  // The inner encode below reports into the same status and could replace this error with ok.
  if (status.isError())
    return out;
  if (!inner) {
    fail(status, kInvalidNodeCode, FormTag::LinkModifier);
    return out;
  }
  // The view points into a temporary that lives to the end of this statement, long enough for the
  // append. Link kind 1 around a modifier encoded as "BU" gives "LSBU".
  out += std::string_view(inner->encode(status));
  return out;
}

KivoValue LinkModifier::apply(KivoStatus &status, const KivoValue &value) const {
  status = okStatus();
  return value;
}
