/*
 * Builds, copies and compares relationships and class links. The two constructors taking a
 * function fix the kind themselves, while the link and extension constructors accept it from the
 * caller. A relationship owns its extension object, so copying goes through assignment, which
 * clones it.
 */
#include "kivo/domain/kivo_relationship.h"

#include "kivo/domain/class_body.h"
#include "kivo/domain/extension_relationship.h"

KivoRelationship::KivoRelationship() : name("Undefined"), kind(UNDEFINED_RELATIONSHIP) {}

KivoRelationship::KivoRelationship(const KivoClass &source, const KivoString &name,
                                   const KivoClass &target, KivoUnaryRelationshipFunction function)
    : name(name), kind(UNARY_RELATIONSHIP), source(source), target(target),
      unaryFunction(function) {}

KivoRelationship::KivoRelationship(const KivoClass &source, const KivoString &name,
                                   const KivoClass &target, KivoNaryRelationshipFunction function)
    : name(name), kind(NARY_RELATIONSHIP), source(source), target(target), naryFunction(function) {}

// Alias and aka are copied from the target's class body now, so later changes to that body do not
// reach this link.
KivoRelationship::KivoRelationship(const KivoClass &source, const KivoClass &target, int kind)
    : name(target.getName()), alias(target.getBody()->alias), aka(target.getBody()->aka),
      kind(kind), source(source), target(target) {}

KivoRelationship::KivoRelationship(const KivoClass &source, const KivoString &name,
                                   const KivoClass &target, int kind,
                                   const KivoExtensionRelationship &extension)
    : name(name), kind(kind), source(source), target(target), extension(extension.clone()) {}

// The member-wise copy is unavailable because of the unique_ptr; the kind is initialised first
// since it has no default.
KivoRelationship::KivoRelationship(const KivoRelationship &other) : kind(other.kind) {
  *this = other;
}

KivoRelationship &KivoRelationship::operator=(const KivoRelationship &other) {
  if (&other == this)
    return *this;
  name = other.name;
  alias = other.alias;
  aka = other.aka;
  kind = other.kind;
  source = other.source;
  target = other.target;
  unaryFunction = other.unaryFunction;
  naryFunction = other.naryFunction;
  extension.reset(other.extension ? other.extension->clone() : nullptr);
  return *this;
}

// Defaulted here, where the extension class is complete, because the unique_ptr must be able to
// delete it.
KivoRelationship::~KivoRelationship() = default;

const KivoRelationship &KivoRelationship::undefinedRelationship() {
  static const KivoRelationship undefined;
  return undefined;
}

bool KivoRelationship::operator==(const KivoRelationship &other) const {
  if (kind != other.kind || target != other.target || source != other.source)
    return false;
  // Links were already settled by kind and classes, so two superclass links between the same
  // classes are equal whatever their names.
  if (kind == UNARY_RELATIONSHIP || kind == NARY_RELATIONSHIP)
    return name == other.name;
  return true;
}

KivoString KivoRelationship::getAlias() const { return alias.isEmpty() ? name : alias; }

KivoString KivoRelationship::getAka() const { return aka.isEmpty() ? name : aka; }
