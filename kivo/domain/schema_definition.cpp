// The schema-definition operations of KivoAbstractDomain: classes linked into the class graph
// with their inherited members, and members that reach the subclasses defined before them.
#include "kivo/domain/abstract_domain.h"

#include "kivo/domain/class_body.h"
#include "kivo/domain/extension_relationship.h"

namespace {

// The two lists must be different objects: Length is read again on each pass, so appending a list
// to itself would never reach the end.
template <class T>
void appendAll(QX_TUnboundedSequence<T> &to, const QX_TUnboundedSequence<T> &from) {
  for (std::uint32_t index = 0; index < from.Length(); ++index)
    to.Append(from[index]);
}

// A negative Location means the item is absent, and the list then stays as it is. Of several equal
// entries only one goes per call, so an item held twice needs two calls.
template <class T> void removeFirst(QX_TUnboundedSequence<T> &list, const T &item) {
  const int at = list.Location(item);
  if (at >= 0)
    list.Remove(static_cast<std::uint32_t>(at));
}

// Alias and aka are applied only when given.
template <class Member>
Member named(Member member, const KivoString &alias, const KivoString &aka) {
  if (!alias.isEmpty())
    member.setAlias(alias);
  if (!aka.isEmpty())
    member.setAka(aka);
  return member;
}

// Calls the action for the class and for every class at the end of its descendant links.
template <class Action> void forClassAndDescendants(const KivoClass &owner, Action action) {
  // The owner comes first, then one call per link, not per class: a class that two links lead to
  // gets the action twice. removeFirst depends on this, since it takes out one copy each time.
  action(*owner.getBody());
  const QX_TUnboundedSequence<KivoRelationship> &descendants = owner.getSubclassRelationships();
  for (std::uint32_t index = 0; index < descendants.Length(); ++index)
    action(*descendants[index].getTargetClass().getBody());
}

} // namespace

// The new body has no owner yet and is in no list. The calling addClass must fill it and pass it
// to finishClass, which puts it in a handle and links it.
KivoClassBody *KivoAbstractDomain::newClass(const KivoString &className) {
  return new KivoClassBody(KivoDomain(this), className);
}

void KivoAbstractDomain::addClass(KivoClass &result, const KivoString &className,
                                  const QX_TUnboundedSequence<KivoAttribute> &arguments,
                                  const QX_TUnboundedSequence<KivoClass> &superclasses,
                                  KivoClassConstructorFunction constructor) {
  KivoClassBody *body = newClass(className);
  body->connectAttributes = arguments;
  body->constructAttributes = arguments;
  // One argument list serves both uses, so the two flags agree: both 1 with two arguments, both 0
  // with an empty list.
  body->connector = body->artifact = arguments.IsEmpty() ? 0 : 1;
  body->constructorFunction = constructor;
  finishClass(result, body, superclasses);
}

void KivoAbstractDomain::addClass(KivoClass &result, const KivoString &className,
                                  const QX_TUnboundedSequence<KivoAttribute> &constructAttributes,
                                  const QX_TUnboundedSequence<KivoAttribute> &connectAttributes,
                                  const QX_TUnboundedSequence<KivoClass> &superclasses,
                                  KivoClassConstructorFunction constructor) {
  KivoClassBody *body = newClass(className);
  body->constructAttributes = constructAttributes;
  body->connectAttributes = connectAttributes;
  // Each flag follows its own list here: with one connect attribute and no construct attributes,
  // connector is 1 and artifact is 0.
  body->connector = connectAttributes.IsEmpty() ? 0 : 1;
  body->artifact = constructAttributes.IsEmpty() ? 0 : 1;
  body->constructorFunction = constructor;
  finishClass(result, body, superclasses);
}

void KivoAbstractDomain::addClass(KivoClass &result, const KivoString &className,
                                  const QX_TUnboundedSequence<KivoAttribute> &arguments,
                                  const QX_TUnboundedSequence<KivoClass> &superclasses,
                                  KivoClassConstructorFunction constructor,
                                  const KivoObjectConstructor &constructorObject) {
  KivoClassBody *body = newClass(className);
  // The body keeps a clone, so it does not depend on how long the caller's constructor object
  // lives.
  body->constructorObject.reset(constructorObject.clone());
  body->connectAttributes = arguments;
  body->constructAttributes = arguments;
  body->connector = body->artifact = arguments.IsEmpty() ? 0 : 1;
  body->constructorFunction = constructor;
  finishClass(result, body, superclasses);
}

