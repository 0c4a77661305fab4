/*
 * Reads an OPEN from its stored form, writes it back and makes its object. The head is read first,
 * since the class it names decides which attributes the arguments may set and which construction
 * mode is kept. Evaluating and loading the schema both turn the arguments into attribute values,
 * expand setting references in texts and pass them on with that mode, stopping at the first error.
 */
#include "kivo/command/connector.h"

#include "kivo/command/constant_primary.h"
#include "kivo/command/repository_services.h"
#include "kivo/command/stored_form.h"
#include "kivo/domain/current_document.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/evaluation_place.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_utilities.h"

namespace {

bool isText(int type) { return type == STRING || type == FILENAME; }

// The argument's value with its setting reference expanded.
KivoAttributeValue expandedValue(const KivoAttribute &attribute, const KivoValue &value,
                                 KivoStatus &status) {
  if (!isText(value.getType()))
    return KivoAttributeValue(attribute, value);
  const KivoString text = Connector::expandVariables(value.getText(), status);
  return KivoAttributeValue(attribute, KivoValue(text, value.getType() == FILENAME));
}

bool isConstant(const GeneralPrimary &value) {
  return value.typeId() == ConstantPrimary::classTypeId() && value.hasValue();
}

// A computed value does not count as empty, even if it would give an empty text, because it is not
// evaluated here.
bool isEmptyArgument(const Assignment &argument) {
  const GeneralPrimary value = argument.getValue();
  return isConstant(value) && isText(value.getValue().getType()) &&
         value.getValue().getText().isEmpty();
}

} // namespace

Connector::Connector(const KivoString &name, const KivoClass &objectClass,
                     const KivoAssignments &arguments, bool kindN)
    : Source(kindN ? 'N' : 'C', name, objectClass), arguments(arguments) {}

// Reading eats the text from the front, so a copy is read and the whole stored form is kept for
// the second class lookup.
Connector::Connector(KivoStatus &status, const KivoString &stored)
    : Connector(status, KivoString(stored), stored) {}

Connector::Connector(KivoStatus &status, KivoString &&text, const KivoString &stored)
    : Source(status, !text.isEmpty() && text.charAt(0) == 'N' ? 'N' : 'C', text) {
  // The head is invalid only for want of its class when the class lookup failed.
  if (status.getCode() == kNotFoundCode && !Source::isValid())
    retryWithTopContainer(status, stored, text);
  if (status.isError())
    return;
  // Without a name the commands after it cannot reach its object; they would be blamed instead.
  if (getName().isEmpty()) {
    fail(status, kMalformedFormCode, FormTag::Connector, loadString(kMsgOpenTextNameEmpty));
    return;
  }
  const KivoClass objectClass = getClass();
  const QX_TUnboundedSequence<KivoAttribute> &list = getArgumentAttributes(objectClass);
  // The list's address tells which one was chosen: 1 for the constructor attributes, 2 for the
  // construct attributes, also when both are empty.
  mode = &list == &objectClass.getConstructorAttributes() ? 1 : 2;
  if (list.Length() == 0)
    return;
  do {
    const Assignment argument(status, text, list, objectClass);
    if (status.isError())
      return;
    arguments.Append(argument);
  } while (!text.isEmpty());
}

