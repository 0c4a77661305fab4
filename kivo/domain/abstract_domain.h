// KivoAbstractDomain: the base of every domain body. It holds the domain's identity and its
// schema (classes and a map of their names), loads the schema on the first question, and gives
// the schema-definition operations with which domains and DOMAIN.EXT declare classes and members.
#pragma once

#include "kivo/domain/kivo_class.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/kivo_object.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/qx/qx_sequence.h"

#include "host/com/com_ptr.h"
#include "host/com/dispatch.h"

#include <map>
#include <memory>
#include <vector>

class KivoAttributeValue;
class KivoClassBody;
class KivoExtensionRelationship;
class KivoObjectConstructor;

// What a remote or repository domain knows of a class when it adds it.
struct KivoClassRecord {
  KivoString name;
  KivoString alias;
  KivoString aka;
  QX_TUnboundedSequence<KivoAttribute> constructAttributes;
  QX_TUnboundedSequence<KivoAttribute> secondConstructAttributes;
  QX_TUnboundedSequence<KivoAttribute> connectAttributes;
  int imageFlag = 0;
  QX_TUnboundedSequence<KivoClass> superclasses;
  host::com::ComPtr<host::com::IDispatch> artifactType;
};

class KivoAbstractDomain {
public:
  // Registers the domain (in the second list with the flag), unless it is named "Undefined".
  KivoAbstractDomain(KivoStatus &status, const KivoString &name, int remote, int secondList,
                     int repository);
  KivoAbstractDomain(const KivoAbstractDomain &) = delete;
  KivoAbstractDomain &operator=(const KivoAbstractDomain &) = delete;
  // Deletes the classes and leaves the registry.
  virtual ~KivoAbstractDomain();

  // Declares the domain's classes through the schema-definition operations.
  virtual void loadSchema() = 0;
  // Brings the domain up to date before a run, and releases what it holds between runs.
  virtual void refreshDomain();
  virtual void cleanDomain();

  virtual QX_TUnboundedSequence<KivoObject> getSelectedObjects(KivoStatus &status,
                                                               KivoString &answer) = 0;
  virtual KivoObject getSelectedObject(KivoStatus &status, const KivoClass &objectClass,
                                       const KivoString &identifier) = 0;
  // The mode says which argument list the values follow: 1 connect, 2 construct, 3 second
  // construct attributes.
  virtual KivoObject makeObject(KivoStatus &status, const KivoClass &objectClass,
                                const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                                int mode) = 0;
  virtual KivoAttributeValue getGraphicAttributeValue(KivoStatus &status,
                                                      const KivoAttribute &attribute,
                                                      const KivoGraphic &requested,
                                                      KivoAbstractObject *object) = 0;
  virtual KivoAttributeValue getAttributeValue(KivoStatus &status, const KivoAttribute &attribute,
                                               KivoAbstractObject *object) = 0;
  virtual KivoObject getUnaryRelatedObject(KivoStatus &status, const KivoRelationship &relationship,
                                           KivoAbstractObject *object) = 0;
  // The extra texts come from the REPEAT command and are handed on as they are.
  virtual QX_TUnboundedSequence<KivoObject> &
  getNaryRelatedObjects(KivoStatus &status, QX_TUnboundedSequence<KivoObject> &result,
                        const KivoRelationship &relationship, KivoAbstractObject *object,
                        KivoString &extra1, KivoString &extra2) = 0;

  bool operator==(const KivoAbstractDomain &other) const { return name == other.name; }
  bool operator!=(const KivoAbstractDomain &other) const { return name != other.name; }

  const KivoString &getName() const { return name; }
  KivoString getAlias() const { return alias.isEmpty() ? name : alias; }
  KivoString getAka() const { return aka.isEmpty() ? name : aka; }
  // The stored texts, empty when not set.
  const KivoString &getStoredAlias() const { return alias; }
  const KivoString &getStoredAka() const { return aka; }
  void setAlias(const KivoString &text);
  void setAka(const KivoString &text);
  const KivoString &getDynamicSchemaExtension() const { return dynamicSchemaExtension; }
  void setDynamicSchemaExtension(const KivoString &text) { dynamicSchemaExtension = text; }
  int isRemote() const { return remote; }
  int isRepository() const { return repository; }

