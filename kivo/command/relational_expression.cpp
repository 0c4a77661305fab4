/*
 * Carries out one comparison of a condition: two operands and an operator number, read from and
 * written to the stored form. Objects in memory are filtered by select, which computes both
 * operands for each object. For a query, evaluate either settles the truth at once from two known
 * values or adds a term to the filter. Both need a complete node, and both refuse a constant
 * pattern that does not compile, using the text checkPattern stored when the operator or the right
 * operand was last set.
 */
#include "kivo/command/attribute_primary.h"
#include "kivo/command/comparisons.h"
#include "kivo/command/constant_primary.h"
#include "kivo/command/stored_form.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/regular_expression.h"

namespace {

// The position is the operator number. The same number indexes KivoValue::comparisonTable and goes
// unchanged into the query term, and decoding sets it by hand, so the order cannot change in one
// place alone.
const char *const kOperatorLetters[] = {"==", "!=", "<", "<=", ">", ">=", "=~", "!~"};

// Has to hold before the number indexes kOperatorLetters or the comparison table; neither lookup
// checks the range itself.
bool isRelational(int op) { return op >= 0 && op < kNoRelationalOperator; }

// Script and keyword attributes are computed here, not in the repository.
bool isExtensionAttribute(const GeneralPrimary &operand) {
  if (operand.typeId() != AttributePrimary::classTypeId())
    return false;
  const KivoAttribute attribute = operand.getAttribute();
  return attribute.isScript() || attribute.isKeyword();
}

// Kinds of value that a query term can carry; evaluate refuses a right value of another kind,
// among them UNDEFINED.
bool isTermValueType(int type) {
  return type == BOOLEAN || type == NUMBER || type == STRING || type == FILENAME;
}

bool isLikeOperator(int op) { return op == 6 || op == 7; }

KivoMessageId patternFaultMessage(KivoPatternFault fault) {
  switch (fault) {
  case KivoPatternFault::ClassNotClosed:
    return kMsgPatternClassNotClosed;
  case KivoPatternFault::GroupNotClosed:
    return kMsgPatternGroupNotClosed;
  case KivoPatternFault::GroupNotOpen:
    return kMsgPatternGroupNotOpen;
  case KivoPatternFault::TooManyGroups:
    return kMsgPatternTooManyGroups;
  case KivoPatternFault::BackReferenceAhead:
    return kMsgPatternBackReferenceAhead;
  case KivoPatternFault::LoneBackslash:
    return kMsgPatternLoneBackslash;
  case KivoPatternFault::MalformedCount:
    return kMsgPatternMalformedCount;
  case KivoPatternFault::CountWithoutCharacter:
    return kMsgPatternCountWithoutCharacter;
  case KivoPatternFault::StarWithoutCharacter:
    return kMsgPatternStarWithoutCharacter;
  default:
    return kMsgPatternTooLong;
  }
}

// What keeps the pattern from compiling, at which character (counted as a person counts them,
// from 1, a letter of several bytes as one); empty when it compiles.
KivoString patternProblemText(const KivoString &pattern) {
  // The problem's offset counts bytes, the message counts characters. Bytes of the form 10xxxxxx
  // continue a UTF-8 letter and are skipped: for a fault at offset 2 after one two-byte letter,
  // the first byte raises the count to 2, the second does not, and character 2 is reported.
  const KivoPatternProblem problem = findPatternProblem(pattern);
  if (problem.fault == KivoPatternFault::None)
    return {};
  int character = 1;
  for (int at = 0; at < problem.offset && at < pattern.length(); ++at)
    if ((static_cast<unsigned char>(pattern.str()[static_cast<std::size_t>(at)]) & 0xC0) != 0x80)
      ++character;
  const KivoString where =
      loadString(patternFaultMessage(problem.fault), std::to_string(character));
  return loadString(kMsgPatternNotCompiled, pattern, where);
}

// A LIKE whose pattern does not compile, or that the engine gave up on, is a failure, never a
// silent "no match".
bool compareValues(KivoStatus &status, const KivoValue &left, const KivoValue &right, int op) {
  // The LIKE operators take their own way because their match has failure results besides yes and
  // no. The table lookup relies on the caller having checked the operator with isRelational.
  if (!isLikeOperator(op))
    return (left.*KivoValue::comparisonTable[op])(right);
  const int like = left.likeMatch(right);
  // Both failure results must be dealt with before the last line, which would read them as "no
  // match" and so let !~ hold.
  if (like == kRegexStepsExhausted) {
    status = failureStatus(kIncomparableCode, FormTag::RelationalExpression,
                           loadString(kMsgPatternTooCostly));
    return false;
  }
  // Reached by patterns that are not constants, such as an attribute's value, which checkPattern
  // cannot look at beforehand.
  if (like == kRegexPatternInvalid) {
    status = KivoStatus(kIncomparableCode, patternProblemText(right.getText()));
    return false;
  }
  // Turns the match around for !~: with no match (like is 0), =~ gives false == true, so false,
  // while !~ gives false == false, so true.
  return (like == 1) == (op == 6);
}

KivoString kindOfValue(int type) {
  switch (type) {
  case BOOLEAN:
    return KivoString("a truth value");
  case NUMBER:
    return KivoString("a number");
  case FILENAME:
    return KivoString("a file name");
  case GRAPHIC:
    return KivoString("a picture");
  case UNDEFINED:
    return KivoString("no value");
  default:
    return KivoString("a text");
  }
}

// Values of two kinds: the condition's constant is most often of the wrong kind for its
// attribute (a number for a field of a comma-separated file, which is a text). A repository's
// attributes are all texts, whatever they hold, so a number or truth value never fits them.
void failIncomparable(KivoStatus &status, const GeneralPrimary &leftOperand, const KivoValue &left,
                      const KivoValue &right) {
  // Just the left side is tested for a repository attribute; with the attribute on the right the
  // general message is used.
  const bool repositoryText = left.getType() == STRING && leftOperand.hasAttribute() &&
                              leftOperand.getAttribute().getClass().getDomain().isTALQDomain();
  status = KivoStatus(kIncomparableCode,
                      repositoryText ? kMsgRepositoryTextCompared : kMsgValuesNotComparable,
                      kindOfValue(left.getType()), kindOfValue(right.getType()));
}

// Operands are owned singly, so a copied expression needs its own. A missing operand, as a failed
// decoding leaves it, stays missing.
std::unique_ptr<GeneralPrimary> copyOperand(const std::unique_ptr<GeneralPrimary> &operand) {
  return operand ? std::make_unique<GeneralPrimary>(*operand) : nullptr;
}

} // namespace

