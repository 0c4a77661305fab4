/*
 * Reads, writes, describes and evaluates a reference to one attribute together with the format it
 * is shown in. The decoding constructor cuts the stored text from the left and resolves class,
 * path and attribute in that order, since each lookup starts from the one before. Evaluation finds
 * the object bound to the source name, follows the path to another object, reads the attribute
 * there and passes the value through the modifier. Failures are reported only through the status,
 * and unfinished text can come back with one, so the status has to be checked before a result is
 * used.
 */
#include "kivo/command/field.h"

#include "kivo/command/object_access.h"
#include "kivo/command/source_binding.h"
#include "kivo/command/stored_form.h"
#include "kivo/domain/domain_statuses.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_utilities.h"

namespace {

constexpr KivoPathRules kFieldPathRules{KivoRelationshipList::Superclasses,
                                        KivoRelationshipList::OwnUnary, FormTag::Field,
                                        FormTag::Field};

// Link options 1 are stored as the 'X' form.
constexpr int kXFormFlags = 1;

bool malformed(KivoStatus &status) { return fail(status, kMalformedFormCode, FormTag::Field); }

} // namespace

Field::Field(const KivoString &sourceName, const KivoClass &sourceClass,
             const KivoAttribute &attribute, const KivoRelationshipPath &path,
             const Modifier &modifier, const std::optional<KivoString> &text)
    : sourceName(sourceName), sourceClass(sourceClass), attribute(attribute), path(path),
      modifier(std::make_unique<GeneralModifier>(modifier)), text(text) {}

// Any failure leaves the field invalid, because the modifier is set only after all the lookups
// have succeeded and isValid() asks for it. Parts read before the failure, such as the source
// name, stay set.
Field::Field(KivoStatus &status, const KivoString &storedForm) {
  KivoString rest = storedForm;
  if (rest.length() < 2 || (rest.charAt(0) != 'F' && rest.charAt(0) != 'X') ||
      rest.charAt(1) != ':') {
    malformed(status);
    return;
  }
  const bool xForm = rest.charAt(0) == 'X';
  rest.deleteCount(0, 2);
  KivoString field;
  if (!cutAtFirst(rest, field, ':')) {
    malformed(status);
    return;
  }
  sourceName = field;
  KivoClass found;
  if (!decodeClassFields(status, rest, found, FormTag::Field, FormTag::Field))
    return;
  sourceClass = found;
  if (!cutAtFirst(rest, field, ':')) {
    malformed(status);
    return;
  }
  path.emplace();
  KivoClass last;
  if (!decodePath(status, field, found, kFieldPathRules, *path, last))
    return;
  // A stored form written by hand often ends at its attribute (all that is left is cut into
  // `field`): its format field is missing.
  if (!cutAtFirst(rest, field, ':') && field.isEmpty()) {
    malformed(status);
    return;
  }
  attribute = last.findAttribute(field, status);
  if (status.isError()) {
    status = KivoStatus(kUnknownAttributeCode, unknownAttributeMessage(last, field));
    return;
  }
  KivoString modifierField;
  // Both "...:Name" and "...:Name:" arrive here with nothing left, since a cut that finds no colon
  // takes the whole remainder. The missing format gets a message of its own that names the
  // attribute.
  if (rest.isEmpty()) {
    status = KivoStatus(kMalformedFormCode, kMsgDisplayWithoutFormat, field);
    return;
  }
  if (!cutAtFirst(rest, modifierField, ':')) {
    malformed(status);
    return;
  }
  // The attribute's type is needed to read the modifier, so the attribute has to be resolved
  // first.
  auto decoded = std::make_unique<GeneralModifier>(status, modifierField, attribute->getType());
  if (status.isError())
    return;
  modifier = std::move(decoded);
  // The link option is stored in the leading letter and not in the modifier's own text, so it is
  // put back after decoding.
  if (xForm)
    modifier->setFlags(kXFormFlags);
  // Colons inside the text survive, as nothing cuts it any further. An empty text is kept as no
  // text.
  if (!rest.isEmpty())
    text = rest;
  status = okStatus();
}

// The unique_ptr member rules out a default copy, so the modifier is duplicated by hand and a
// missing one stays missing.
Field::Field(const Field &other)
    : sourceName(other.sourceName), sourceClass(other.sourceClass), attribute(other.attribute),
      path(other.path),
      modifier(other.modifier ? std::make_unique<GeneralModifier>(*other.modifier) : nullptr),
      text(other.text) {}

Field &Field::operator=(const Field &other) {
  if (this != &other) {
    sourceName = other.sourceName;
    sourceClass = other.sourceClass;
    attribute = other.attribute;
    path = other.path;
    modifier = other.modifier ? std::make_unique<GeneralModifier>(*other.modifier) : nullptr;
    text = other.text;
  }
  return *this;
}

Field::~Field() = default;

// The setters store what they are given unchecked, so encode(), describe() and evaluate() ask this
// before they dereference the optional parts. The text is not asked for, as a field may do without
// it.
bool Field::isValid() const {
  return sourceName && sourceClass && attribute && path && modifier && isPlainPath(*path);
}

void Field::setSource(const KivoString &name, const KivoClass &objectClass) {
  sourceName = name;
  sourceClass = objectClass;
}

// Replaces the whole envelope, so flags set on the old modifier go with it.
void Field::setModifier(const Modifier &value) {
  modifier = std::make_unique<GeneralModifier>(value);
}

