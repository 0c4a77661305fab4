/*
 * Answers the system's questions about a remote domain by handing them to KivoRemoteObject, which
 * talks to the domain library. Questions about the domain itself go to its static methods by name;
 * creating an object or finding one by identifier builds a KivoRemoteObject and wraps it in a
 * KivoObject. Questions about an existing object pass through remoteBody first, which turns the
 * abstract body into a remote one or sets the status. The value and unary methods return an empty
 * result whenever the status is bad, so a caller can tell a failure from the status alone.
 */
#include "kivo/domains/remote_domain.h"

#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domains/remote_object.h"

#include <iostream>

namespace {

constexpr int kUndefinedObjectCode = 62;

// The remote body that answers for the class, or null with the status set.
KivoRemoteObject *remoteBody(KivoStatus &status, const KivoClass &objectClass,
                             KivoAbstractObject *object) {
  // A null object gets its own message here; makeRemote would report it as a body that is not
  // remote, with an empty class name.
  if (!object) {
    status = KivoStatus(kUndefinedObjectCode, kMsgMemberOfUndefinedObject);
    return nullptr;
  }
  return KivoRemoteObject::makeRemote(status, objectClass, object);
}

} // namespace

KivoRemoteDomain *createRemoteDomain(KivoStatus &status, const KivoString &name,
                                     const KivoString &secondWord, int secondList) {
  status = okStatus();
  KivoStatus lookup;
  // A failed lookup is what a free name looks like, so it goes into a status of its own and not
  // into the caller's. With secondList set the result is disregarded and a second domain of the
  // name may be made.
  const KivoDomain existing(name, lookup);
  if (secondList || lookup.isError())
    return new KivoRemoteDomain(status, name, secondWord, secondList);
  status = KivoStatus(kDomainExistsCode, kMsgDomainAlreadyExists);
  return nullptr;
}

KivoRemoteDomain::KivoRemoteDomain(KivoStatus &status, const KivoString &name,
                                   const KivoString &secondWord, int secondList)
    : KivoAbstractDomain(status, name, 1, secondList, 0), secondWord(secondWord) {}

KivoRemoteDomain::~KivoRemoteDomain() = default;

void KivoRemoteDomain::loadSchema() {}

void KivoRemoteDomain::refreshDomain() {
  std::cerr << "--- Domain refresh: remote domain " << getName() << std::endl;
  KivoRemoteObject::refreshDomain(getName());
}

void KivoRemoteDomain::cleanDomain() {
  std::cerr << "--- Domain clean: remote domain " << getName() << std::endl;
  KivoRemoteObject::cleanDomain(getName());
}

QX_TUnboundedSequence<KivoObject> KivoRemoteDomain::getSelectedObjects(KivoStatus &status,
                                                                       KivoString &answer) {
  QX_TUnboundedSequence<KivoObject> selected;
  KivoRemoteObject::getSelected(status, getName(), selected, answer);
  if (status.isOk())
    return selected;
  std::cerr << "*** KivoRemoteDomain::getSelectedObject: Bad status from query - "
            << status.getMessage() << std::endl;
  // A fresh sequence drops whatever getSelected had appended before it failed; answer may still
  // hold the library's text.
  return QX_TUnboundedSequence<KivoObject>();
}

KivoObject KivoRemoteDomain::getSelectedObject(KivoStatus &status, const KivoClass &objectClass,
                                               const KivoString &identifier) {
  // The qualified name reaches the free function, which the member makeObject hides here. An
  // object comes back even when the status is bad.
  return ::makeObject(KivoRemoteObject(status, objectClass, identifier));
}

KivoObject KivoRemoteDomain::makeObject(KivoStatus &status, const KivoClass &objectClass,
                                        const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                                        int mode) {
  return ::makeObject(KivoRemoteObject(status, objectClass, arguments, mode));
}

KivoAttributeValue KivoRemoteDomain::getGraphicAttributeValue(KivoStatus &status,
                                                              const KivoAttribute &attribute,
                                                              const KivoGraphic &requested,
                                                              KivoAbstractObject *object) {
  KivoRemoteObject *remote = remoteBody(status, attribute.getClass(), object);
  if (!remote)
    return KivoAttributeValue();
  const KivoAttributeValue value = remote->getGraphicAttributeValue(status, attribute, requested);
  return status.isOk() ? value : KivoAttributeValue();
}

KivoAttributeValue KivoRemoteDomain::getAttributeValue(KivoStatus &status,
                                                       const KivoAttribute &attribute,
                                                       KivoAbstractObject *object) {
  KivoRemoteObject *remote = remoteBody(status, attribute.getClass(), object);
  if (!remote)
    return KivoAttributeValue();
  const KivoAttributeValue value = remote->getAttributeValue(status, attribute);
  return status.isOk() ? value : KivoAttributeValue();
}

KivoObject KivoRemoteDomain::getUnaryRelatedObject(KivoStatus &status,
                                                   const KivoRelationship &relationship,
                                                   KivoAbstractObject *object) {
  KivoRemoteObject *remote = remoteBody(status, relationship.getSourceClass(), object);
  if (!remote)
    return KivoObject();
  KivoObject related = remote->getUnaryRelatedObject(status, relationship);
  return status.isOk() ? related : KivoObject();
}

// Objects are appended to result; when a later one fails, the earlier ones stay in it, so the
// status has to be read before the list is used.
QX_TUnboundedSequence<KivoObject> &KivoRemoteDomain::getNaryRelatedObjects(
    KivoStatus &status, QX_TUnboundedSequence<KivoObject> &result,
    const KivoRelationship &relationship, KivoAbstractObject *object, KivoString &, KivoString &) {
  KivoRemoteObject *remote = remoteBody(status, relationship.getSourceClass(), object);
  if (!remote)
    return result;
  return remote->getNaryRelatedObjects(status, result, relationship);
}