// Writes out the open ends of a pattern: "York" becomes "^.*York.*$" and "^York" becomes
// "^York.*$". An end that the pattern anchors itself is left alone.
KivoString unanchoredPattern(const KivoString &pattern) {
  const std::string &text = pattern.str();
  std::size_t caret = std::string::npos;
  bool dollar = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // The character after a backslash is skipped, so an escaped caret or dollar sign does not
    // count as an anchor.
    if (text[at] == '\\') {
      ++at;
    } else if (text[at] == '^' && caret == std::string::npos) {
      caret = at;
    } else if (text[at] == '$') {
      dollar = true;
    }
  }
  std::string out = text;
  // A caret right after '[' negates a character class and anchors nothing, so "[^a]" still gets
  // its prefix and becomes "^.*[^a].*$".
  if (caret == std::string::npos || (caret > 0 && text[caret - 1] == '['))
    out = "^.*" + out;
  if (!dollar)
    out += ".*$";
  return out;
}

// The operator number is taken as it is; encode, select and evaluate check its range before they
// use it.
RelationalExpression::RelationalExpression(const Primary &leftOperand, const Primary &rightOperand,
                                           int op)
    : left(std::make_unique<GeneralPrimary>(leftOperand)),
      right(std::make_unique<GeneralPrimary>(rightOperand)), op(op) {
  checkPattern();
}

