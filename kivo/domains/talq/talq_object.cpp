#include "kivo/domains/talq/talq_object.h"

#include "kivo/domain/current_document.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domains/talq/talq_facade.h"

using host::com::IUnknown;
using host::talq::TALQArtifact;

KivoTALQObject::KivoTALQObject() : objectClass(KivoClass::undefinedClass()) {}

KivoTALQObject::KivoTALQObject(KivoStatus &status, const KivoClass &objectClass,
                               const KivoString &objectId, TALQArtifact *artifact)
    : objectClass(objectClass), objectId(objectId) {
  if (objectClass == KivoClass::undefinedClass())
    return;
  if (artifact != nullptr) {
    this->artifact = artifact;
    return;
  }
  try {
    this->artifact = KivoTALQFacade::instance().artifactForObjectId(objectId, objectClass);
  } catch (const KivoStatus &failure) {
    this->status = failure;
    status = failure;
  }
}

KivoTALQObject::~KivoTALQObject() = default;

KivoClass KivoTALQObject::getClass(KivoStatus &status) {
  status = okStatus();
  return objectClass;
}

KivoAbstractObject *KivoTALQObject::clone() const { return new KivoTALQObject(*this); }

KivoAbstractObject *KivoTALQObject::asObjectOf(const KivoClass &other) {
  return other.getDomain().isRemote() ? this : nullptr;
}

void KivoTALQObject::display(KivoStatus &status) {
  status = okStatus();
  KivoTALQFacade::instance().display(artifact.get(), status);
}

KivoString KivoTALQObject::getObjectId() {
  if (!objectId.isEmpty() || !artifact)
    return objectId;
  KivoStatus status;
  KivoString id = KivoTALQFacade::instance().getObjectId(artifact.get(), status);
  if (!status.isOk())
    throw status;
  return id;
}

IUnknown *KivoTALQObject::getInterface() {
  if (artifact)
    artifact->AddRef();
  return artifact.get();
}

QX_TUnboundedSequence<KivoAttributeValue> &
KivoTALQObject::getConstructorArguments(KivoStatus &status,
                                        QX_TUnboundedSequence<KivoAttributeValue> &result) {
  status = okStatus();
  if (artifact)
    KivoTALQFacade::instance().getConstructorArguments(artifact.get(), objectClass, result,
                                                       status);
  return result;
}

void KivoTALQObject::adjustFileArguments(QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                                         int relative) {
  adjustFileArgumentValues(arguments, relative);
}
