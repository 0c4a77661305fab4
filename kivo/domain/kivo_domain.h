// KivoDomain: the handle through which the system reaches a domain (a source of objects). It
// binds to a registered domain by name, answers schema questions and forwards the object
// questions to the domain body. Handles never own their body; the registry does.
#pragma once

#include "kivo/domain/schema_functions.h"
#include "kivo/foundation/kivo_string.h"

class KivoAbstractDomain;
class KivoAttribute;
class KivoClass;
class KivoDomainRegistry;
class KivoRelationship;

class KivoDomain {
public:
  // The undefined domain.
  KivoDomain();
  // The registered domain of that name, alias or aka ("Unix" stands for "FileSys"); the flag
  // searches the second list. Status 63 and the undefined domain when none has it.
  KivoDomain(const KivoString &name, KivoStatus &status, int secondList = 0);
  explicit KivoDomain(KivoAbstractDomain *body);
  KivoDomain(const KivoDomain &other) = default;
  KivoDomain &operator=(const KivoDomain &other) = default;
  virtual ~KivoDomain();

  void lookup(const KivoString &name, KivoStatus &status, int secondList = 0);
  static KivoDomain undefinedDomain();
  KivoAbstractDomain *getBody() const { return body; }

  // Domains are equal when their names are, byte for byte.
  bool operator==(const KivoDomain &other) const;
  bool operator!=(const KivoDomain &other) const { return !(*this == other); }

  KivoString getName() const;
  // The alias or aka, or the name when the domain has none.
  KivoString getAlias() const;
  KivoString getAka() const;
  void setAlias(const KivoString &alias) const;
  void setAka(const KivoString &aka) const;
  bool isRemote() const;
  bool isTALQDomain() const;

  // The first call loads the schema.
  QX_TUnboundedSequence<KivoClass> &getClasses() const;
  KivoClass getClass(const KivoString &name, KivoStatus &status) const;
  // The name map keeps the first class entered under a name.
  void addClassName(const KivoString &name, const KivoClass &owner) const;
  void removeClassName(const KivoString &name) const;
  KivoString getDynamicSchemaExtension() const;
  void setDynamicSchemaExtension(const KivoString &text) const;
  void sortClasses(int (*isLessThan)(const KivoClass &, const KivoClass &)) const;

  QX_TUnboundedSequence<KivoObject> getSelectedObjects(KivoStatus &status,
                                                       KivoString &answer) const;
  KivoObject getSelectedObject(const KivoClass &objectClass, const KivoString &identifier,
                               KivoStatus &status) const;
  KivoObject makeObject(const KivoClass &objectClass,
                        const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                        KivoStatus &status, int mode) const;
  KivoAttributeValue getGraphicAttributeValue(KivoStatus &status, const KivoAttribute &attribute,
                                              const KivoGraphic &requested,
                                              KivoAbstractObject *object) const;
  KivoAttributeValue getAttributeValue(const KivoAttribute &attribute, KivoAbstractObject *object,
                                       KivoStatus &status) const;
  KivoObject getUnaryRelatedObject(const KivoRelationship &relationship, KivoAbstractObject *object,
                                   KivoStatus &status) const;
  QX_TUnboundedSequence<KivoObject> &
  getNaryRelatedObjects(QX_TUnboundedSequence<KivoObject> &result,
                        const KivoRelationship &relationship, KivoAbstractObject *object,
                        KivoStatus &status, KivoString &extra1, KivoString &extra2) const;

private:
  KivoAbstractDomain *body;
};

// What is done to all domains of the registry's first list.
KivoDomainRegistry &getDomainRegistry();
// An unknown name does nothing.
void refreshDomain(const KivoString &name);
void refreshAllDomains();
void cleanAllDomains();
// Shutdown: every handle to a deleted domain dangles afterwards.
void deleteAllDomains();
void removeDomain(const KivoDomain &domain);
void dumpDomainSchemas();