// Takes the operator and then both operands off the front of the text, so the order of the reads
// is the order of the stored form. The ':' that encode puts between the operands is not removed
// here but left to their reading. After a failure at least one operand is null, which the other
// methods treat as an incomplete node.
RelationalExpression::RelationalExpression(KivoStatus &status, StoredFormText &text) {
  const char first = text.isEmpty() ? '\0' : text.charAt(0);
  const char second = text.length() > 1 ? text.charAt(1) : '\0';
  int length = 2;
  if (first == '!' && (second == '=' || second == '~'))
    op = second == '=' ? 1 : 7;
  else if (first == '=' && (second == '=' || second == '~'))
    op = second == '=' ? 0 : 6;
  else if (first == '<' || first == '>') {
    // Gives 2 for "<", 3 for "<=", 4 for ">" and 5 for ">=". Without the '=' the second character
    // already belongs to the left operand, so just one is removed.
    op = (first == '<' ? 2 : 4) + (second == '=' ? 1 : 0);
    length = second == '=' ? 2 : 1;
  } else {
    fail(status, kMalformedFormCode, FormTag::RelationalExpression);
    return;
  }
  text.deleteFirst(length);
  left = std::make_unique<GeneralPrimary>(status, text, false);
  if (status.isError()) {
    left.reset();
    return;
  }
  right = std::make_unique<GeneralPrimary>(status, text, false);
  if (status.isError())
    right.reset();
  else
    checkPattern();
}

RelationalExpression::RelationalExpression(const RelationalExpression &other)
    : FactorExpression(other), left(copyOperand(other.left)), right(copyOperand(other.right)),
      op(other.op), patternProblem(other.patternProblem) {}

RelationalExpression &RelationalExpression::operator=(const RelationalExpression &other) {
  if (this != &other) {
    left = copyOperand(other.left);
    right = copyOperand(other.right);
    op = other.op;
    patternProblem = other.patternProblem;
  }
  return *this;
}

// Clears the old finding first, so that replacing a bad pattern lifts the refusal. Only a constant
// text or file name is checked, since other patterns are known no earlier than their evaluation.
void RelationalExpression::checkPattern() {
  patternProblem.clear();
  if (!isLikeOperator(op) || !right || right->typeId() != ConstantPrimary::classTypeId() ||
      !right->hasValue())
    return;
  const KivoValue pattern = right->getValue();
  if (pattern.getType() == STRING || pattern.getType() == FILENAME)
    patternProblem = patternProblemText(pattern.getText());
}

RelationalExpression::~RelationalExpression() = default;

KivoClassId RelationalExpression::classTypeId() {
  static const KivoClassId id;
  return id;
}
Expression *RelationalExpression::clone() const { return new RelationalExpression(*this); }
KivoClassId RelationalExpression::typeId() const { return classTypeId(); }
// Returns a copy, or an empty operand when there is none; changing it does not change the
// expression.
GeneralPrimary RelationalExpression::getLeftOperand() const {
  return left ? *left : GeneralPrimary();
}
GeneralPrimary RelationalExpression::getRightOperand() const {
  return right ? *right : GeneralPrimary();
}
// Needs no new pattern check, because the finding depends on the operator and the right operand
// alone.
void RelationalExpression::setLeftOperand(const Primary &operand) {
  left = std::make_unique<GeneralPrimary>(operand);
}
void RelationalExpression::setRightOperand(const Primary &operand) {
  right = std::make_unique<GeneralPrimary>(operand);
  checkPattern();
}

void RelationalExpression::setRelationalOperator(int value) {
  op = value;
  checkPattern();
}

// Writes operator, left operand, ':' and right operand. After an operand fails, the text so far is
// returned with the error, so it is usable only when the status is ok.
KivoString RelationalExpression::encode(KivoStatus &status) const {
  if (!isRelational(op)) {
    fail(status, kCannotEncodeCode, FormTag::RelationalExpression);
    return {};
  }
  if (!left || !right) {
    fail(status, kInvalidNodeCode, FormTag::RelationalExpression);
    return {};
  }
  KivoString out(kOperatorLetters[op]);
  out += std::string_view(left->encode(status));
  if (status.isError())
    return out;
  out += ':';
  out += std::string_view(right->encode(status));
  return out;
}

