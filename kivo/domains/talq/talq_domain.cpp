/*
 * Answers the registry's requests for a remote domain by handing them on. Attribute and
 * relationship requests go through repositoryBody to a KivoTALQObject, while refreshing and
 * cleaning go to the facade, which works on the object cache. The schema takes another path:
 * loadSchema gives the domain to the manager, which reads the types from getArtifactTypes and
 * defines classes and members through the public add methods. An attached container takes
 * precedence as the source of those types, so cleanDomain drops schema and container together.
 */
#include "kivo/domains/talq/talq_domain.h"

#include "kivo/domain/domain_statuses.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domains/talq/talq_facade.h"
#include "kivo/domains/talq/talq_failures.h"
#include "kivo/domains/talq/talq_object.h"

#include <iostream>

using namespace host::com;
using namespace host::talq;

namespace {

constexpr int kUndefinedObjectCode = 62;

// The repository body that answers for the class, or null with the status set.
KivoTALQObject *repositoryBody(KivoStatus &status, const KivoClass &objectClass,
                               KivoAbstractObject *object) {
  // An undefined object is answered here with status 62, so the callers below need only test the
  // returned pointer.
  if (!object) {
    status = KivoStatus(kUndefinedObjectCode, kMsgMemberOfUndefinedObject);
    return nullptr;
  }
  // Clears a failure left over from an earlier call: the callers judge the answer by this same
  // status once the body has been asked.
  status = okStatus();
  return KivoTALQObject::makeRemote(status, objectClass, object);
}

} // namespace

// The alias file is built in the initialiser list because the constructor body already asks it for
// names. The empty class and member names passed there ask for the names of the domain itself.
KivoTALQDomain::KivoTALQDomain(KivoStatus &status, TALQDataSourceType *dataSourceType,
                               const KivoString &name, const KivoString &description,
                               int secondList)
    : KivoAbstractDomain(status, name, 1, secondList, 1), description(description),
      aliasFile(std::make_unique<KivoAliasFile>(name)), dataSourceType(dataSourceType) {
  setAlias(aliasFile->getAlias({}, {}));
  setAka(aliasFile->getAka({}, {}));
}

// Leaves the manager first, so that findDomain and getCurrentDomain cannot hand out this domain
// while it is being taken apart. The catch is needed because an exception escaping a destructor
// ends the process.
KivoTALQDomain::~KivoTALQDomain() {
  KivoTALQDomainManager::instance().forgetDomain(this);
  try {
    KivoTALQDomain::cleanDomain();
  } catch (...) {
    // The domain goes all the same; what the cache kept of it goes at the session's release.
  }
}

// A repository that cannot give its types (a kind whose repository file does not exist yet, a
// server that fails) leaves the domain with the classes read so far, none at first: the dialogs
// show the other domains and a run goes on without it. The failure goes to the log once, since
// the schema counts as loaded until the domain is cleaned.
void KivoTALQDomain::loadSchema() {
  // A failure can arrive in two ways, as a status that the manager sets or as a KivoStatus that it
  // throws. The inner catch puts the thrown one into the same variable, so the single test at the
  // end logs both.
  KivoStatus status;
  guardTALQStep(status, kMsgTalqTypesNotCollected, getName(), [&] {
    try {
      KivoTALQDomainManager::instance().loadSchema(this, status);
    } catch (const KivoStatus &thrown) {
      status = thrown;
    }
  });
  if (!status.isOk())
    std::cerr << "*** KivoTALQDomain::loadSchema: " << status.getMessage() << std::endl;
}

// Touches the object cache only: the schema and the attached container stay as they are. The
// outcome stays in the local status, as the override has no parameter to return it.
void KivoTALQDomain::refreshDomain() {
  std::cerr << "--- Domain refresh: remote domain " << getName() << std::endl;
  KivoStatus status;
  KivoTALQFacade::instance().refreshDomain(getName(), status);
}

// The facade's status does not stop the sequence, so the schema and the container go even when the
// cache reports a failure. Afterwards getArtifactTypes falls back to the data-source type. Whoever
// wants a container attached must therefore set it after this call, as attachContainer does.
void KivoTALQDomain::cleanDomain() {
  std::cerr << "--- Domain clean: remote domain " << getName() << std::endl;
  KivoStatus status;
  KivoTALQFacade::instance().cleanDomain(getName(), status);
  retireSchema();
  container.reset();
  setDynamicSchemaExtension(KivoString());
}

QX_TUnboundedSequence<KivoObject> KivoTALQDomain::getSelectedObjects(KivoStatus &status,
                                                                     KivoString &) {
  // Having no selection is a valid answer and no failure, hence the good status with the empty
  // sequence.
  status = okStatus();
  return {};
}

