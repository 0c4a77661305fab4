/*
 * Tests whether a value is among a list of operands, either on objects in memory or while a query
 * filter is being built. select() evaluates both sides for each object and keeps the objects that
 * match. evaluate() works from the bindings alone: it decides the truth if the value is known, and
 * otherwise adds a term to the filter so that the query decides. A missing left operand marks the
 * node as unusable, and the operations refuse it.
 */
#include "kivo/command/comparisons.h"
#include "kivo/command/stored_form.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_utilities.h"

InExpression::InExpression(const Primary &value, const KivoOperandList &items)
    : operand(std::make_unique<GeneralPrimary>(value)), list(items) {}

// The operand is dropped again on any failure, so a half-read node is refused later by encode(),
// select() and evaluate(). The list is assigned only once all its items are read.
InExpression::InExpression(KivoStatus &status, StoredFormText &text) {
  if (text.isEmpty() || text.charAt(0) != 'I') {
    fail(status, kMalformedFormCode, FormTag::InExpression);
    return;
  }
  text.deleteFirst(1);
  operand = std::make_unique<GeneralPrimary>(status, text, false);
  if (status.isError()) {
    operand.reset();
    return;
  }
  KivoString items;
  // The result is ignored on purpose: the list ends at the next ':' or, if none follows, at the
  // end of the text.
  cutAtFirst(text, items, ':');
  KivoOperandList decoded;
  StoredFormText rest(items.str());
  bool more = true;
  while (more) {
    KivoString piece;
    // The last item has no comma after it, so `more` turns false while `piece` still holds an item
    // to decode. With "a,b" the loop runs twice, the second time with `more` false.
    more = cutAtFirst(rest, piece, ',');
    const GeneralPrimary item(status, piece, false);
    if (status.isError()) {
      operand.reset();
      return;
    }
    decoded.Append(item);
  }
  list = decoded;
  status = okStatus();
}

InExpression::InExpression(const InExpression &other)
    : FactorExpression(other),
      operand(other.operand ? std::make_unique<GeneralPrimary>(*other.operand) : nullptr),
      list(other.list) {}

InExpression &InExpression::operator=(const InExpression &other) {
  if (this != &other) {
    operand = other.operand ? std::make_unique<GeneralPrimary>(*other.operand) : nullptr;
    list = other.list;
  }
  return *this;
}

InExpression::~InExpression() = default;

KivoClassId InExpression::classTypeId() {
  // Built once, on the first call, so that later calls give the same id.
  static const KivoClassId id;
  return id;
}
Expression *InExpression::clone() const { return new InExpression(*this); }
KivoClassId InExpression::typeId() const { return classTypeId(); }
GeneralPrimary InExpression::getLeftOperand() const {
  return operand ? *operand : GeneralPrimary();
}
void InExpression::setLeftOperand(const Primary &value) {
  operand = std::make_unique<GeneralPrimary>(value);
}

KivoString InExpression::encode(KivoStatus &status) const {
  if (!operand) {
    fail(status, kInvalidNodeCode, FormTag::InExpression);
    return {};
  }
  KivoString out("I");
  out += std::string_view(operand->encode(status));
  if (status.isError())
    return out;
  // An empty list has no stored form, since decoding reads at least one item. With two items the
  // result is "I", the operand, ':' and the items joined by a comma.
  if (list.IsEmpty()) {
    fail(status, kCannotEncodeCode, FormTag::InExpression);
    return out;
  }
  out += ':';
  bool first = true;
  for (QX_TSingleListIterator<GeneralPrimary> item(list); !item.IsDone(); item.Next()) {
    if (!first)
      out += ',';
    first = false;
    out += std::string_view(item.CurrentItem()->encode(status));
    if (status.isError())
      return out;
  }
  return out;
}

// A failure returns the whole input list and not the matches so far, so the result means nothing
// until the status is checked.
KivoObjectList InExpression::select(KivoStatus &status, const KivoObjectList &objects,
                                    const KivoBindingStack &bindings) const {
  if (!operand) {
    fail(status, kInvalidNodeCode, FormTag::InExpression);
    return objects;
  }
  KivoObjectList result;
  for (std::uint32_t index = 0; index < objects.Length(); ++index) {
    const KivoObject &object = objects[index];
    const KivoValue value = operand->evaluateOn(status, object, bindings);
    if (status.isError())
      return objects;
    if (value.getType() == UNDEFINED) {
      status = failureStatus(kIncomparableCode, FormTag::InExpression,
                             loadString(kMsgUndefinedInOperand));
      return objects;
    }
    for (QX_TSingleListIterator<GeneralPrimary> item(list); !item.IsDone(); item.Next()) {
      const KivoValue itemValue = item.CurrentItem()->evaluateOn(status, object, bindings);
      if (status.isError())
        return objects;
      // Types must agree for each item reached, but a match ends the search first. With the items
      // 5 and 'x', an object whose value is 5 is chosen, while one with 7 gets as far as 'x' and
      // fails the whole selection.
      if (itemValue.getType() != value.getType()) {
        fail(status, kIncomparableCode, FormTag::InExpression);
        return objects;
      }
      if (itemValue == value) {
        result.Append(object);
        // Stops at the first match, so that equal items in the list cannot add the object twice.
        break;
      }
    }
  }
  status = okStatus();
  return result;
}

void InExpression::evaluate(KivoStatus &status, const KivoBindingStack &bindings, int &truth,
                            host::talq::QueryFilter *filter) const {
  if (status.isError())
    return;
  truth = kTruthUndecided;
  if (!operand) {
    fail(status, kInvalidNodeCode, FormTag::InExpression);
    return;
  }
  const KivoValue value = operand->evaluate(status, bindings);
  if (status.isError())
    return;
  KivoString name;
  // An undefined value is one that only the query can supply, so its description becomes the name
  // in the filter term. A known value starts as false and turns true on a match.
  if (value.getType() == UNDEFINED) {
    name = operand->describe(status);
    if (status.isError())
      return;
  } else {
    truth = kTruthFalse;
  }
  KivoString images;
  for (QX_TSingleListIterator<GeneralPrimary> item(list);
       !item.IsDone() && status.isOk() && truth != kTruthTrue; item.Next()) {
    const KivoValue itemValue = item.CurrentItem()->evaluate(status, bindings);
    if (status.isError())
      return;
    if (itemValue.getType() == UNDEFINED) {
      truth = kTruthUndecided;
      fail(status, kInvalidNodeCode, FormTag::InExpression);
      return;
    }
    if (!images.isEmpty())
      images += ", ";
    images += std::string_view(itemValue.writeImage(status));
    // Items of another type simply do not match here, whereas select() fails on them. An undefined
    // value never matches, as undefined items have been refused above, so its truth stays
    // undecided up to the filter step.
    if (itemValue.getType() == value.getType() && itemValue == value)
      truth = kTruthTrue;
  }
  // The filter is touched only in this case. The items are written as one text, such as "1, 2, 3",
  // under a group of their own.
  if (status.isOk() && truth == kTruthUndecided) {
    host::talq::QueryFilter *group = requireFilter(filter).addGroup(host::talq::kAndGroup);
    group->addTerm(name.str(), kInFilterOperator, images.str());
  }
}