// On failure the whole input list comes back together with the error, so the status, not the list,
// tells whether anything was filtered. The status should be ok on entry: compareValues writes it
// only on failure, and an older error would end the loop at the first comparison.
KivoObjectList RelationalExpression::select(KivoStatus &status, const KivoObjectList &objects,
                                            const KivoBindingStack &bindings) const {
  if (!isRelational(op) || !left || !right) {
    status =
        failureStatus(kInvalidNodeCode, FormTag::RelationalExpression, loadString(kMsgNoOperator));
    return objects;
  }
  if (!patternProblem.isEmpty()) {
    status = KivoStatus(kIncomparableCode, patternProblem);
    return objects;
  }
  KivoObjectList result;
  for (std::uint32_t index = 0; index < objects.Length(); ++index) {
    const KivoObject &object = objects[index];
    // An undefined object ends the list; objects after it are not looked at.
    if (object.isUndefined())
      break;
    // An object whose operands cannot be computed is left out, not an error.
    KivoStatus valueStatus;
    const KivoValue leftValue = left->evaluateOn(valueStatus, object, bindings);
    if (valueStatus.isError())
      continue;
    const KivoValue rightValue = right->evaluateOn(valueStatus, object, bindings);
    if (valueStatus.isError())
      continue;
    // An undefined right value is caught as well, since its type then differs from the left one.
    // One such pair fails the whole selection, unlike an operand that cannot be computed.
    if (leftValue.getType() == UNDEFINED || leftValue.getType() != rightValue.getType()) {
      failIncomparable(status, *left, leftValue, rightValue);
      return objects;
    }
    const bool chosen = compareValues(status, leftValue, rightValue, op);
    if (status.isError())
      return objects;
    if (chosen)
      result.Append(object);
  }
  status = okStatus();
  return result;
}

void RelationalExpression::evaluate(KivoStatus &status, const KivoBindingStack &bindings,
                                    int &truth, host::talq::QueryFilter *filter) const {
  // Comes before truth is set, so after this failure truth still holds the caller's value.
  if ((left && isExtensionAttribute(*left)) || (right && isExtensionAttribute(*right))) {
    fail(status, kNotExpressibleCode, FormTag::DomainExtensions);
    return;
  }
  truth = kTruthUndecided;
  if (status.isError())
    return;
  if (!isRelational(op) || !left || !right) {
    status =
        failureStatus(kInvalidNodeCode, FormTag::RelationalExpression, loadString(kMsgNoOperator));
    return;
  }
  if (!patternProblem.isEmpty()) {
    status = KivoStatus(kIncomparableCode, patternProblem);
    return;
  }
  const KivoValue leftValue = left->evaluate(status, bindings);
  if (status.isError())
    return;
  const KivoValue rightValue = right->evaluate(status, bindings);
  if (status.isError())
    return;
  // Two known values are compared at once, and the filter gets no term. If the comparison fails,
  // truth stays undecided.
  if (leftValue.getType() != UNDEFINED && rightValue.getType() != UNDEFINED) {
    if (leftValue.getType() != rightValue.getType()) {
      failIncomparable(status, *left, leftValue, rightValue);
      return;
    }
    const bool holds = compareValues(status, leftValue, rightValue, op);
    if (status.isOk())
      truth = holds ? kTruthTrue : kTruthFalse;
    return;
  }
  // Only "attribute of the queried objects, compared with a known value" becomes a term.
  if (leftValue.getType() != UNDEFINED || !isTermValueType(rightValue.getType())) {
    fail(status, kInvalidNodeCode, FormTag::RelationalExpression);
    return;
  }
  const KivoString name = left->describe(status);
  if (status.isError())
    return;
  KivoString value = rightValue.writeImage(status);
  if (status.isError())
    return;
  if (op == 6 || op == 7)
    value = unanchoredPattern(value);
  // The term sits in an AND group of its own, and truth stays undecided because the query has to
  // settle it.
  host::talq::QueryFilter *group = requireFilter(filter).addGroup(host::talq::kAndGroup);
  group->addTerm(name.str(), op, value.str());
}
