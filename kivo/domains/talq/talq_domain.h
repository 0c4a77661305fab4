// KivoTALQDomain: one repository kind that the repository session offers, as a domain of the
// registry named as the kind names itself. Its schema is read from the repository's artifact
// types (those of the attached top container once an OPEN attached one), its names come from
// its alias file, its objects are KivoTALQObjects, and every call goes through the facade.
//
// KivoTALQDomainManager: creates these domains at start-up, keeps them by name while they live,
// attaches top containers and loads their schemas.
#pragma once

#include "kivo/domain/abstract_domain.h"
#include "kivo/domains/talq/alias_file.h"

#include "host/com/com_ptr.h"
#include "host/talq/interfaces/talq_interfaces.h"

#include <map>
#include <memory>
#include <vector>

class KivoTALQDomain : public KivoAbstractDomain {
public:
  // Registered in the registry's ordinary list (second-list flag clear) with the remote and
  // repository flags set; alias and aka from the alias file's section named as the domain.
  KivoTALQDomain(KivoStatus &status, host::talq::TALQDataSourceType *dataSourceType,
                 const KivoString &name, const KivoString &description, int secondList);
  // Cleans the domain and leaves the manager.
  ~KivoTALQDomain() override;

  void loadSchema() override;
  void refreshDomain() override;
  // Drops the cached artifacts, the schema and the container.
  void cleanDomain() override;
  // Repositories offer no selection.
  QX_TUnboundedSequence<KivoObject> getSelectedObjects(KivoStatus &status,
                                                       KivoString &answer) override;
  // The object of an object id text, as object images carry it.
  KivoObject getSelectedObject(KivoStatus &status, const KivoClass &objectClass,
                               const KivoString &identifier) override;
  KivoObject makeObject(KivoStatus &status, const KivoClass &objectClass,
                        const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                        int mode) override;
  KivoAttributeValue getGraphicAttributeValue(KivoStatus &status, const KivoAttribute &attribute,
                                              const KivoGraphic &requested,
                                              KivoAbstractObject *object) override;
  KivoAttributeValue getAttributeValue(KivoStatus &status, const KivoAttribute &attribute,
                                       KivoAbstractObject *object) override;
  KivoObject getUnaryRelatedObject(KivoStatus &status, const KivoRelationship &relationship,
                                   KivoAbstractObject *object) override;
  QX_TUnboundedSequence<KivoObject> &
  getNaryRelatedObjects(KivoStatus &status, QX_TUnboundedSequence<KivoObject> &result,
                        const KivoRelationship &relationship, KivoAbstractObject *object,
                        KivoString &filterText, KivoString &secondQueryText) override;

  // The attached container's artifact types, else the data-source type's; E_POINTER without
  // either.
  [[nodiscard]] host::com::ComPtr<host::talq::TALQArtifactTypes> getArtifactTypes();
  [[nodiscard]] host::com::ComPtr<host::talq::TALQArtifact> getContainer() const {
    return container;
  }
  void setContainer(host::talq::TALQArtifact *artifact) { container = artifact; }
  [[nodiscard]] const KivoString &getDescription() const { return description; }
  [[nodiscard]] KivoAliasFile &getAliasFile() { return *aliasFile; }

  // Schema definition for the schema loading.
  void addClassFromType(KivoClass &result, const KivoClassRecord &record);
  void addTALQAttribute(const KivoString &name, const KivoClass &owner, int type,
                        const KivoString &alias, const KivoString &aka);
  void addTALQUnaryRelationship(const KivoString &name, const KivoClass &source,
                                const KivoClass &target, const KivoString &alias,
                                const KivoString &aka);
  void addTALQNaryRelationship(const KivoString &name, const KivoClass &source,
                               const KivoClass &target, const KivoString &alias,
                               const KivoString &aka);

private:
  KivoString description;
  std::unique_ptr<KivoAliasFile> aliasFile;
  host::com::ComPtr<host::talq::TALQDataSourceType> dataSourceType;
  host::com::ComPtr<host::talq::TALQArtifact> container;
};

class KivoTALQDomainManager {
public:
  static KivoTALQDomainManager &instance();

  // One domain per data-source type of the session that its alias file does not hide. A failure
  // ends the walk with status 63; the domains made before it stay.
  void createDomains(KivoStatus &status);
  void createDomain(host::talq::TALQDataSourceType *type, KivoStatus &status);
  // The live domain of exactly that name, or null.
  [[nodiscard]] KivoTALQDomain *findDomain(const KivoString &name) const;
  // Cleans the domain, so that its schema is read again from the container's types, and keeps
  // the container.
  void attachContainer(KivoTALQDomain *domain, host::talq::TALQArtifact *artifact,
                       KivoStatus &status);
  // A domain being destroyed leaves the manager.
  void forgetDomain(KivoTALQDomain *domain);

  void setCurrentDomain(KivoTALQDomain *domain);
  void resetCurrentDomain();
  [[nodiscard]] KivoTALQDomain *getCurrentDomain() const { return currentDomain; }

  // Builds the domain's classes and members from its artifact types (throws status 63 when
  // there are none); per-class and per-member failures are shown and skipped.
  void loadSchema(KivoTALQDomain *domain, KivoStatus &status);
  // Attribute kinds of constructor arguments by their locator-argument kind.
  static int argumentKind(int kindCode);
  // The order of classes: those with a section in the alias file first, in section order, then
  // the rest by name.
  static int classBefore(const KivoClass &first, const KivoClass &second);

private:
  using TypePtr = host::com::ComPtr<host::talq::TALQArtifactType>;

  KivoTALQDomainManager() = default;

  void collectArtifactTypes(host::talq::TALQArtifactTypes *types, std::vector<TypePtr> &list,
                            KivoStatus &status);
  void addTypeWithBases(host::talq::TALQArtifactType *type, std::map<KivoString, TypePtr> &seen,
                        std::vector<TypePtr> &list);
  void buildClass(host::talq::TALQArtifactType *type, KivoClass &result, KivoStatus &status);
  void loadMembers(KivoTALQDomain *domain, const KivoClass &objectClass, KivoStatus &status);
  void loadConstructorArguments(const KivoString &className, host::talq::TALQArtifactType *type,
                                KivoStatus &status);
  template <class Members, class Member>
  void collectMembers(const KivoString &className, Members *members,
                      std::vector<host::com::ComPtr<Member>> &list, KivoStatus &status);
  void addMemberAttribute(const KivoClass &objectClass, host::talq::TALQArtifactType *type,
                          host::talq::TALQAttributeMember *member, int valueType,
                          KivoStatus &status);
  void addNamedAttribute(const KivoString &className, const KivoString &attributeName,
                         const KivoClass &objectClass, int valueType, KivoStatus &status);
  void addMemberRelationship(const KivoClass &objectClass, host::talq::TALQArtifactType *type,
                             host::talq::TALQRelationshipMember *member, KivoStatus &status);
  // Alias and aka of a member from its class's section, else from the base type's section.
  void memberNames(const KivoString &className, host::talq::TALQArtifactType *type,
                   const KivoString &memberName, KivoString &alias, KivoString &aka);
  [[nodiscard]] int sectionPosition(const KivoClass &objectClass) const;

  std::map<KivoString, KivoTALQDomain *> domains;
  KivoTALQDomain *currentDomain = nullptr;
  std::map<KivoString, int> sectionOrder;
};
