/*
 * Reads, copies, compares, writes and evaluates one name=value argument of a command. The decoding
 * constructor takes one argument off the front of a comma-separated text, matches its name against
 * the attributes it is given, and turns the value into an owned GeneralPrimary. A value after "^"
 * is decoded as a stored expression, while other text is read by the attribute's type. encode
 * writes the "^" form in both cases, and evaluate computes the value and pairs it with the
 * attribute.
 */
#include "kivo/command/connector.h"

#include "kivo/command/constant_primary.h"
#include "kivo/command/stored_form.h"
#include "kivo/domain/domain_statuses.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_numbers.h"
#include "kivo/foundation/text_utilities.h"

namespace {

// An alias or aka matches as well as the main name, but encode writes only getName, so an argument
// read by its alias is written back under its main name.
bool namesAttribute(const KivoAttribute &attribute, const KivoString &name) {
  return attribute.getName() == name || (attribute.hasAlias() && attribute.getAlias() == name) ||
         (attribute.hasAka() && attribute.getAka() == name);
}

// A value written without "^": read by the attribute's type.
std::optional<KivoValue> plainValue(const KivoString &text, int type) {
  // For a BOOLEAN only a leading capital T gives 1: "T" and "TRUE" are 1, while "true", "F" and
  // empty text are 0. A type with no case here gives nullopt, which the decoding constructor
  // reports as a malformed form.
  switch (type) {
  case BOOLEAN:
    return KivoValue(!text.isEmpty() && text.charAt(0) == 'T' ? 1 : 0);
  case NUMBER:
    return KivoValue(stringToFloat(text));
  case STRING:
  case FILENAME:
    return KivoValue(text, type == FILENAME);
  default:
    return std::nullopt;
  }
}

// The argument names the class lacks, with the closest of those it has.
KivoStatus unknownArgumentStatus(const KivoString &name, const KivoClass &owner,
                                 const QX_TUnboundedSequence<KivoAttribute> &attributes) {
  // Only main names are offered as hints, although namesAttribute also accepts aliases.
  std::vector<KivoString> names;
  for (std::uint32_t index = 0; index < attributes.Length(); ++index)
    names.push_back(attributes[index].getName());
  KivoString message = loadString(kMsgUnknownArgumentName, owner.getName(), name);
  KivoString domainAndClass = owner.getDomain().getName();
  domainAndClass += ' ';
  domainAndClass += owner.getName();
  message += ' ';
  message += unknownNameHint(name, names, loadString(kMsgSchemaListsArguments, domainAndClass));
  return KivoStatus(kMalformedFormCode, message);
}

} // namespace

Assignment::Assignment(const KivoAttribute &attribute, const Primary &value)
    : attribute(attribute), value(std::make_unique<GeneralPrimary>(value)) {}

