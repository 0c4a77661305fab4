/*
 * Answers questions about a class by reading one shared body through a single pointer. Copies of a
 * handle share that body, so a flag or alias set through one shows through the others. The
 * constructors replace a null pointer with the undefined body, which is why the accessors
 * dereference without a test. Lookups by name go through one template that reports a miss by
 * status, and alias changes also go to the domain, whose name map must agree with the body.
 * Kinship is read from the stored ancestor links, and the walk up to a base uses that answer to
 * choose its path.
 */
#include "kivo/domain/kivo_class.h"

#include "kivo/domain/class_body.h"
#include "kivo/domain/domain_statuses.h"
#include "kivo/foundation/qx/qx_single_list.h"

#include <iostream>

namespace {

// Scans in list order, and position outranks the kind of name: with a first member A whose alias
// is B and a second member named B, asking for B answers A. The result is a reference, to the
// element found or to the undefined member passed in, and the status is set on both paths.
template <class Member>
const Member &findByName(const KivoClassBody &owner, KivoMemberKind kind,
                         const QX_TUnboundedSequence<Member> &members, const KivoString &name,
                         KivoStatus &status, const Member &undefined) {
  for (std::uint32_t index = 0; index < members.Length(); ++index) {
    const Member &member = members[index];
    // An alias or aka that is not set reads as the name, which was compared first.
    if (member.getName() == name || (member.hasAlias() && member.getAlias() == name) ||
        (member.hasAka() && member.getAka() == name)) {
      status = okStatus();
      return member;
    }
  }
  // The names are gathered in a second loop so that a successful search never pays for copying
  // them.
  std::vector<KivoString> names;
  for (std::uint32_t index = 0; index < members.Length(); ++index)
    names.push_back(members[index].getName());
  status = unknownMemberStatus(kind, name, owner.name, owner.domain.getName(), names);
  return undefined;
}

} // namespace

KivoClass::KivoClass() : body(KivoClassBody::undefined()) {}

KivoClass::KivoClass(const KivoDomain &domain, const KivoString &name, KivoStatus &status)
    : KivoClass(domain.getClass(name, status)) {}

KivoClass::KivoClass(KivoClassBody *body) : body(body ? body : KivoClassBody::undefined()) {}

const KivoClass &KivoClass::undefinedClass() {
  static const KivoClass undefined;
  return undefined;
}

const KivoDomain &KivoClass::getDomain() const {
  // Asking for the undefined body points it at the undefined domain of the moment.
  return body == KivoClassBody::undefined() ? KivoClassBody::undefined()->domain : body->domain;
}

const KivoString &KivoClass::getName() const { return body->name; }
KivoString KivoClass::getAlias() const { return hasAlias() ? body->alias : body->name; }
KivoString KivoClass::getAka() const { return hasAka() ? body->aka : body->name; }
// An empty text is the only mark of an unset alias, so no separate flag has to be kept in step.
bool KivoClass::hasAlias() const { return !body->alias.isEmpty(); }
bool KivoClass::hasAka() const { return !body->aka.isEmpty(); }

namespace {

// The member pointer lets alias and aka share one sequence of steps. The old text is the key in
// the domain's map, so it must be removed before it is overwritten. Changing alias Round to Disc
// removes Round, stores Disc, then enters Disc for this class. A text equal to the class name
// returns early and leaves an earlier alias in place.
void replaceName(const KivoClass &owner, KivoString KivoClassBody::*field, const KivoString &text) {
  KivoClassBody &body = *owner.getBody();
  if (text == body.name)
    return;
  KivoString &stored = body.*field;
  if (!stored.isEmpty())
    owner.getDomain().removeClassName(stored);
  stored = text;
  owner.getDomain().addClassName(stored, owner);
}

} // namespace

void KivoClass::setAlias(const KivoString &alias) {
  replaceName(*this, &KivoClassBody::alias, alias);
}
void KivoClass::setAka(const KivoString &aka) { replaceName(*this, &KivoClassBody::aka, aka); }

int KivoClass::hasLoginArguments() const { return body->loginArguments; }
void KivoClass::setLoginArguments(int flag) { body->loginArguments = flag; }
int KivoClass::isConnector() const { return body->connector; }
void KivoClass::setConnector(int flag) { body->connector = flag; }
int KivoClass::getArtifactFlag() const { return body->artifact; }
void KivoClass::setArtifactFlag(int flag) { body->artifact = flag; }
int KivoClass::getImageFlag() const { return body->imageFlag; }

KivoClassConstructorFunction KivoClass::getConstructorFunction() const {
  return body->constructorFunction;
}

// The body keeps ownership of the constructor object; a caller that needs one to work with clones
// it, as KivoObject does.
const KivoObjectConstructor *KivoClass::getConstructorObject() const {
  return body->constructorObject.get();
}

