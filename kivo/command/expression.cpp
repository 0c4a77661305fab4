/*
 * Supplies what condition nodes share: answers for parts a node lacks, the table that joins truth
 * values, and the envelope that owns one node. Decoding looks at the first letter, builds the
 * matching node class and lets it read the text; decodePart does the same for a part of a node.
 * From then on the envelope passes calls to its node, and encode, select and evaluate fail the
 * status when there is none. Copying an envelope clones its node, so two envelopes do not share
 * one.
 */
#include "kivo/command/expression.h"

#include "host/com/com_error.h"
#include "host/com/hresult.h"
#include "kivo/command/comparisons.h"
#include "kivo/command/logical_expressions.h"
#include "kivo/command/stored_form.h"

// Each unordered pair of truth values has one row per operator, and the loop matches a row either
// way round. And of 1 and 2 meets the row 2, 1 and yields 1, since one false part settles it
// whatever the other turns out to be; Or of the same pair stays 2.
int combineTruthValues(int left, int op, int right) {
  struct Row {
    int op, first, second, result;
  };
  static const Row rows[] = {
      {kAndOperator, 2, 2, 2}, {kAndOperator, 2, 0, 2}, {kAndOperator, 2, 1, 1},
      {kAndOperator, 0, 0, 0}, {kAndOperator, 0, 1, 1}, {kAndOperator, 1, 1, 1},
      {kOrOperator, 2, 2, 2},  {kOrOperator, 2, 0, 0},  {kOrOperator, 2, 1, 2},
      {kOrOperator, 0, 0, 0},  {kOrOperator, 0, 1, 0},  {kOrOperator, 1, 1, 1},
  };
  for (const Row &row : rows) {
    if (row.op == op &&
        ((row.first == left && row.second == right) || (row.first == right && row.second == left)))
      return row.result;
  }
  // Reached for an operator or truth value outside the table, such as kNoLogicalOperator.
  return kTruthUndecided;
}

host::talq::QueryFilter &requireFilter(host::talq::QueryFilter *filter) {
  if (!filter)
    throw host::com::ComError(host::com::E_POINTER);
  return *filter;
}

bool decodePart(KivoStatus &status, StoredFormText &text, std::unique_ptr<GeneralPredicate> &slot) {
  slot = std::make_unique<GeneralPredicate>(status, text);
  // The constructor yields an envelope even when decoding fails, so the status decides, and
  // emptying the slot keeps a failed part from being taken for a usable one.
  if (status.isOk())
    return true;
  slot.reset();
  return false;
}

Expression::~Expression() = default;

bool Expression::hasSourceName() const { return false; }
// Wraps a clone, so changing the answer does not alter this node. A walk down the left parts
// cannot wait for an empty answer, because a node without one keeps returning itself.
GeneralPredicate Expression::getLeft() const { return GeneralPredicate(*this); }
GeneralPredicate Expression::getRight() const { return GeneralPredicate(*this); }
int Expression::getLogicalOperator() const { return kNoLogicalOperator; }
GeneralPredicate Expression::getNegated() const { return GeneralPredicate(*this); }
GeneralPredicate Expression::getInner() const { return GeneralPredicate(*this); }
GeneralPrimary Expression::getLeftOperand() const { return GeneralPrimary(); }
GeneralPrimary Expression::getRightOperand() const { return GeneralPrimary(); }
int Expression::getRelationalOperator() const { return kNoRelationalOperator; }
KivoOperandList Expression::getOperandList() const { return {}; }
KivoString Expression::getSourceName() const { return {}; }
KivoClass Expression::getSourceClass() const { return {}; }
KivoClass Expression::getTargetClass() const { return {}; }
void Expression::setLeft(const Expression &) {}
void Expression::setRight(const Expression &) {}
void Expression::setLogicalOperator(int) {}
void Expression::setNegated(const Expression &) {}
void Expression::setInner(const Expression &) {}
void Expression::setLeftOperand(const Primary &) {}
void Expression::setRightOperand(const Primary &) {}
void Expression::setRelationalOperator(int) {}
void Expression::setOperandList(const KivoOperandList &) {}
void Expression::setSource(const std::optional<KivoString> &, const std::optional<KivoClass> &) {}
void Expression::setTargetClass(const KivoClass &) {}

GeneralPredicate::GeneralPredicate(KivoStatus &status, KivoString &text) {
  readFront(text, [&](StoredFormText &reader) { decode(status, reader); });
}

GeneralPredicate::GeneralPredicate(KivoStatus &status, StoredFormText &text) {
  decode(status, text);
}

void GeneralPredicate::decode(KivoStatus &status, StoredFormText &text) {
  // Lives until decode returns, so this level still counts while the node's constructor decodes
  // conditions nested inside it.
  const StoredFormNesting level;
  if (level.refuse(status, FormTag::GeneralPredicate))
    return;
  // Looks without removing: the node's constructor gets the text with its letter still in front.
  // Empty text becomes '\0', matches no case and ends as a malformed form.
  const char first = text.isEmpty() ? '\0' : text.charAt(0);
  switch (first) {
  case '!':
  case '<':
  case '=':
  case '>':
    // condition is set even if the node's constructor fails the status, so a node being present
    // does not prove that the decode worked.
    condition = std::make_unique<RelationalExpression>(status, text);
    break;
  case 'A':
  case 'O':
    condition = std::make_unique<LogicalExpression>(status, text);
    break;
  case 'C':
    condition = std::make_unique<IsExpression>(status, text);
    break;
  case 'I':
    condition = std::make_unique<InExpression>(status, text);
    break;
  case 'N':
    condition = std::make_unique<NotExpression>(status, text);
    break;
  case 'P':
    condition = std::make_unique<ParenExpression>(status, text);
    break;
  default:
    fail(status, kMalformedFormCode, FormTag::GeneralPredicate);
  }
}