// On failure the value stays null. The attribute is set before the value is decoded, so a bad
// value leaves the attribute filled in and the value missing.
Assignment::Assignment(KivoStatus &status, KivoString &text,
                       const QX_TUnboundedSequence<KivoAttribute> &attributes,
                       const KivoClass &owner) {
  if (attributes.Length() == 0) {
    fail(status, kArgumentListEmptyCode, FormTag::Assignment);
    return;
  }
  KivoString argument;
  // Takes one argument and leaves the following ones in the caller's text: "A=1,B=2" gives "A=1"
  // here and leaves "B=2" for the next call. The result is ignored because a last argument has no
  // comma after it.
  cutAtFirst(text, argument, ',');
  KivoString name;
  if (!cutAtFirst(argument, name, '=')) {
    fail(status, kMalformedFormCode, FormTag::Assignment);
    return;
  }
  // A name left out or mistyped is a slip in a template's comment: the status says which.
  if (name.isEmpty()) {
    status = KivoStatus(kMalformedFormCode, kMsgArgumentNameEmpty);
    return;
  }
  KivoString qualifier;
  // A dot splits the class from the attribute: "File.Size" becomes qualifier "File" and name
  // "Size". Without a dot the first attribute with a matching name is taken.
  const bool qualified = findChar(name, '.') >= 0;
  if (qualified)
    cutAtFirst(name, qualifier, '.');
  const KivoAttribute *found = nullptr;
  for (std::uint32_t index = 0; index < attributes.Length() && !found; ++index) {
    const KivoAttribute &candidate = attributes[index];
    if (!namesAttribute(candidate, name))
      continue;
    if (qualified) {
      KivoStatus lookup;
      // The qualifier is resolved in the candidate's own domain, and only once the name has
      // matched. A class that cannot be found ends the decoding, while a different class only
      // moves on to the next candidate.
      const KivoClass named(candidate.getClass().getDomain(), qualifier, lookup);
      if (lookup.isError()) {
        fail(status, kMalformedFormCode, FormTag::Assignment);
        return;
      }
      if (named.getName() != candidate.getClass().getName())
        continue;
    }
    found = &candidate;
  }
  if (!found) {
    status = unknownArgumentStatus(name, owner, attributes);
    return;
  }
  attribute = *found;
  // The mark is removed before decoding. The decoder is also told whether the attribute is a file
  // name, and its result is kept only when the status is ok.
  if (!argument.isEmpty() && argument.charAt(0) == '^') {
    argument.deleteFirst(1);
    auto decoded = std::make_unique<GeneralPrimary>(status, argument, found->getType() == FILENAME);
    if (status.isOk())
      value = std::move(decoded);
    return;
  }
  const std::optional<KivoValue> plain = plainValue(argument, found->getType());
  if (!plain) {
    fail(status, kMalformedFormCode, FormTag::Assignment);
    return;
  }
  value = std::make_unique<GeneralPrimary>(ConstantPrimary(*plain));
  status = okStatus();
}

// Each assignment owns its value, so a copy gets its own GeneralPrimary, and a missing value stays
// missing.
Assignment::Assignment(const Assignment &other)
    : attribute(other.attribute),
      value(other.value ? std::make_unique<GeneralPrimary>(*other.value) : nullptr) {}

Assignment &Assignment::operator=(const Assignment &other) {
  if (this != &other) {
    attribute = other.attribute;
    value = other.value ? std::make_unique<GeneralPrimary>(*other.value) : nullptr;
  }
  return *this;
}

Assignment::~Assignment() = default;

// Validity is checked first because the operands are dereferenced. An invalid assignment therefore
// equals nothing, not even itself.
bool Assignment::operator==(const Assignment &other) const {
  return isValid() && other.isValid() && *attribute == *other.attribute && *value == *other.value;
}

KivoString Assignment::encode(KivoStatus &status) const {
  if (!isValid()) {
    fail(status, kInvalidNodeCode, FormTag::Assignment);
    return {};
  }
  KivoString out;
  const KivoClass &owner = attribute->getClass();
  // In a TALQ domain the attribute is written as Class.Name, the qualified form the decoding
  // constructor splits at the dot.
  if (owner.getDomain().isTALQDomain()) {
    out += std::string_view(owner.getName());
    out += '.';
  }
  out += std::string_view(attribute->getName());
  out += "=^";
  out += std::string_view(value->encode(status));
  return out;
}

KivoAttributeValue Assignment::evaluate(KivoStatus &status,
                                        const KivoBindingStack &bindings) const {
  if (!isValid()) {
    fail(status, kInvalidNodeCode, FormTag::Assignment);
    return {};
  }
  // The value is evaluated on an empty object, so any object it needs has to come from the
  // bindings.
  const KivoValue computed = value->evaluateOn(status, KivoObject(), bindings);
  // A file name taken from a text attribute (a File's FullName) is that text read as a file
  // name; the OPEN that does so says it once at its place.
  if (attribute->getType() == FILENAME && computed.getType() == STRING)
    return KivoAttributeValue(*attribute, KivoValue(computed.getText(), true));
  return KivoAttributeValue(*attribute, computed);
}