KivoObject KivoTALQDomain::getSelectedObject(KivoStatus &status, const KivoClass &objectClass,
                                             const KivoString &identifier) {
  // The leading "::" is needed: inside this class the plain name finds the member makeObject,
  // which hides the free function that wraps a body as a KivoObject.
  return ::makeObject(KivoTALQObject(status, objectClass, identifier, nullptr));
}

KivoObject KivoTALQDomain::makeObject(KivoStatus &status, const KivoClass &objectClass,
                                      const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                                      int mode) {
  return ::makeObject(KivoTALQObject(status, objectClass, arguments, mode));
}

KivoAttributeValue KivoTALQDomain::getGraphicAttributeValue(KivoStatus &status,
                                                            const KivoAttribute &attribute,
                                                            const KivoGraphic &requested,
                                                            KivoAbstractObject *object) {
  // The class comes from the attribute, not from the object, so the body answers as the class that
  // declares the attribute.
  KivoTALQObject *body = repositoryBody(status, attribute.getClass(), object);
  if (!body)
    return KivoAttributeValue();
  const KivoAttributeValue value = body->getGraphicAttributeValue(status, attribute, requested);
  // A value that comes with a failed status is dropped, so the caller gets an empty value together
  // with the failure.
  return status.isOk() ? value : KivoAttributeValue();
}

KivoAttributeValue KivoTALQDomain::getAttributeValue(KivoStatus &status,
                                                     const KivoAttribute &attribute,
                                                     KivoAbstractObject *object) {
  KivoTALQObject *body = repositoryBody(status, attribute.getClass(), object);
  if (!body)
    return KivoAttributeValue();
  const KivoAttributeValue value = body->getAttributeValue(status, attribute);
  return status.isOk() ? value : KivoAttributeValue();
}

KivoObject KivoTALQDomain::getUnaryRelatedObject(KivoStatus &status,
                                                 const KivoRelationship &relationship,
                                                 KivoAbstractObject *object) {
  // A relationship is asked from its source side, so the body has to answer for the source class.
  KivoTALQObject *body = repositoryBody(status, relationship.getSourceClass(), object);
  if (!body)
    return KivoObject();
  KivoObject related = body->getUnaryRelatedObject(status, relationship);
  return status.isOk() ? related : KivoObject();
}

// Returns the caller's own sequence by reference. For an undefined object it comes back just as it
// was passed in, with status 62. Otherwise it comes back as the body leaves it, without the check
// of the status that the single-value methods make.
QX_TUnboundedSequence<KivoObject> &
KivoTALQDomain::getNaryRelatedObjects(KivoStatus &status, QX_TUnboundedSequence<KivoObject> &result,
                                      const KivoRelationship &relationship,
                                      KivoAbstractObject *object, KivoString &filterText,
                                      KivoString &secondQueryText) {
  KivoTALQObject *body = repositoryBody(status, relationship.getSourceClass(), object);
  if (!body)
    return result;
  return body->getNaryRelatedObjects(status, result, relationship, filterText, secondQueryText);
}

ComPtr<TALQArtifactTypes> KivoTALQDomain::getArtifactTypes() {
  // The order of the tests matters, since the data-source type stays set while a container is
  // attached. After attachContainer the container's types are read; after a later cleanDomain the
  // same call reads the data-source type's again.
  ComPtr<TALQArtifactTypes> types;
  if (container)
    checkResult(container->get_ArtifactTypes(types.put()), container.get(), TALQArtifact::iid);
  else if (dataSourceType)
    checkResult(dataSourceType->get_ArtifactTypes(types.put()), dataSourceType.get(),
                TALQDataSourceType::iid);
  else
    raiseComError(E_POINTER);
  return types;
}

// A forwarding call, like the three addTALQ methods below: the manager stands outside this class's
// hierarchy and defines the schema through these public members.
void KivoTALQDomain::addClassFromType(KivoClass &result, const KivoClassRecord &record) {
  addClass(result, record);
}

void KivoTALQDomain::addTALQAttribute(const KivoString &name, const KivoClass &owner, int type,
                                      const KivoString &alias, const KivoString &aka) {
  addAttribute(name, owner, type, nullptr, alias, aka);
}

void KivoTALQDomain::addTALQUnaryRelationship(const KivoString &name, const KivoClass &source,
                                              const KivoClass &target, const KivoString &alias,
                                              const KivoString &aka) {
  addUnaryRelationship(name, source, target, nullptr, alias, aka);
}

void KivoTALQDomain::addTALQNaryRelationship(const KivoString &name, const KivoClass &source,
                                             const KivoClass &target, const KivoString &alias,
                                             const KivoString &aka) {
  addNaryRelationship(name, source, target, nullptr, alias, aka);
}