void KivoAbstractDomain::addClass(KivoClass &result, const KivoClassRecord &record) {
  KivoClassBody *body = newClass(record.name);
  body->alias = record.alias;
  body->aka = record.aka;
  body->constructAttributes = record.constructAttributes;
  body->secondConstructAttributes = record.secondConstructAttributes;
  body->connectAttributes = record.connectAttributes;
  body->connector = record.connectAttributes.IsEmpty() ? 0 : 1;
  // Only the first construct list sets the flag: a record with entries in
  // secondConstructAttributes alone gets artifact 0.
  body->artifact = record.constructAttributes.IsEmpty() ? 0 : 1;
  body->imageFlag = record.imageFlag;
  body->artifactType = record.artifactType;
  finishClass(result, body, record.superclasses);
}

// The last step of each addClass. The handle is made first because the links that inheritMembers
// creates refer to the new class by its handle.
void KivoAbstractDomain::finishClass(KivoClass &result, KivoClassBody *body,
                                     const QX_TUnboundedSequence<KivoClass> &superclasses) {
  result = KivoClass(body);
  inheritMembers(result, superclasses);
}

// Copies the members each superclass has at this moment, then records the links through which
// later additions travel down. The superclasses must be finished already: their lists then include
// what they inherited themselves, so copying one level brings in the whole ancestry.
void KivoAbstractDomain::inheritMembers(const KivoClass &newClass,
                                        const QX_TUnboundedSequence<KivoClass> &superclasses) {
  KivoClassBody &body = *newClass.getBody();
  for (std::uint32_t index = 0; index < superclasses.Length(); ++index) {
    const KivoClass &superclass = superclasses[index];
    KivoClassBody &super = *superclass.getBody();
    // A class derived in a domain of another name stays out of its superclass's lists, so
    // members added to the superclass later do not reach it.
    if (superclass.getDomain() == newClass.getDomain())
      super.subclassLinks.Append(KivoRelationship(superclass, newClass, SUBCLASS_LINK));
    // Inherited members keep the order of the superclasses and stand ahead of the class's own,
    // which addMember appends later. Duplicates are not filtered: an attribute shared by two
    // superclasses arrives twice.
    appendAll(body.unary, super.unary);
    appendAll(body.nary, super.nary);
    appendAll(body.attributes, super.attributes);
    body.superclassLinks.Append(KivoRelationship(newClass, superclass, SUPERCLASS_LINK));
    // The superclass's ancestorLinks already hold its full ancestry, its direct superclasses
    // included, so no recursion is needed. Each target gets a new link that starts at the new
    // class.
    for (std::uint32_t at = 0; at < super.ancestorLinks.Length(); ++at)
      body.ancestorLinks.Append(
          KivoRelationship(newClass, super.ancestorLinks[at].getTargetClass(), SUPERCLASS_LINK));
  }
  appendAll(body.ancestorLinks, body.superclassLinks);
  // Each ancestor entry yields one descendant link, repeats included. If D derives from B and C,
  // and both of these from A, the list reads A, A, B, C. Within one domain A then gets two links
  // to D, matching the two copies of A's members that D took above.
  for (std::uint32_t index = 0; index < body.ancestorLinks.Length(); ++index) {
    const KivoClass ancestor = body.ancestorLinks[index].getTargetClass();
    if (ancestor.getDomain() == newClass.getDomain())
      ancestor.getBody()->descendantLinks.Append(
          KivoRelationship(ancestor, newClass, SUBCLASS_LINK));
  }
  // Loading first puts a class added to an unloaded domain after the domain's own classes.
  getClasses().Append(newClass);
  addClassNames(newClass);
}

// ownAttributes records what the class itself declares, while attributes also holds what it
// inherited. The action covers the owner too, so the owner gets the attribute in both lists and
// its descendants in attributes alone.
void KivoAbstractDomain::addMember(const KivoClass &owner, const KivoAttribute &attribute) {
  owner.getBody()->ownAttributes.Append(attribute);
  forClassAndDescendants(owner, [&](KivoClassBody &body) { body.attributes.Append(attribute); });
}

