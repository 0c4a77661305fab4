/*
 * Answers requests on a repository object by passing the held artifact to the single
 * KivoTALQFacade. The attribute and relation readers set the caller's status to ok first and
 * return an empty result when the facade reports a failure. Copies share the artifact, each
 * through its own ComPtr. An object may hold no artifact, after a failed opening or lookup for
 * instance, so methods that use the pointer have to allow for null.
 */
#include "kivo/domains/talq/talq_object.h"

#include "kivo/domain/current_document.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domains/talq/talq_facade.h"

#include <iostream>

using host::com::IUnknown;
using host::talq::TALQArtifact;

KivoTALQObject::KivoTALQObject() : objectClass(KivoClass::undefinedClass()) {}

KivoTALQObject::KivoTALQObject(KivoStatus &status, const KivoClass &objectClass,
                               const KivoString &objectId, TALQArtifact *artifact)
    : objectClass(objectClass), objectId(objectId) {
  // With the undefined class even a given artifact is not kept, and no lookup takes place.
  if (objectClass == KivoClass::undefinedClass())
    return;
  // A given artifact is not compared with the id. The id may be empty here, because getObjectId
  // can ask the artifact for it.
  if (artifact != nullptr) {
    this->artifact = artifact;
    return;
  }
  // The facade reports this lookup by throwing, while callers of the constructor read a status. On
  // success the caller's status is not touched, so it has to be ok beforehand.
  try {
    this->artifact = KivoTALQFacade::instance().artifactForObjectId(objectId, objectClass);
  } catch (const KivoStatus &failure) {
    this->status = failure;
    status = failure;
  }
}

KivoTALQObject::KivoTALQObject(KivoStatus &status, const KivoClass &objectClass,
                               const QX_TUnboundedSequence<KivoAttributeValue> &arguments, int mode)
    : objectClass(KivoClass::undefinedClass()) {
  status = okStatus();
  KivoString id;
  host::com::ComPtr<TALQArtifact> opened =
      KivoTALQFacade::instance().openArtifact(mode, objectClass, arguments, id, status);
  if (!status.isOk()) {
    objectId = "undefined";
    return;
  }
  // The members are filled only after a successful opening, so a failed object never carries the
  // requested class.
  this->objectClass = objectClass;
  objectId = id;
  artifact = opened;
}

KivoTALQObject::~KivoTALQObject() = default;

KivoClass KivoTALQObject::getClass(KivoStatus &status) {
  status = okStatus();
  return objectClass;
}

// The caller owns the new object, which refers to the same artifact rather than to a second one in
// the repository.
KivoAbstractObject *KivoTALQObject::clone() const { return new KivoTALQObject(*this); }

// Only the domain of the other class is tested, not whether this object belongs to that class. The
// result is this same object, so it must not be deleted as a copy.
KivoAbstractObject *KivoTALQObject::asObjectOf(const KivoClass &other) {
  return other.getDomain().isRemote() ? this : nullptr;
}

void KivoTALQObject::display(KivoStatus &status) {
  status = okStatus();
  KivoTALQFacade::instance().display(artifact.get(), status);
}

KivoString KivoTALQObject::getObjectId() {
  // An id read from the artifact is not stored. With no status parameter to fill, a failure to
  // read it is thrown.
  if (!objectId.isEmpty() || !artifact)
    return objectId;
  KivoStatus status;
  KivoString id = KivoTALQFacade::instance().getObjectId(artifact.get(), status);
  if (!status.isOk())
    throw status;
  return id;
}

IUnknown *KivoTALQObject::getInterface() {
  // The added reference belongs to the caller, who has to release it.
  if (artifact)
    artifact->AddRef();
  return artifact.get();
}

QX_TUnboundedSequence<KivoAttributeValue> &
KivoTALQObject::getConstructorArguments(KivoStatus &status,
                                        QX_TUnboundedSequence<KivoAttributeValue> &result) {
  status = okStatus();
  // Without an artifact the result stays as the caller passed it and the status is ok.
  if (artifact)
    KivoTALQFacade::instance().getConstructorArguments(artifact.get(), objectClass, result, status);
  return result;
}

KivoTALQObject *KivoTALQObject::makeRemote(KivoStatus &status, const KivoClass &objectClass,
                                           KivoAbstractObject *body) {
  status = okStatus();
  // Only a repository body is read as one; the body of a domain library's object passes the
  // remote-class test too.
  auto *repository = dynamic_cast<KivoTALQObject *>(body);
  // The pointer returned is the body itself, so ownership does not change. A null body fails the
  // cast and ends in status 51 with an empty class name.
  if (repository && repository->asObjectOf(objectClass))
    return repository;
  KivoStatus ignored;
  const KivoString ownClass = body ? body->getClass(ignored).getName() : KivoString();
  status = KivoStatus(51, kMsgNotRemoteObject, ownClass, objectClass.getName());
  std::cerr << "*** KivoTALQObject::makeRemote: " << status.getMessage() << std::endl;
  return nullptr;
}

KivoAttributeValue KivoTALQObject::getAttributeValue(KivoStatus &status,
                                                     const KivoAttribute &attribute) {
  status = okStatus();
  // A missing artifact is no failure here: the value is empty and the status ok.
  if (!artifact)
    return KivoAttributeValue();
  KivoAttributeValue value;
  KivoTALQFacade::instance().getAttributeValue(artifact.get(), attribute, value, status);
  return status.isOk() ? value : KivoAttributeValue();
}

KivoAttributeValue KivoTALQObject::getGraphicAttributeValue(KivoStatus &status,
                                                            const KivoAttribute &attribute,
                                                            const KivoGraphic &requested) {
  status = okStatus();
  KivoAttributeValue value;
  // A null artifact is passed on; prepareImageRequest raises E_POINTER for it, which comes back as
  // a failed status.
  KivoTALQFacade::instance().getGraphicAttributeValue(artifact.get(), attribute, requested, value,
                                                      status);
  return status.isOk() ? value : KivoAttributeValue();
}

KivoObject KivoTALQObject::getUnaryRelatedObject(KivoStatus &status,
                                                 const KivoRelationship &relationship) {
  status = okStatus();
  KivoObject related;
  KivoTALQFacade::instance().getUnaryRelatedObject(artifact.get(), relationship, related, status);
  return status.isOk() ? related : KivoObject();
}

QX_TUnboundedSequence<KivoObject> &
KivoTALQObject::getNaryRelatedObjects(KivoStatus &status, QX_TUnboundedSequence<KivoObject> &result,
                                      const KivoRelationship &relationship,
                                      const KivoString &filterText,
                                      const KivoString &secondQueryText) {
  status = okStatus();
  KivoTALQFacade::instance().getNaryRelatedObjects(artifact.get(), relationship, filterText,
                                                   secondQueryText, result, status);
  // This also drops objects that were in the collection before the call.
  if (!status.isOk())
    result = QX_TUnboundedSequence<KivoObject>();
  return result;
}

void KivoTALQObject::refreshDomain(const KivoString &domainName) {
  // The status ends with the call, so a caller who needs to know of a failure has to use the
  // facade directly.
  KivoStatus status;
  KivoTALQFacade::instance().refreshDomain(domainName, status);
}

void KivoTALQObject::cleanDomain(const KivoString &domainName) {
  KivoStatus status;
  KivoTALQFacade::instance().cleanDomain(domainName, status);
}

void KivoTALQObject::adjustFileArguments(QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                                         int relative) {
  adjustFileArgumentValues(arguments, relative);
}
