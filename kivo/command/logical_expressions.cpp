/*
 * Combines conditions: two joined by and/or, one negated, and one in parentheses. Each node owns
 * its parts as predicate envelopes, and an absent part makes the operations fail instead of being
 * skipped. select() asks the parts about objects in memory, while evaluate() works out a truth
 * value and writes what remains undecided into nested filter groups. Stored forms are read by the
 * same path throughout: the node's letter is removed first, then the parts are decoded from the
 * same text, which each step shortens.
 */
#include "kivo/command/logical_expressions.h"

#include "kivo/command/stored_form.h"
#include "kivo/foundation/messages.h"

namespace {

// A missing part stays missing in the copy, so the copy is refused in the same places as the
// original.
std::unique_ptr<GeneralPredicate> copyPart(const std::unique_ptr<GeneralPredicate> &part) {
  return part ? std::make_unique<GeneralPredicate>(*part) : nullptr;
}

std::unique_ptr<GeneralPredicate> wrap(const Expression &condition) {
  return std::make_unique<GeneralPredicate>(condition);
}

// The qualified call reaches the base version, which supplies the empty predicate for all the
// getters here. A plain self.getLeft() would be dispatched back to LogicalExpression::getLeft()
// and from there to this function again, without end.
GeneralPredicate partOrEmpty(const std::unique_ptr<GeneralPredicate> &part,
                             const Expression &self) {
  return part ? *part : self.Expression::getLeft();
}

// Removes the node's letter, or fails with its tag when the text does not begin with it.
bool takeLetter(KivoStatus &status, StoredFormText &text, const char *letters, FormTag tag) {
  if (text.isEmpty() || KivoString(letters).find(text.charAt(0)) < 0)
    return fail(status, kMalformedFormCode, tag);
  text.deleteFirst(1);
  return true;
}

KivoString encodePart(KivoStatus &status, const std::unique_ptr<GeneralPredicate> &part,
                      FormTag tag) {
  if (!part) {
    fail(status, kInvalidNodeCode, tag);
    return {};
  }
  return part->encode(status);
}

// select() takes lists, so a single object is wrapped to ask about it alone; a result that is not
// empty then means yes.
KivoObjectList one(const KivoObject &object) {
  KivoObjectList list;
  list.Append(object);
  return list;
}

} // namespace

// The operator is stored unchecked; encode() and select() refuse a value other than and/or.
LogicalExpression::LogicalExpression(const Expression &leftPart, const Expression &rightPart,
                                     int op)
    : left(wrap(leftPart)), right(wrap(rightPart)), op(op) {}

LogicalExpression::LogicalExpression(KivoStatus &status, StoredFormText &text) {
  // The letter is kept before takeLetter() removes it from the text, because it decides the
  // operator.
  const char letter = text.isEmpty() ? '\0' : text.charAt(0);
  if (!takeLetter(status, text, "AO", FormTag::LogicalExpression))
    return;
  op = letter == 'A' ? kAndOperator : kOrOperator;
  if (!decodePart(status, text, left))
    return;
  // When the second part fails, the first is dropped too, so the node does not remain with one
  // side only.
  if (!decodePart(status, text, right))
    left.reset();
}

LogicalExpression::LogicalExpression(const LogicalExpression &other)
    : Expression(other), left(copyPart(other.left)), right(copyPart(other.right)), op(other.op) {}

LogicalExpression &LogicalExpression::operator=(const LogicalExpression &other) {
  if (this != &other) {
    left = copyPart(other.left);
    right = copyPart(other.right);
    op = other.op;
  }
  return *this;
}

LogicalExpression::~LogicalExpression() = default;

KivoClassId LogicalExpression::classTypeId() {
  static const KivoClassId id;
  return id;
}
Expression *LogicalExpression::clone() const { return new LogicalExpression(*this); }
KivoClassId LogicalExpression::typeId() const { return classTypeId(); }
GeneralPredicate LogicalExpression::getLeft() const { return partOrEmpty(left, *this); }
GeneralPredicate LogicalExpression::getRight() const { return partOrEmpty(right, *this); }
void LogicalExpression::setLeft(const Expression &condition) { left = wrap(condition); }
void LogicalExpression::setRight(const Expression &condition) { right = wrap(condition); }

