/*
 * Models an operand that reads an attribute of an object reached by a relationship path from a
 * starting object. The start is either an object bound under a source name or, without a name, the
 * object handed to evaluateOn. The stored form is the letter A, the optional source name, the
 * class fields, the path and the attribute name, with colons between fields; the decoding
 * constructor reads them in that order and encode writes them back. Parts are optional values, so
 * evaluateOn and encode first check that attribute, path and class are present.
 */
#include "kivo/command/attribute_primary.h"

#include "kivo/command/object_access.h"
#include "kivo/command/source_binding.h"
#include "kivo/command/stored_form.h"
#include "kivo/domain/domain_statuses.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/foundation/text_utilities.h"

namespace {

constexpr KivoPathRules kOperandPathRules{KivoRelationshipList::Ancestors,
                                          KivoRelationshipList::Unary, FormTag::AttributePrimary6,
                                          FormTag::AttributePrimary};

} // namespace

AttributePrimary::AttributePrimary(const KivoAttribute &attribute, const KivoRelationshipPath &path,
                                   const KivoClass &sourceClass,
                                   const std::optional<KivoString> &sourceName)
    : attribute(attribute), path(path), sourceName(sourceName), sourceClass(sourceClass) {}

// Consumes the text field by field and stores each part as soon as it is read. The attribute is
// set last, so a failed decode leaves it empty, and evaluateOn and encode then report an invalid
// node.
AttributePrimary::AttributePrimary(KivoStatus &status, StoredFormText &text) {
  if (text.isEmpty() || text.charAt(0) != 'A') {
    fail(status, kMalformedFormCode, FormTag::AttributePrimary1);
    return;
  }
  text.deleteFirst(1);
  KivoString field;
  if (!cutAtFirst(text, field, ':')) {
    fail(status, kMalformedFormCode, FormTag::AttributePrimary2);
    return;
  }
  // An empty name means no source rather than a source named "": text starting "A:" leaves
  // sourceName unset, while "Ax:" sets it to "x".
  if (!field.isEmpty())
    sourceName = field;
  KivoClass found;
  if (!decodeClassFields(status, text, found, FormTag::AttributePrimary3,
                         FormTag::AttributePrimary4))
    return;
  sourceClass = found;
  if (!cutAtFirst(text, field, ':')) {
    fail(status, kMalformedFormCode, FormTag::AttributePrimary5);
    return;
  }
  // The path must exist before decodePath can fill it through the dereference.
  path.emplace();
  KivoClass last;
  if (!decodePath(status, field, found, kOperandPathRules, *path, last))
    return;
  // The attribute name is the last field and encode puts no colon after it, so a missing colon is
  // not an error here.
  cutAtFirst(text, field, ':');
  if (field.isEmpty()) {
    status = KivoStatus(kMissingAttributeCode, emptyAttributeOperandMessage(last));
    return;
  }
  // The name is looked up in the class where the path ends, not in the source class, because that
  // is the class of the object valueFrom reads it from.
  const KivoAttribute &named = last.findAttribute(field, status);
  if (status.isError()) {
    // Told as a DISPLAY tells the same name, the decoder's own text kept at the end.
    KivoString own("AttributePrimary: ");
    own += std::string_view(field);
    status = KivoStatus(kMissingAttributeCode,
                        withDecoderText(unknownAttributeMessage(last, field), own));
    return;
  }
  attribute = named;
  status = okStatus();
}

AttributePrimary::~AttributePrimary() = default;

// The static id is created once and shared by all nodes of this class, which lets equals recognise
// its own kind before comparing parts.
KivoClassId AttributePrimary::classTypeId() {
  static const KivoClassId id;
  return id;
}

Primary *AttributePrimary::clone() const { return new AttributePrimary(*this); }

// For each part, presence is compared before content, so two absent parts match, and the other
// node's getter is asked for a value only when both sides have one.
bool AttributePrimary::equals(const Primary &other) const {
  if (other.typeId() != classTypeId())
    return false;
  if (hasAttribute() != other.hasAttribute() || (attribute && *attribute != other.getAttribute()))
    return false;
  if (hasPath() != other.hasPath() || (path && !isSamePath(*path, other.getPath())))
    return false;
  if (hasClass() != other.hasClass() || (sourceClass && *sourceClass != other.getClass()))
    return false;
  return hasSourceName() == other.hasSourceName() &&
         (!sourceName || *sourceName == other.getSourceName());
}

