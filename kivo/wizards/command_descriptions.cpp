/*
 * Turns the stored form of a template command into one line of text. Each command function decodes
 * the form into a command object, checks the status, and fills message strings with names, aliases
 * and rendered parts; a failed decode takes a fallback line instead. Conditions are rendered
 * recursively: conditionText calls itself for nested conditions and operandText for the operands,
 * which in turn uses pathText. No state is kept between calls.
 */
#include "kivo/wizards/command_descriptions.h"

#include "kivo/command/attribute_primary.h"
#include "kivo/command/comparisons.h"
#include "kivo/command/connector.h"
#include "kivo/command/constant_primary.h"
#include "kivo/command/field.h"
#include "kivo/command/logical_expressions.h"
#include "kivo/command/replicator.h"
#include "kivo/command/stipulator.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_numbers.h"
#include "kivo/generation/condition_prompt.h"

namespace {

constexpr const char *kSelf = "<Self>";

// The operator code is the index into the table, so the order of the texts must follow the
// operator numbering: 2 gives " < ", while -1 or 8 gives " UNDEF ". The blanks belong to the texts
// because conditionText adds none around them.
const char *relationalText(int op) {
  static const char *const texts[] = {" = ",  " != ", " < ",    " <= ",
                                      " > ",  " >= ", " LIKE ", " NOT LIKE "};
  return op >= 0 && op < 8 ? texts[op] : " UNDEF ";
}

// Constants of every type come back in double quotes, so a true boolean reads "TRUE" with its
// quotes. The value is fetched only after hasValue has confirmed there is one.
KivoString constantText(const GeneralPrimary &operand) {
  if (!operand.hasValue())
    return "\"<no value>\"";
  const KivoValue value = operand.getValue();
  KivoString inner;
  switch (value.getType()) {
  case BOOLEAN:
    inner = value.getBoolean() ? "TRUE" : "FALSE";
    break;
  case NUMBER:
    inner = floatToString(value.getNumber());
    break;
  case STRING:
  case FILENAME:
    inner = value.getText();
    // Only a text that consists of the marker alone is a prompt; a longer text containing it is
    // shown as it stands. The early return leaves <PROMPT> unquoted, which tells it from a
    // constant with that same text.
    if (inner.length() == 1 && inner.charAt(0) == kPromptMarker)
      return "<PROMPT>";
    break;
  case GRAPHIC:
    inner = "<graphic>";
    break;
  case UNDEFINED:
    inner = "<undefined>";
    break;
  // A type without a case leaves the inner text empty, so the result is just a pair of quotes.
  default:
    break;
  }
  KivoString text("\"");
  text += std::string_view(inner);
  text += '"';
  return text;
}

} // namespace

// The dot comes before each alias, so callers can append the result straight to a source name:
// steps Owner and Address give ".Owner.Address".
KivoString pathText(const KivoRelationshipPath &path) {
  KivoString text;
  for (QX_TSingleListIterator<KivoRelationship> step(path); !step.IsDone(); step.Next()) {
    text += '.';
    text += std::string_view(step.CurrentItem()->getAlias());
  }
  return text;
}

// Source Doc, path Owner and attribute Name give "Doc.Owner.Name"; without a source name the text
// starts with <Self>. An operand that is neither a constant nor an attribute gives an empty text.
KivoString operandText(const GeneralPrimary &operand) {
  const KivoClassId type = operand.typeId();
  if (type == ConstantPrimary::classTypeId())
    return constantText(operand);
  if (type != AttributePrimary::classTypeId())
    return KivoString();
  KivoString text = operand.hasSourceName() ? operand.getSourceName() : KivoString(kSelf);
  if (operand.hasPath())
    text += std::string_view(pathText(operand.getPath()));
  if (operand.hasAttribute()) {
    text += '.';
    text += std::string_view(operand.getAttribute().getAlias());
  }
  return text;
}

// Dispatches on the condition's class id and recurses through logical and parenthesized
// conditions, so the depth of the calls follows the nesting of the condition.
KivoString conditionText(const GeneralPredicate &condition) {
  const KivoClassId type = condition.typeId();
  KivoString text;
  if (type == LogicalExpression::classTypeId()) {
    text = conditionText(condition.getLeft());
    const int op = condition.getLogicalOperator();
    text += op == kAndOperator ? " AND " : op == kOrOperator ? " OR " : " UNDEF ";
    text += std::string_view(conditionText(condition.getRight()));
  } else if (type == IsExpression::classTypeId()) {
    text = condition.hasSourceName() ? condition.getSourceName() : KivoString(kSelf);
    text += " IS ";
    text += std::string_view(condition.getTargetClass().getAlias());
  } else if (type == RelationalExpression::classTypeId()) {
    text = operandText(condition.getLeftOperand());
    text += relationalText(condition.getRelationalOperator());
    text += std::string_view(operandText(condition.getRightOperand()));
  } else if (type == InExpression::classTypeId()) {
    text = operandText(condition.getLeftOperand());
    text += " IN [";
    bool first = true;
    const KivoOperandList list = condition.getOperandList();
    for (QX_TSingleListIterator<GeneralPrimary> item(list); !item.IsDone(); item.Next()) {
      // The comma goes before every item but the first, so an empty list reads "IN []".
      if (!first)
        text += ", ";
      first = false;
      text += std::string_view(operandText(*item.CurrentItem()));
    }
    text += "] ";
  } else if (type == ParenExpression::classTypeId()) {
    text = conditionText(condition.getInner());
  } else {
    // This replaces only the unsupported part: inside an AND, the other side is still described.
    text = "<Expression type not supported>";
  }
  return text;
}