KivoString LogicalExpression::encode(KivoStatus &status) const {
  // Checked before anything is written, since the letter could not be chosen otherwise. The full
  // form is 'A' or 'O', the left part, ':' and the right part; if a part fails, the text is cut
  // short and only the status tells.
  if (op != kAndOperator && op != kOrOperator) {
    fail(status, kMalformedFormCode, FormTag::LogicalExpression);
    return {};
  }
  KivoString out(op == kAndOperator ? 'A' : 'O');
  out += std::string_view(encodePart(status, left, FormTag::LogicalExpression));
  if (status.isError())
    return out;
  out += ':';
  out += std::string_view(encodePart(status, right, FormTag::LogicalExpression));
  return out;
}

KivoObjectList LogicalExpression::select(KivoStatus &status, const KivoObjectList &objects,
                                         const KivoBindingStack &bindings) const {
  KivoObjectList result;
  if ((op != kAndOperator && op != kOrOperator) || !left || !right) {
    status =
        failureStatus(kInvalidNodeCode, FormTag::LogicalExpression, loadString(kMsgNoOperator));
    return result;
  }
  // Needed for an empty list, where no part is asked and so nothing else would set the status.
  status = okStatus();
  for (std::uint32_t index = 0; index < objects.Length(); ++index) {
    const KivoObjectList candidate = one(objects[index]);
    // The second part is asked only when the first does not already decide.
    const bool first = left->select(status, candidate, bindings).Length() > 0;
    if (status.isError())
      return result;
    bool chosen = first;
    // The second part matters when the first is true under "and" or false under "or". For "and"
    // with a false first part, false == true does not hold, so `chosen` stays false; for "or" with
    // a true one, true == false does not hold, so it stays true. Errors that the second part would
    // raise for such an object do not occur.
    if (first == (op == kAndOperator)) {
      chosen = right->select(status, candidate, bindings).Length() > 0;
      if (status.isError())
        return result;
    }
    if (chosen)
      result.Append(objects[index]);
  }
  return result;
}

// The caller must pass `truth` as undecided: any other value is taken as an answer already found,
// and the node does nothing.
void LogicalExpression::evaluate(KivoStatus &status, const KivoBindingStack &bindings, int &truth,
                                 host::talq::QueryFilter *filter) const {
  if (status.isError() || truth != kTruthUndecided)
    return;
  if (!left || !right) {
    fail(status, kInvalidNodeCode, FormTag::LogicalExpression);
    return;
  }
  host::talq::QueryFilter &parent = requireFilter(filter);
  // The group has to exist before the parts are evaluated, because they write their terms into it.
  // On a failure it stays in the parent, so the filter is meant for use only when the status is
  // good.
  host::talq::QueryFilter *group =
      parent.addGroup(op == kOrOperator ? host::talq::kOrGroup : host::talq::kAndGroup);
  // Each part gets a fresh undecided value, as a nested and/or node would return at once on any
  // other.
  int leftTruth = kTruthUndecided;
  left->evaluate(status, bindings, leftTruth, group);
  if (status.isError())
    return;
  // Passing undecided for the right part asks whether the left one settles the result alone. If
  // so, the right part is not evaluated, and a node there that cannot be turned into a filter,
  // such as a negation, causes no failure.
  truth = combineTruthValues(leftTruth, op, kTruthUndecided);
  if (truth != kTruthUndecided) {
    parent.removeGroup(group);
    return;
  }
  int rightTruth = kTruthUndecided;
  right->evaluate(status, bindings, rightTruth, group);
  if (status.isError())
    return;
  truth = combineTruthValues(leftTruth, op, rightTruth);
  // A decided result needs no condition in the query, so the group is taken out with all the terms
  // the parts wrote. If it stays undecided, the group remains and the query settles the rest.
  if (truth != kTruthUndecided)
    parent.removeGroup(group);
}

NotExpression::NotExpression(const Expression &condition) : negated(wrap(condition)) {}

// If the letter is wrong, no part is set and the node is refused by later calls.
NotExpression::NotExpression(KivoStatus &status, StoredFormText &text) {
  if (takeLetter(status, text, "N", FormTag::NotExpression))
    decodePart(status, text, negated);
}

NotExpression::NotExpression(const NotExpression &other)
    : TermExpression(other), negated(copyPart(other.negated)) {}