// A repository domain knows some classes only once the top container that the first argument
// names is loaded; then the class is looked up once more.
void Connector::retryWithTopContainer(KivoStatus &status, const KivoString &stored,
                                      const KivoString &rest) {
  // The first two cuts drop the kind and the name; from "C:doc:Repo:Folder:..." the next two give
  // "Repo" and "Folder".
  KivoString head = stored;
  KivoString field;
  KivoString domainName;
  KivoString className;
  cutAtFirst(head, field, ':');
  cutAtFirst(head, field, ':');
  cutAtFirst(head, domainName, ':');
  cutAtFirst(head, className, ':');
  // Failures up to the second lookup go to a status of their own, so the early returns leave the
  // caller's not-found error as it was.
  KivoStatus lookup;
  const KivoDomain domain(domainName, lookup);
  if (lookup.isError() || !domain.isTALQDomain())
    return;
  KivoString remaining = rest;
  KivoString argument;
  if (!cutAtFirst(remaining, argument, ','))
    return;
  KivoString name;
  if (!cutAtFirst(argument, name, '='))
    return;
  // Without its '^' the operand begins with the type letter: "^SMain" becomes "SMain", a constant
  // with the text "Main".
  if (!argument.isEmpty() && argument.charAt(0) == '^')
    argument.deleteFirst(1);
  const ConstantPrimary constant(lookup, argument, false);
  if (lookup.isError() || !constant.hasValue())
    return;
  const KivoString value = constant.getValue().getText();
  if (value.isEmpty() || !repositoryServices().getTALQTopContainer(domain, value))
    return;
  // Cleared so that the second lookup alone decides whether the class is set and reading goes on.
  status = okStatus();
  const KivoClass found(domain, className, status);
  if (status.isOk())
    setClass(found);
}

// Must hand out the class's own list by reference: the reading constructor compares its address to
// choose the mode, which a copy would break.
const QX_TUnboundedSequence<KivoAttribute> &
Connector::getArgumentAttributes(const KivoClass &objectClass) {
  const QX_TUnboundedSequence<KivoAttribute> &first = objectClass.getConstructorAttributes();
  return first.Length() > 0 ? first : objectClass.getConstructAttributes();
}

Connector::~Connector() = default;

Source *Connector::clone() const { return new Connector(*this); }

bool Connector::isValid() const { return Source::isValid(); }

KivoString Connector::encode(KivoStatus &status) const {
  if (!isValid()) {
    fail(status, kInvalidNodeCode, FormTag::Connector);
    return {};
  }
  KivoString out = encodeHead(status);
  for (std::uint32_t index = 0; index < arguments.Length(); ++index) {
    if (index > 0)
      out += ',';
    out += std::string_view(arguments[index].encode(status));
    if (status.isError())
      return out;
  }
  return out;
}

// The object is built only when all values are ready, so an error in one argument gives an empty
// list and builds nothing.
QX_TUnboundedSequence<KivoObject> Connector::evaluate(KivoStatus &status,
                                                      const KivoBindingStack &bindings, int) {
  QX_TUnboundedSequence<KivoObject> result;
  if (!isValid()) {
    fail(status, kInvalidNodeCode, FormTag::Connector);
    return result;
  }
  QX_TUnboundedSequence<KivoAttributeValue> values;
  for (std::uint32_t index = 0; index < arguments.Length(); ++index) {
    const Assignment &argument = arguments[index];
    // Told before the evaluation, so the notice comes even when the value then fails.
    warnIfFileNameFromText(argument);
    const KivoAttributeValue value = argument.evaluate(status, bindings);
    if (status.isError())
      return result;
    // Computed texts are expanded too, so a "${NAME}" read from another object's attribute is also
    // replaced.
    values.Append(expandedValue(argument.getAttribute(), value, status));
    if (status.isError())
      return result;
  }
  const KivoObject object(getClass(), values, status, mode);
  if (status.isError())
    return result;
  result.Append(object);
  status = okStatus();
  return result;
}

// Concerns attribute operands of type STRING; one of type FILENAME brings no notice. The source is
// told as attribute, domain and class, such as "Title of Repo Folder".
void Connector::warnIfFileNameFromText(const Assignment &argument) const {
  const GeneralPrimary value = argument.getValue();
  if (!argument.getAttribute().isFileName() || !value.hasAttribute() ||
      value.getAttribute().getType() != STRING)
    return;
  const KivoClass owner = value.getClass();
  KivoString source = value.getAttribute().getName();
  source += " of ";
  source += owner.getDomain().getName();
  source += ' ';
  source += owner.getName();
  KivoString told = loadString(kMsgFileNameFromText, getName(), argument.getAttribute().getName());
  told += ' ';
  told += loadString(kMsgFileNameFromTextRead, source);
  warnAtEvaluationPlace(told);
}

