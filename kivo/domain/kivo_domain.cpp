/*
 * Passes questions about a domain on to the body the handle points at, and leaves finding domains
 * by name to the registry. A default handle points at the undefined domain rather than at null, so
 * the forwarding methods call through the pointer without a test. Copying a handle copies just the
 * pointer, so changes made through one handle reach the others bound to the same body. The free
 * functions at the end act on the one registry instance and not on a single handle.
 */
#include "kivo/domain/kivo_domain.h"

#include "kivo/domain/abstract_domain.h"
#include "kivo/domain/domain_registry.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/undefined_domain.h"

#include <iostream>

KivoDomain::KivoDomain() : body(KivoUndefinedDomain::instance()) {}

// Delegating to the default constructor binds the undefined domain first, so the handle has a
// valid body while the registry is searched.
KivoDomain::KivoDomain(const KivoString &name, KivoStatus &status, int secondList) : KivoDomain() {
  lookup(name, status, secondList);
}

// The pointer is stored as given, without the null replacement that KivoClass makes, so the caller
// must pass a real body that outlives the handle.
KivoDomain::KivoDomain(KivoAbstractDomain *body) : body(body) {}

KivoDomain::~KivoDomain() = default;

// Rebinds this handle to whatever the registry answers, so a failed lookup also gives up the
// earlier binding. Other copies of the handle keep theirs.
void KivoDomain::lookup(const KivoString &name, KivoStatus &status, int secondList) {
  body = KivoDomainRegistry::instance().findDomain(status, name, secondList);
}

KivoDomain KivoDomain::undefinedDomain() { return KivoDomain(); }

// Compares the bodies themselves and not their addresses, so handles bound to two different bodies
// can still be equal.
bool KivoDomain::operator==(const KivoDomain &other) const { return *body == *other.body; }

KivoString KivoDomain::getName() const { return body->getName(); }
KivoString KivoDomain::getAlias() const { return body->getAlias(); }
KivoString KivoDomain::getAka() const { return body->getAka(); }
void KivoDomain::setAlias(const KivoString &alias) const { body->setAlias(alias); }
void KivoDomain::setAka(const KivoString &aka) const { body->setAka(aka); }
bool KivoDomain::isRemote() const { return body->isRemote() != 0; }
// KivoClass chooses between its full and its own member lists by this answer.
bool KivoDomain::isTALQDomain() const { return body->isRepository() != 0; }

QX_TUnboundedSequence<KivoClass> &KivoDomain::getClasses() const { return body->getClasses(); }

// The result starts as the undefined class and is handed to the body to fill, so a body that
// leaves it untouched makes the caller receive the undefined class.
KivoClass KivoDomain::getClass(const KivoString &name, KivoStatus &status) const {
  KivoClass result;
  body->getClass(result, status, name);
  return result;
}

// Const because only the body changes, not the handle. KivoClass relies on this, since it reaches
// its domain through a const reference when an alias changes.
void KivoDomain::addClassName(const KivoString &name, const KivoClass &owner) const {
  body->addClassName(name, owner);
}

void KivoDomain::removeClassName(const KivoString &name) const { body->removeClassName(name); }

KivoString KivoDomain::getDynamicSchemaExtension() const {
  return body->getDynamicSchemaExtension();
}

void KivoDomain::setDynamicSchemaExtension(const KivoString &text) const {
  body->setDynamicSchemaExtension(text);
}

void KivoDomain::sortClasses(int (*isLessThan)(const KivoClass &, const KivoClass &)) const {
  body->sortClasses(isLessThan);
}

QX_TUnboundedSequence<KivoObject> KivoDomain::getSelectedObjects(KivoStatus &status,
                                                                 KivoString &answer) const {
  return body->getSelectedObjects(status, answer);
}

KivoObject KivoDomain::getSelectedObject(const KivoClass &objectClass, const KivoString &identifier,
                                         KivoStatus &status) const {
  return body->getSelectedObject(status, objectClass, identifier);
}

// Reached from the KivoObject constructor when the class has no constructor object of its own. The
// mode goes through unchecked, so the body has to interpret it.
KivoObject KivoDomain::makeObject(const KivoClass &objectClass,
                                  const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                                  KivoStatus &status, int mode) const {
  return body->makeObject(status, objectClass, arguments, mode);
}

KivoAttributeValue KivoDomain::getGraphicAttributeValue(KivoStatus &status,
                                                        const KivoAttribute &attribute,
                                                        const KivoGraphic &requested,
                                                        KivoAbstractObject *object) const {
  return body->getGraphicAttributeValue(status, attribute, requested, object);
}

KivoAttributeValue KivoDomain::getAttributeValue(const KivoAttribute &attribute,
                                                 KivoAbstractObject *object,
                                                 KivoStatus &status) const {
  return body->getAttributeValue(status, attribute, object);
}

KivoObject KivoDomain::getUnaryRelatedObject(const KivoRelationship &relationship,
                                             KivoAbstractObject *object, KivoStatus &status) const {
  return body->getUnaryRelatedObject(status, relationship, object);
}

QX_TUnboundedSequence<KivoObject> &KivoDomain::getNaryRelatedObjects(
    QX_TUnboundedSequence<KivoObject> &result, const KivoRelationship &relationship,
    KivoAbstractObject *object, KivoStatus &status, KivoString &extra1, KivoString &extra2) const {
  return body->getNaryRelatedObjects(status, result, relationship, object, extra1, extra2);
}

KivoDomainRegistry &getDomainRegistry() { return KivoDomainRegistry::instance(); }

void refreshDomain(const KivoString &name) { KivoDomainRegistry::instance().refreshDomain(name); }

void refreshAllDomains() { KivoDomainRegistry::instance().refreshAll(); }

void cleanAllDomains() { KivoDomainRegistry::instance().cleanAll(); }

void deleteAllDomains() { KivoDomainRegistry::instance().deleteAll(); }

void removeDomain(const KivoDomain &domain) { KivoDomainRegistry::instance().removeDomain(domain); }

void dumpDomainSchemas() { KivoDomainRegistry::instance().dumpSchemas(std::cout); }