NotExpression &NotExpression::operator=(const NotExpression &other) {
  if (this != &other)
    negated = copyPart(other.negated);
  return *this;
}

NotExpression::~NotExpression() = default;

KivoClassId NotExpression::classTypeId() {
  static const KivoClassId id;
  return id;
}
Expression *NotExpression::clone() const { return new NotExpression(*this); }
KivoClassId NotExpression::typeId() const { return classTypeId(); }
GeneralPredicate NotExpression::getNegated() const { return partOrEmpty(negated, *this); }
void NotExpression::setNegated(const Expression &condition) { negated = wrap(condition); }

KivoString NotExpression::encode(KivoStatus &status) const {
  KivoString out("N");
  out += std::string_view(encodePart(status, negated, FormTag::NotExpression));
  return out;
}

// Takes the complement: it starts from all the objects and removes those the inner condition
// selects. On a failure the full list comes back, so the status must be checked first.
KivoObjectList NotExpression::select(KivoStatus &status, const KivoObjectList &objects,
                                     const KivoBindingStack &bindings) const {
  KivoObjectList result = objects;
  if (!negated) {
    fail(status, kInvalidNodeCode, FormTag::NotExpression);
    return result;
  }
  const KivoObjectList selected = negated->select(status, objects, bindings);
  if (status.isError())
    return result;
  for (std::uint32_t index = 0; index < selected.Length(); ++index) {
    // The position is looked up anew for each object, since every removal shifts those behind it.
    // One entry is removed for each one selected: from a, b, a with both a's selected, the first
    // pass leaves b, a and the second leaves b.
    const int at = result.Location(selected[index]);
    if (at >= 0)
      result.Remove(static_cast<std::uint32_t>(at));
  }
  return result;
}

// A negation is never written to a filter; it works only through select().
void NotExpression::evaluate(KivoStatus &status, const KivoBindingStack &, int &truth,
                             host::talq::QueryFilter *) const {
  truth = kTruthUndecided;
  fail(status, kInvalidNodeCode, FormTag::NotExpression);
}

ParenExpression::ParenExpression(const Expression &condition) : inner(wrap(condition)) {}

ParenExpression::ParenExpression(KivoStatus &status, StoredFormText &text) {
  if (takeLetter(status, text, "P", FormTag::ParenExpression))
    decodePart(status, text, inner);
}

ParenExpression::ParenExpression(const ParenExpression &other)
    : FactorExpression(other), inner(copyPart(other.inner)) {}

ParenExpression &ParenExpression::operator=(const ParenExpression &other) {
  if (this != &other)
    inner = copyPart(other.inner);
  return *this;
}

ParenExpression::~ParenExpression() = default;

KivoClassId ParenExpression::classTypeId() {
  static const KivoClassId id;
  return id;
}
Expression *ParenExpression::clone() const { return new ParenExpression(*this); }
KivoClassId ParenExpression::typeId() const { return classTypeId(); }
GeneralPredicate ParenExpression::getInner() const { return partOrEmpty(inner, *this); }
void ParenExpression::setInner(const Expression &condition) { inner = wrap(condition); }

// The parentheses are kept as a node with its own letter, so the grouping survives when the form
// is read back.
KivoString ParenExpression::encode(KivoStatus &status) const {
  KivoString out("P");
  out += std::string_view(encodePart(status, inner, FormTag::ParenExpression));
  return out;
}

// Without an inner condition the objects come back unchanged along with the error.
KivoObjectList ParenExpression::select(KivoStatus &status, const KivoObjectList &objects,
                                       const KivoBindingStack &bindings) const {
  if (!inner) {
    fail(status, kInvalidNodeCode, FormTag::ParenExpression);
    return objects;
  }
  return inner->select(status, objects, bindings);
}

void ParenExpression::evaluate(KivoStatus &status, const KivoBindingStack &bindings, int &truth,
                               host::talq::QueryFilter *filter) const {
  if (!inner) {
    truth = kTruthUndecided;
    fail(status, kInvalidNodeCode, FormTag::ParenExpression);
    return;
  }
  // The filter is passed on as it is: and/or nodes inside add their own groups, so the parentheses
  // need none. `truth` is passed on too, so what the caller put in it reaches the inner condition.
  inner->evaluate(status, bindings, truth, filter);
}