// Works like the attribute version, with the lists chosen by kind. Any kind other than
// UNARY_RELATIONSHIP goes to the nary lists, so the relationship must carry its final kind before
// it gets here.
void KivoAbstractDomain::addMember(const KivoClass &owner, const KivoRelationship &relationship) {
  const bool unary = relationship.getKind() == UNARY_RELATIONSHIP;
  KivoClassBody &body = *owner.getBody();
  (unary ? body.ownUnary : body.ownNary).Append(relationship);
  forClassAndDescendants(owner, [&](KivoClassBody &reached) {
    (unary ? reached.unary : reached.nary).Append(relationship);
  });
}

void KivoAbstractDomain::addAttribute(const KivoString &attributeName, const KivoClass &owner,
                                      int type, KivoAttributeGetter getter, const KivoString &alias,
                                      const KivoString &aka) {
  addMember(owner, named(KivoAttribute(attributeName, type, owner, getter), alias, aka));
}

void KivoAbstractDomain::addGraphicAttribute(const KivoString &attributeName,
                                             const KivoClass &owner,
                                             KivoGraphicAttributeGetter getter,
                                             const KivoString &alias) {
  addMember(owner, named(KivoAttribute(attributeName, owner, getter), alias, KivoString()));
}

void KivoAbstractDomain::addScriptAttribute(const KivoString &attributeName, const KivoClass &owner,
                                            const KivoString &command,
                                            const QX_TUnboundedSequence<KivoAttribute> &arguments) {
  addMember(owner, KivoAttribute(attributeName, owner, command, arguments));
}

void KivoAbstractDomain::addKeywordAttribute(const KivoString &attributeName,
                                             const KivoClass &owner, const KivoAttribute &base,
                                             const KivoString &startMarker,
                                             const KivoString &endMarker) {
  // The attribute is built from base and the markers, without the owner; the owner only decides
  // which classes receive it.
  addMember(owner, KivoAttribute(attributeName, base, startMarker, endMarker));
}

void KivoAbstractDomain::addUnaryRelationship(const KivoString &relationshipName,
                                              const KivoClass &source, const KivoClass &target,
                                              KivoUnaryRelationshipFunction function,
                                              const KivoString &alias, const KivoString &aka) {
  // This call reads the same as the one in addNaryRelationship. Only the type of the function
  // pointer differs, so that type is what gives the relationship its kind.
  addMember(source,
            named(KivoRelationship(source, relationshipName, target, function), alias, aka));
}

void KivoAbstractDomain::addNaryRelationship(const KivoString &relationshipName,
                                             const KivoClass &source, const KivoClass &target,
                                             KivoNaryRelationshipFunction function,
                                             const KivoString &alias, const KivoString &aka) {
  addMember(source,
            named(KivoRelationship(source, relationshipName, target, function), alias, aka));
}

void KivoAbstractDomain::addExtensionUnaryRelationship(const KivoString &relationshipName,
                                                       const KivoClass &source,
                                                       const KivoClass &target,
                                                       const KivoExtensionRelationship &extension) {
  // No function pointer tells the kind here, so it is passed outright for addMember to pick the
  // lists.
  addMember(source,
            KivoRelationship(source, relationshipName, target, UNARY_RELATIONSHIP, extension));
}

void KivoAbstractDomain::addExtensionNaryRelationship(const KivoString &relationshipName,
                                                      const KivoClass &source,
                                                      const KivoClass &target,
                                                      const KivoExtensionRelationship &extension) {
  addMember(source,
            KivoRelationship(source, relationshipName, target, NARY_RELATIONSHIP, extension));
}

// Undoes one addMember. For an inherited attribute, ownAttributes has no match and stays
// unchanged, and the superclass keeps its copy. The attribute is compared again for each list, so
// pass a copy of it rather than a reference into one of the lists being shortened.
void KivoAbstractDomain::removeAttribute(const KivoAttribute &attribute, const KivoClass &owner) {
  removeFirst(owner.getBody()->ownAttributes, attribute);
  forClassAndDescendants(owner,
                         [&](KivoClassBody &body) { removeFirst(body.attributes, attribute); });
}