  QX_TUnboundedSequence<KivoClass> &getClasses();
  void loadClasses();
  // Null when no class has the name, alias or aka.
  KivoClassBody *findClassBody(const KivoString &name);
  void getClass(KivoClass &result, KivoStatus &status, const KivoString &name);
  void addClassNames(const KivoClass &owner);
  void addClassName(const KivoString &text, const KivoClass &owner);
  void removeClassName(const KivoString &text);
  // Back to unloaded: the next question loads the schema again.
  void clearSchema();
  // The same, but the classes live on until the domain is deleted, so that the commands and
  // objects that still hold them never point into freed memory.
  void retireSchema();
  void sortClasses(int (*isLessThan)(const KivoClass &, const KivoClass &));

  // Schema definition. A class argument is a class of this domain; nothing is checked.
  void addClass(KivoClass &result, const KivoString &className,
                const QX_TUnboundedSequence<KivoAttribute> &arguments,
                const QX_TUnboundedSequence<KivoClass> &superclasses,
                KivoClassConstructorFunction constructor);
  void addClass(KivoClass &result, const KivoString &className,
                const QX_TUnboundedSequence<KivoAttribute> &constructAttributes,
                const QX_TUnboundedSequence<KivoAttribute> &connectAttributes,
                const QX_TUnboundedSequence<KivoClass> &superclasses,
                KivoClassConstructorFunction constructor);
  // The class keeps its own clone of the constructor object.
  void addClass(KivoClass &result, const KivoString &className,
                const QX_TUnboundedSequence<KivoAttribute> &arguments,
                const QX_TUnboundedSequence<KivoClass> &superclasses,
                KivoClassConstructorFunction constructor,
                const KivoObjectConstructor &constructorObject);
  void addClass(KivoClass &result, const KivoClassRecord &record);

  void addAttribute(const KivoString &attributeName, const KivoClass &owner, int type,
                    KivoAttributeGetter getter, const KivoString &alias = KivoString(),
                    const KivoString &aka = KivoString());
  void addGraphicAttribute(const KivoString &attributeName, const KivoClass &owner,
                           KivoGraphicAttributeGetter getter,
                           const KivoString &alias = KivoString());
  void addScriptAttribute(const KivoString &attributeName, const KivoClass &owner,
                          const KivoString &command,
                          const QX_TUnboundedSequence<KivoAttribute> &arguments);
  void addKeywordAttribute(const KivoString &attributeName, const KivoClass &owner,
                           const KivoAttribute &base, const KivoString &startMarker,
                           const KivoString &endMarker);
  void addUnaryRelationship(const KivoString &relationshipName, const KivoClass &source,
                            const KivoClass &target, KivoUnaryRelationshipFunction function,
                            const KivoString &alias = KivoString(),
                            const KivoString &aka = KivoString());
  void addNaryRelationship(const KivoString &relationshipName, const KivoClass &source,
                           const KivoClass &target, KivoNaryRelationshipFunction function,
                           const KivoString &alias = KivoString(),
                           const KivoString &aka = KivoString());
  void addExtensionUnaryRelationship(const KivoString &relationshipName, const KivoClass &source,
                                     const KivoClass &target,
                                     const KivoExtensionRelationship &extension);
  void addExtensionNaryRelationship(const KivoString &relationshipName, const KivoClass &source,
                                    const KivoClass &target,
                                    const KivoExtensionRelationship &extension);
  void removeAttribute(const KivoAttribute &attribute, const KivoClass &owner);

private:
  KivoClassBody *newClass(const KivoString &className);
  void finishClass(KivoClass &result, KivoClassBody *body,
                   const QX_TUnboundedSequence<KivoClass> &superclasses);
  void inheritMembers(const KivoClass &newClass,
                      const QX_TUnboundedSequence<KivoClass> &superclasses);
  void addMember(const KivoClass &owner, const KivoAttribute &attribute);
  void addMember(const KivoClass &owner, const KivoRelationship &relationship);

  KivoString name;
  int remote;
  int repository;
  std::unique_ptr<QX_TUnboundedSequence<KivoClass>> classes;
  std::vector<std::unique_ptr<QX_TUnboundedSequence<KivoClass>>> retiredClasses;
  KivoString dynamicSchemaExtension;
  KivoString aka;
  KivoString alias;
  std::map<KivoString, KivoClass> nameMap;
};