// With DIR set to "/data", "x${DIR}/a" has start 1 and end 6: the name is the 3 characters from
// position 3, and the result is "x/data/a". The inserted value is not searched again, and a "${"
// without a "}" stays as it is. The status is written only for an undefined name, so callers that
// test it must pass one without an earlier error.
KivoString Connector::expandVariables(const KivoString &text, KivoStatus &status) {
  const int start = text.find("${");
  if (start < 0)
    return text;
  const int end = text.find('}', start + 2);
  if (end < 0)
    return text;
  const KivoString name = text.str().substr(start + 2, end - start - 2);
  const KivoConfigVariable setting(name);
  if (!setting.isDefined()) {
    status = KivoStatus(kUndefinedSettingCode, kMsgSettingNotSet, name);
    return text;
  }
  return text.str().substr(0, start) + setting.getValue().str() + text.str().substr(end + 1);
}

int Connector::countEmptyArguments() const {
  int count = 0;
  for (std::uint32_t index = 0; index < arguments.Length(); ++index) {
    if (isEmptyArgument(arguments[index]))
      ++count;
  }
  return count;
}

KivoString Connector::emptyArgumentNames() const {
  KivoString names;
  for (std::uint32_t index = 0; index < arguments.Length(); ++index) {
    if (!isEmptyArgument(arguments[index]))
      continue;
    if (!names.isEmpty())
      names += ", ";
    names += arguments[index].getAttribute().getName();
  }
  return names;
}

// Compares each argument with those before it, so the earliest repeat is reported: for attributes
// a, b, b, a the answer is b.
KivoString Connector::repeatedArgumentName() const {
  for (std::uint32_t index = 1; index < arguments.Length(); ++index) {
    for (std::uint32_t before = 0; before < index; ++before) {
      if (arguments[before].getAttribute() == arguments[index].getAttribute())
        return arguments[index].getAttribute().getName();
    }
  }
  return {};
}

// Goes by the operand's kind: a constant text holding a "${NAME}" does not count as computed.
bool Connector::hasComputedArguments() const {
  for (std::uint32_t index = 0; index < arguments.Length(); ++index) {
    if (arguments[index].getValue().typeId() != ConstantPrimary::classTypeId())
      return true;
  }
  return false;
}

KivoString Connector::getFileArgument() const {
  for (std::uint32_t index = 0; index < arguments.Length(); ++index) {
    const Assignment &argument = arguments[index];
    const GeneralPrimary value = argument.getValue();
    if (!isConstant(value) || !argument.getAttribute().isFileName())
      continue;
    const KivoString text = value.getValue().getText();
    KivoStatus status;
    const KivoString expanded = expandVariables(text, status);
    // An undefined setting is no error here: its status stays local and the path is made from the
    // unexpanded text.
    return documentRelativePath(status.isOk() ? expanded : text, 0);
  }
  return {};
}

// A repeated attribute gives its first argument. A match sets the status to ok, replacing an
// earlier error; a miss returns an Assignment without attribute or value.
Assignment Connector::findArgument(KivoStatus &status, const KivoAttribute &attribute) const {
  for (std::uint32_t index = 0; index < arguments.Length(); ++index) {
    if (arguments[index].getAttribute() == attribute) {
      status = okStatus();
      return arguments[index];
    }
  }
  fail(status, kMissingAttributeCode, FormTag::Connector);
  return {};
}

// An incomplete or computed argument ends this without loading and without an error, since the
// schema is selected by the full set of constant values.
void Connector::loadSchema(KivoStatus &status) const {
  QX_TUnboundedSequence<KivoAttributeValue> values;
  for (std::uint32_t index = 0; index < arguments.Length(); ++index) {
    const Assignment &argument = arguments[index];
    const GeneralPrimary value = argument.getValue();
    if (!argument.isValid() || value.typeId() != ConstantPrimary::classTypeId())
      return;
    values.Append(expandedValue(argument.getAttribute(), value.getValue(), status));
    if (status.isError())
      return;
  }
  const KivoClass objectClass = getClass();
  if (objectClass.getDomain().isTALQDomain())
    repositoryServices().loadTALQSchemaExtension(objectClass, values, mode, status);
  else
    repositoryServices().getRemoteSchemaExtension(objectClass, values, mode, status);
}