// The qualifiers come before the key: a unique order whose first key is numeric and reversed, with
// path Owner and attribute Age, gives "unique numeric reverse <Self>.Owner.Age".
KivoString sortKeysText(const Ordering &order) {
  KivoString text;
  if (order.isUnique())
    text += "unique ";
  // Head needs a key to return, so an order without keys stops here with "unique " or an empty
  // text.
  if (order.getKeys().IsEmpty())
    return text;
  const Key &key = order.getKeys().Head();
  if (key.isNumeric())
    text += "numeric ";
  if (key.isReverse())
    text += "reverse ";
  text += kSelf;
  text += std::string_view(pathText(key.getPath()));
  text += '.';
  text += std::string_view(key.getAttribute().getAlias());
  return text;
}

KivoString connectorCommandText(const KivoString &storedForm) {
  KivoStatus status;
  const Connector command(status, storedForm);
  // A form that does not decode is shown raw; the command object is not read after a failed
  // status.
  if (!status.isOk())
    return storedForm;
  const KivoClass objectClass = command.getClass();
  // Domain name and class alias are joined by a blank because the message takes them as one
  // argument.
  KivoString classText = objectClass.getDomain().getName();
  classText += ' ';
  classText += std::string_view(objectClass.getAlias());
  return loadString(kMsgOpenDescription, command.getName(), classText);
}

KivoString fieldCommandText(const KivoString &storedForm) {
  KivoStatus status;
  const Field command(status, storedForm);
  if (!status.isOk()) {
    // The fallback description gets a status of its own, which is not examined: the line is
    // returned whatever it says. The attribute argument stays empty.
    KivoStatus described;
    return loadString(kMsgDisplayDescription, Field::describeStoredForm(described, storedForm),
                      KivoString());
  }
  // With an empty path the text is just the dot and the attribute's alias, such as ".Name"; the
  // source name goes into the message separately.
  KivoString attributeText = pathText(command.getPath());
  attributeText += '.';
  attributeText += std::string_view(command.getAttribute().getAlias());
  return loadString(kMsgDisplayDescription, command.getSourceName(), attributeText);
}

KivoString replicatorCommandText(const KivoString &storedForm) {
  KivoStatus status;
  const Replicator command(status, storedForm);
  if (!status.isOk()) {
    KivoStatus described;
    return Replicator::describeStoredForm(described, storedForm);
  }
  KivoString name = command.getName();
  // The name is wrapped before the description is built, so a nested REPEAT shows the recursive
  // wording in place of the plain name.
  if (command.hasNested())
    name = loadString(kMsgRecursiveName, name);
  KivoString text = loadString(kMsgRepeatDescription, name, command.getClass().getAlias());
  KivoString reached = command.getSourceName();
  reached += std::string_view(pathText(command.getPath()));
  text += std::string_view(loadString(kMsgRepeatPathDescription, reached));
  // Condition and ordering are optional: each is tested before it is dereferenced, and an absent
  // one adds nothing to the line.
  if (command.getCondition())
    text += std::string_view(
        loadString(kMsgRepeatConditionDescription, conditionText(*command.getCondition())));
  if (command.getOrdering())
    text += std::string_view(
        loadString(kMsgRepeatSortDescription, sortKeysText(*command.getOrdering())));
  return text;
}

KivoString stipulatorCommandText(const KivoString &storedForm) {
  KivoStatus status;
  const Stipulator command(status, storedForm);
  // Unlike the other commands, a form that does not decode shows nothing of itself here, only the
  // alternative message with an empty argument.
  if (!status.isOk())
    return loadString(kMsgAlternativeDescription, KivoString());
  // OMIT and OTHERWISE need only the source name and return before the class, path and condition
  // are read; what remains below is LIMIT.
  if (command.isOmit() || command.isOtherwise()) {
    const KivoMessageId inner = command.isOmit() ? kMsgOmitDescription : kMsgOtherwiseDescription;
    return loadString(kMsgAlternativeDescription, loadString(inner, command.getSourceName()));
  }
  KivoString text =
      loadString(kMsgLimitDescription, command.getName(), command.getClass().getAlias());
  text += std::string_view(loadString(kMsgRepeatPathDescription, command.getSourceName()));
  text += std::string_view(pathText(command.getPath()));
  if (command.getCondition())
    text += std::string_view(
        loadString(kMsgLimitConditionDescription, conditionText(*command.getCondition())));
  return text;
}