KivoString Field::encode(KivoStatus &status) const {
  if (!isValid()) {
    fail(status, kInvalidNodeCode, FormTag::Field);
    return KivoString();
  }
  // Works on a copy: a const method can still change what a unique_ptr points to, and clearing the
  // flags below would alter this field.
  GeneralModifier written(*modifier);
  bool xForm = false;
  // Clearing the flags and reading them back shows who holds them. If they read 0, the letter 'X'
  // takes over the option and decoding sets it again; if they still read 1, they are restored and
  // the letter stays 'F'. Flags other than 1 are left to the modifier under 'F'.
  if (written.getFlags() == kXFormFlags) {
    written.setFlags(0);
    // A link whose inner modifier carries the options writes them itself: keep the 'F' form.
    xForm = written.getFlags() == 0;
    if (!xForm)
      written.setFlags(kXFormFlags);
  }
  KivoString out(xForm ? "X:" : "F:");
  out += std::string_view(*sourceName);
  out += ':';
  out += std::string_view(encodeClassFields(*sourceClass));
  if (!encodePath(status, *path, FormTag::Field, out))
    return out;
  out += ':';
  out += std::string_view(attribute->getName());
  out += ':';
  out += std::string_view(written.encode(status));
  if (status.isError())
    return out;
  out += ':';
  // The colon before the text is written even when there is none, because decoding needs it to end
  // the modifier field. An absent and an empty text therefore give the same form, and both read
  // back as absent.
  if (text)
    out += std::string_view(*text);
  return out;
}

KivoString Field::describe(KivoStatus &status) const {
  if (!isValid()) {
    fail(status, kInvalidNodeCode, FormTag::Field);
    return "<INVALID FIELD>";
  }
  KivoString out("<");
  out += std::string_view(*sourceName);
  out += '.';
  out += std::string_view(unaryStepNames(*path, true));
  out += std::string_view(attribute->getAlias());
  out += '>';
  status = okStatus();
  return out;
}

KivoValue Field::evaluate(KivoStatus &status, const KivoBindingStack &bindings,
                          const KivoGraphic *specification, KivoString &image) const {
  if (!isValid()) {
    fail(status, kInvalidNodeCode, FormTag::Field);
    return KivoValue();
  }
  const KivoObject bound = boundObject(status, bindings, *sourceName, *sourceClass);
  if (status.isError())
    return KivoValue();
  const KivoObject reached = followPath(status, bound, *path, FormTag::Field);
  if (status.isError())
    return KivoValue();
  // The image belongs to the object reached at the end of the path, not to the bound one. Without
  // flags `image` keeps whatever the caller had in it.
  if (modifier->getFlags() != 0) {
    image = reached.writeImage(status);
    if (status.isError())
      return KivoValue();
  }
  KivoValue value;
  if (attribute->getType() != GRAPHIC) {
    value = reached.getAttributeValue(*attribute, status);
  } else if (!specification) {
    fail(status, kNoGraphicSpecificationCode, FormTag::Field);
    return KivoValue();
  } else {
    value = reached.getGraphicAttributeValue(status, *attribute, *specification);
  }
  if (status.isError())
    return value;
  // The modifier's result is returned even when it reports an error. The block below changes only
  // the message: the code stays the same and the earlier message is carried inside the new one.
  const KivoValue shown = modifier->apply(status, value);
  // A repository's attributes are all texts, whatever they hold: a number or truth format
  // never fits them.
  if (status.getCode() == kWrongValueTypeCode && value.getType() == STRING &&
      attribute->getClass().getDomain().isTALQDomain())
    status = KivoStatus(kWrongValueTypeCode, loadString(kMsgRepositoryTextFormat,
                                                        attribute->getName(), status.getMessage()));
  return shown;
}

// Only steps with the letter U add to the name. For example "F:cust:D:C:U=Home.U=City:Name:m:"
// gives "cust.Home.City.Name", while a step with another letter is passed over. A failure after
// the source name returns the part built so far.
KivoString Field::describeStoredForm(KivoStatus &status, const KivoString &storedForm) {
  KivoString rest = storedForm;
  if (rest.length() < 2 || (rest.charAt(0) != 'F' && rest.charAt(0) != 'X') ||
      rest.charAt(1) != ':') {
    malformed(status);
    return KivoString();
  }
  rest.deleteCount(0, 2);
  KivoString field;
  if (!cutAtFirst(rest, field, ':')) {
    malformed(status);
    return KivoString();
  }
  KivoString out = field;
  out += '.';
  // The domain and class are skipped: viewers show forms of domains that are not loaded.
  for (int skipped = 0; skipped < 2; ++skipped) {
    if (!cutAtFirst(rest, field, ':')) {
      malformed(status);
      return out;
    }
  }
  if (!cutAtFirst(rest, field, ':')) {
    malformed(status);
    return out;
  }
  while (!field.isEmpty()) {
    KivoString step;
    // The last step has no '.' after it, so the cut takes all that is left and empties `field`,
    // which ends the loop.
    cutAtFirst(field, step, '.');
    KivoString letter;
    if (!cutAtFirst(step, letter, '=')) {
      malformed(status);
      return out;
    }
    if (letter.str() == "U") {
      out += std::string_view(step);
      out += '.';
    }
  }
  if (!cutAtFirst(rest, field, ':')) {
    malformed(status);
    return out;
  }
  out += std::string_view(field);
  status = okStatus();
  return out;
}