// A repository answers for each class alone, so there its classes list only their own members.
const QX_TUnboundedSequence<KivoAttribute> &KivoClass::getAttributes() const {
  return getDomain().isTALQDomain() ? body->ownAttributes : body->attributes;
}
const QX_TUnboundedSequence<KivoRelationship> &KivoClass::getUnaryRelationships() const {
  return getDomain().isTALQDomain() ? body->ownUnary : body->unary;
}
const QX_TUnboundedSequence<KivoRelationship> &KivoClass::getNaryRelationships() const {
  return getDomain().isTALQDomain() ? body->ownNary : body->nary;
}
const QX_TUnboundedSequence<KivoAttribute> &KivoClass::getOwnAttributes() const {
  return body->ownAttributes;
}
const QX_TUnboundedSequence<KivoRelationship> &KivoClass::getOwnUnaryRelationships() const {
  return body->ownUnary;
}
const QX_TUnboundedSequence<KivoRelationship> &KivoClass::getOwnNaryRelationships() const {
  return body->ownNary;
}
const QX_TUnboundedSequence<KivoRelationship> &KivoClass::getSuperclassRelationships() const {
  return body->superclassLinks;
}
const QX_TUnboundedSequence<KivoRelationship> &KivoClass::getAncestorRelationships() const {
  return body->ancestorLinks;
}
const QX_TUnboundedSequence<KivoRelationship> &KivoClass::getDirectSubclassRelationships() const {
  return body->subclassLinks;
}
const QX_TUnboundedSequence<KivoRelationship> &KivoClass::getSubclassRelationships() const {
  return body->descendantLinks;
}
const QX_TUnboundedSequence<KivoAttribute> &KivoClass::getConstructorAttributes() const {
  return body->connectAttributes;
}
const QX_TUnboundedSequence<KivoAttribute> &KivoClass::getConstructAttributes() const {
  return body->constructAttributes;
}
const QX_TUnboundedSequence<KivoAttribute> &KivoClass::getSecondConstructAttributes() const {
  return body->secondConstructAttributes;
}

// Unlike getAttributes, this does not ask what kind of domain the class has: it searches
// body->attributes in a repository domain too.
const KivoAttribute &KivoClass::findAttribute(const KivoString &name, KivoStatus &status) const {
  return findByName(*body, KivoMemberKind::Attribute, body->attributes, name, status,
                    KivoAttribute::undefinedAttribute());
}

const KivoRelationship &KivoClass::findRelationship(const KivoString &name, KivoStatus &status,
                                                    KivoRelationshipList list) const {
  // Preset so that a value outside the enumerators searches the unary list instead of following an
  // unset pointer.
  const QX_TUnboundedSequence<KivoRelationship> *members = &body->unary;
  switch (list) {
  case KivoRelationshipList::Unary:
    members = &body->unary;
    break;
  case KivoRelationshipList::OwnUnary:
    members = &body->ownUnary;
    break;
  case KivoRelationshipList::Nary:
    members = &body->nary;
    break;
  case KivoRelationshipList::OwnNary:
    members = &body->ownNary;
    break;
  case KivoRelationshipList::Ancestors:
    members = &body->ancestorLinks;
    break;
  case KivoRelationshipList::Superclasses:
    members = &body->superclassLinks;
    break;
  }
  return findByName(*body, KivoMemberKind::Relationship, *members, name, status,
                    KivoRelationship::undefinedRelationship());
}

// Builds the link that would join this class to the other and looks for an equal one among the
// ancestor links. Position 0 is a hit, hence the test for >= 0. The class itself is settled first,
// by comparing bodies.
bool KivoClass::isKindOf(const KivoClass &other) const {
  if (body == other.body)
    return true;
  return body->ancestorLinks.Location(KivoRelationship(*this, other, SUPERCLASS_LINK)) >= 0;
}

// Climbs one level per round, taking the first direct superclass that is the base or descends from
// it. If D has superclasses B and C and only C leads to A, the walk from D to A skips B, appends
// D-C, then C-A, and stops. Links are added behind what the chain already holds, and a class that
// is its own base adds none.
void KivoClass::getInheritanceChain(QX_TSingleList<KivoRelationship> &chain,
                                    const KivoClass &base) const {
  KivoClass current = *this;
  while (current != base) {
    std::cerr << "Inside while loop in getInheritanceChain - current=" << current.getName()
              << ", base=" << base.getName() << std::endl;
    const QX_TUnboundedSequence<KivoRelationship> &links = current.getSuperclassRelationships();
    bool climbed = false;
    // Stopping at the first fitting link keeps one link per level; where two superclasses both
    // lead to the base, going on would append both.
    for (std::uint32_t index = 0; index < links.Length() && !climbed; ++index) {
      const KivoClass target = links[index].getTargetClass();
      std::cerr << "Inside iterator in gIC - currentSuperClass=" << target.getName() << std::endl;
      if (target == base || target.isKindOf(base)) {
        chain.Append(links[index]);
        // Only the handle moves; links still refers to the list of the class just left until the
        // next round.
        current = target;
        climbed = true;
      }
    }
    // A base that is not an ancestor: keep the links found rather than loop.
    if (!climbed)
      return;
  }
}
