// KivoTALQFacade: the one gateway of the repository domains and their objects to the repository
// session. It opens artifacts from a class and constructor arguments (asking the user to log in
// when the repository refuses), reopens them from their object ids, reads their attributes,
// relations and images, shows them, and refreshes, cleans and releases what the object cache
// holds. Each operation that takes a status turns every failure inside it into that status.
#pragma once

#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/domain/kivo_object.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/domains/talq/talq_conversions.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/platform/graphic.h"

#include "host/com/com_ptr.h"
#include "host/talq/interfaces/talq_interfaces.h"

class KivoPropertyBag;

class KivoTALQFacade {
public:
  static KivoTALQFacade &instance();

  // Opening modes: 1 connect, 2 construct, 3 the second construction form. The out locator text
  // is the artifact's text for the caller to keep: passwords in it read "****".
  void resolveArtifact(int mode, const KivoClass &objectClass, const KivoArgumentValues &arguments,
                       host::com::ComPtr<host::talq::TALQArtifact> &artifact,
                       KivoString &locatorText);
  host::com::ComPtr<host::talq::TALQArtifact> openArtifact(int mode, const KivoClass &objectClass,
                                                          const KivoArgumentValues &arguments,
                                                          KivoString &locatorText,
                                                          KivoStatus &status);
  host::com::ComPtr<host::talq::TALQArtifact>
  openTopContainer(int mode, const KivoClass &objectClass, const KivoArgumentValues &arguments,
                   KivoStatus &status);
  // The artifact of an object id, from the cache or the session; throws the status of a failure.
  // When the repository refuses a masked id, the login remembered for its container is used, or,
  // given the class, the login dialog.
  host::com::ComPtr<host::talq::TALQArtifact>
  artifactForObjectId(const KivoString &objectId,
                      const KivoClass &objectClass = KivoClass::undefinedClass());
  // The artifact's id text with every password argument as "****"; empty after a failure.
  KivoString getObjectId(host::talq::TALQArtifact *artifact, KivoStatus &status);
  void getConstructorArguments(host::talq::TALQArtifact *artifact, const KivoClass &objectClass,
                               KivoArgumentValues &arguments, KivoStatus &status);
  void getAttributeValue(host::talq::TALQArtifact *artifact, const KivoAttribute &attribute,
                         KivoAttributeValue &value, KivoStatus &status);
  void getGraphicAttributeValue(host::talq::TALQArtifact *artifact, const KivoAttribute &attribute,
                                const KivoGraphic &graphic, KivoAttributeValue &value,
                                KivoStatus &status);
  void getUnaryRelatedObject(host::talq::TALQArtifact *artifact,
                             const KivoRelationship &relationship, KivoObject &object,
                             KivoStatus &status);
  void getNaryRelatedObjects(host::talq::TALQArtifact *artifact,
                             const KivoRelationship &relationship, const KivoString &filterText,
                             const KivoString &secondQueryText,
                             QX_TUnboundedSequence<KivoObject> &objects, KivoStatus &status);
  void display(host::talq::TALQArtifact *artifact, KivoStatus &status);
  void refreshDomain(const KivoString &domainName, KivoStatus &status);
  void cleanDomain(const KivoString &domainName, KivoStatus &status);
  void releaseAll();

private:
  KivoTALQFacade() = default;
};

// The member of that name of the class's artifact type (E_POINTER when the class has none), or
// null when the type has no such member.
host::com::ComPtr<host::talq::TALQAttributeMember> attributeMemberOf(const KivoClass &objectClass,
                                                                     const KivoString &name);
host::com::ComPtr<host::talq::TALQRelationshipMember>
relationshipMemberOf(const KivoClass &objectClass, const KivoString &name);

// The class of the domain that the artifact type (or its nearest ancestor type) names.
void classForArtifactType(host::talq::TALQArtifactType *type, const KivoDomain &domain,
                          KivoClass &objectClass, KivoStatus &status);
void classForArtifact(host::talq::TALQArtifact *artifact, const KivoDomain &domain,
                      KivoClass &objectClass, KivoStatus &status);

// The parts of the image export.
void prepareImageRequest(host::talq::TALQArtifact *artifact, const KivoGraphic &graphic,
                         KivoPropertyBag &request,
                         host::com::ComPtr<host::talq::TALQImageFormat> &format);
void readImageResult(const KivoPropertyBag &answer, KivoGraphic &graphic);
// The property's value; throws status 63 when the group or key is missing.
void getImageProperty(const KivoPropertyBag &bag, const KivoString &group, const KivoString &key,
                      host::com::Bstr &value);