KivoClassId AttributePrimary::typeId() const { return classTypeId(); }
bool AttributePrimary::hasAttribute() const { return attribute.has_value(); }
bool AttributePrimary::hasPath() const { return path.has_value(); }
bool AttributePrimary::hasClass() const { return sourceClass.has_value(); }
bool AttributePrimary::hasSourceName() const { return sourceName.has_value(); }
// When a part is absent, this getter and the ones below defer to the Primary base instead of
// dereferencing an empty optional.
KivoAttribute AttributePrimary::getAttribute() const {
  return attribute ? *attribute : Primary::getAttribute();
}
KivoRelationshipPath AttributePrimary::getPath() const { return path ? *path : Primary::getPath(); }
KivoString AttributePrimary::getSourceName() const {
  return sourceName ? *sourceName : Primary::getSourceName();
}
KivoClass AttributePrimary::getClass() const {
  return sourceClass ? *sourceClass : Primary::getClass();
}
void AttributePrimary::setAttribute(const KivoAttribute &value) { attribute = value; }
void AttributePrimary::setPath(const KivoRelationshipPath &value) { path = value; }
// Class and name are replaced together. Passing no name clears the old one, after which evaluateOn
// starts from the object it is given.
void AttributePrimary::setSource(const KivoClass &newClass,
                                 const std::optional<KivoString> &newName) {
  sourceClass = newClass;
  sourceName = newName;
}

// Without a source name there is no object to start from, so the result is a default value and the
// status is left untouched.
KivoValue AttributePrimary::evaluate(KivoStatus &status, const KivoBindingStack &bindings) const {
  if (!sourceName)
    return KivoValue();
  return evaluateOn(status, KivoObject(), bindings);
}

KivoValue AttributePrimary::evaluateOn(KivoStatus &status, const KivoObject &object,
                                       const KivoBindingStack &bindings) const {
  if (!attribute || !path || !sourceClass) {
    fail(status, kInvalidNodeCode, FormTag::AttributePrimary);
    return KivoValue();
  }
  // An unnamed source reads from the given object. With a name, the object bound under it is used
  // and the given one is ignored.
  if (!sourceName)
    return valueFrom(status, object);
  const KivoObject bound = boundObject(status, bindings, *sourceName, *sourceClass);
  if (status.isError())
    return KivoValue();
  return valueFrom(status, bound);
}

// The path is followed first, and the attribute is read only if that succeeds, from the object at
// its end.
KivoValue AttributePrimary::valueFrom(KivoStatus &status, const KivoObject &start) const {
  const KivoObject reached = followPath(status, start, *path, FormTag::AttributePrimary);
  if (status.isError())
    return KivoValue();
  return reached.getAttributeValue(*attribute, status);
}

KivoString AttributePrimary::encode(KivoStatus &status) const {
  if (!attribute || !path || !sourceClass) {
    fail(status, kInvalidNodeCode, FormTag::AttributePrimary);
    return KivoString();
  }
  KivoString out("A");
  if (sourceName)
    out += std::string_view(*sourceName);
  out += ':';
  out += std::string_view(encodeClassFields(*sourceClass));
  // If the path cannot be written, the text built so far is returned without the attribute name,
  // so the caller must check the status before using it.
  if (!encodePath(status, *path, FormTag::AttributePrimary, out))
    return out;
  out += ':';
  out += std::string_view(attribute->getName());
  return out;
}

// Needs only the attribute, unlike encode: the path goes through getPath, which copes with a
// missing one. The text is the path's step names followed by the attribute name, without the
// source name or class.
KivoString AttributePrimary::describe(KivoStatus &status) const {
  if (!attribute) {
    fail(status, kInvalidNodeCode, FormTag::AttributePrimary);
    return KivoString();
  }
  KivoString out = unaryStepNames(getPath(), false);
  out += std::string_view(attribute->getName());
  status = okStatus();
  return out;
}