GeneralPredicate::GeneralPredicate(const Expression &held) : condition(held.clone()) {}

GeneralPredicate::GeneralPredicate(const GeneralPredicate &other)
    : Expression(other), condition(other.condition ? other.condition->clone() : nullptr) {}

GeneralPredicate &GeneralPredicate::operator=(const GeneralPredicate &other) {
  // The clone is made before reset deletes the old node, so a part of this same tree can be
  // assigned to it.
  if (this != &other)
    condition.reset(other.condition ? other.condition->clone() : nullptr);
  return *this;
}

GeneralPredicate::~GeneralPredicate() = default;

Expression *GeneralPredicate::clone() const { return new GeneralPredicate(*this); }

// The forwarders below answer as the base does for an empty envelope.
#define KIVO_FORWARD(call, fallback) return condition ? condition->call : fallback

// Answers with the held node's id, so a type test sees through the envelope, and through nested
// envelopes too.
KivoClassId GeneralPredicate::typeId() const { KIVO_FORWARD(typeId(), nullClassId()); }
bool GeneralPredicate::hasSourceName() const { KIVO_FORWARD(hasSourceName(), false); }
GeneralPredicate GeneralPredicate::getLeft() const { KIVO_FORWARD(getLeft(), *this); }
GeneralPredicate GeneralPredicate::getRight() const { KIVO_FORWARD(getRight(), *this); }
int GeneralPredicate::getLogicalOperator() const {
  KIVO_FORWARD(getLogicalOperator(), kNoLogicalOperator);
}
GeneralPredicate GeneralPredicate::getNegated() const { KIVO_FORWARD(getNegated(), *this); }
GeneralPredicate GeneralPredicate::getInner() const { KIVO_FORWARD(getInner(), *this); }
GeneralPrimary GeneralPredicate::getLeftOperand() const {
  KIVO_FORWARD(getLeftOperand(), GeneralPrimary());
}
GeneralPrimary GeneralPredicate::getRightOperand() const {
  KIVO_FORWARD(getRightOperand(), GeneralPrimary());
}
int GeneralPredicate::getRelationalOperator() const {
  KIVO_FORWARD(getRelationalOperator(), kNoRelationalOperator);
}
KivoOperandList GeneralPredicate::getOperandList() const {
  KIVO_FORWARD(getOperandList(), KivoOperandList());
}
KivoString GeneralPredicate::getSourceName() const { KIVO_FORWARD(getSourceName(), KivoString()); }
KivoClass GeneralPredicate::getSourceClass() const { KIVO_FORWARD(getSourceClass(), KivoClass()); }
KivoClass GeneralPredicate::getTargetClass() const { KIVO_FORWARD(getTargetClass(), KivoClass()); }

#undef KIVO_FORWARD

// The setters change the held node in place; without a node they return silently, having no status
// to report through.
void GeneralPredicate::setLeft(const Expression &part) {
  if (condition)
    condition->setLeft(part);
}
void GeneralPredicate::setRight(const Expression &part) {
  if (condition)
    condition->setRight(part);
}
void GeneralPredicate::setLogicalOperator(int op) {
  if (condition)
    condition->setLogicalOperator(op);
}
void GeneralPredicate::setNegated(const Expression &part) {
  if (condition)
    condition->setNegated(part);
}
void GeneralPredicate::setInner(const Expression &part) {
  if (condition)
    condition->setInner(part);
}
void GeneralPredicate::setLeftOperand(const Primary &operand) {
  if (condition)
    condition->setLeftOperand(operand);
}
void GeneralPredicate::setRightOperand(const Primary &operand) {
  if (condition)
    condition->setRightOperand(operand);
}
void GeneralPredicate::setRelationalOperator(int op) {
  if (condition)
    condition->setRelationalOperator(op);
}
void GeneralPredicate::setOperandList(const KivoOperandList &list) {
  if (condition)
    condition->setOperandList(list);
}
void GeneralPredicate::setSource(const std::optional<KivoString> &sourceName,
                                 const std::optional<KivoClass> &sourceClass) {
  if (condition)
    condition->setSource(sourceName, sourceClass);
}
void GeneralPredicate::setTargetClass(const KivoClass &targetClass) {
  if (condition)
    condition->setTargetClass(targetClass);
}

KivoString GeneralPredicate::encode(KivoStatus &status) const {
  if (!condition) {
    fail(status, kInvalidNodeCode, FormTag::GeneralPredicate);
    return {};
  }
  // The envelope adds no letter of its own, so a condition encodes the same however many envelopes
  // surround it.
  return condition->encode(status);
}

KivoObjectList GeneralPredicate::select(KivoStatus &status, const KivoObjectList &objects,
                                        const KivoBindingStack &bindings) const {
  if (!condition) {
    fail(status, kInvalidNodeCode, FormTag::GeneralPredicate);
    // Getting the whole input back looks like a condition that all objects satisfy; the status is
    // what tells the two apart.
    return objects;
  }
  return condition->select(status, objects, bindings);
}

void GeneralPredicate::evaluate(KivoStatus &status, const KivoBindingStack &bindings, int &truth,
                                host::talq::QueryFilter *filter) const {
  if (!condition) {
    // Set before failing, so that the caller finds a defined truth value.
    truth = kTruthUndecided;
    fail(status, kInvalidNodeCode, FormTag::GeneralPredicate);
    return;
  }
  // The filter goes on unchecked: a null one is accepted as long as the node has nothing to write
  // into it.
  condition->evaluate(status, bindings, truth, filter);
}
