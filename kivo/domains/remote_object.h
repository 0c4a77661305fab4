// KivoRemoteObject: the object body of every object of a remote domain. It holds its class and
// the identifier its domain library chose for it; every question about it is a request line to
// the library of the domain of the class concerned, whose answer becomes values, objects and
// classes. The domain-wide requests (refresh, clean, selected objects, schema extension) live
// here too.
#pragma once

#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/domain/kivo_object.h"
#include "kivo/domain/kivo_relationship.h"

class KivoRemoteObject : public KivoAbstractObject {
public:
  // The undefined class and an empty identifier.
  KivoRemoteObject() = default;
  // Asks nothing. A class outside the remote domains gives status 62 and the undefined class.
  KivoRemoteObject(KivoStatus &status, const KivoClass &objectClass, const KivoString &identifier);
  // Asks the library for an object: mode 1 connects, 2 constructs, 3 constructs the second way.
  KivoRemoteObject(KivoStatus &status, const KivoClass &objectClass,
                   const QX_TUnboundedSequence<KivoAttributeValue> &arguments, int mode);
  KivoRemoteObject(const KivoRemoteObject &other) = default;
  KivoRemoteObject &operator=(const KivoRemoteObject &other) = default;
  ~KivoRemoteObject() override;

  KivoClass getClass(KivoStatus &status) override;
  KivoAbstractObject *clone() const override;
  // The object itself for a class of a remote domain.
  KivoAbstractObject *asObjectOf(const KivoClass &objectClass) override;
  void display(KivoStatus &status) override;
  KivoString getObjectId() override { return identifier; }
  QX_TUnboundedSequence<KivoAttributeValue> &
  getConstructorArguments(KivoStatus &status,
                          QX_TUnboundedSequence<KivoAttributeValue> &result) override;
  void adjustFileArguments(QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                           int relative) override;

  KivoAttributeValue getAttributeValue(KivoStatus &status, const KivoAttribute &attribute);
  KivoAttributeValue getGraphicAttributeValue(KivoStatus &status, const KivoAttribute &attribute,
                                              const KivoGraphic &requested);
  KivoObject getUnaryRelatedObject(KivoStatus &status, const KivoRelationship &relationship);
  QX_TUnboundedSequence<KivoObject> &
  getNaryRelatedObjects(KivoStatus &status, QX_TUnboundedSequence<KivoObject> &result,
                        const KivoRelationship &relationship);

  // The most derived class of the object with that identifier, as its library names it.
  static void getDerivedClass(KivoClass &result, const KivoString &identifier,
                              const KivoClass &objectClass, KivoStatus &status);
  // The body as a remote object that can answer for the class; null with status 51 when the
  // body is no remote object or cannot serve as one of the class.
  static KivoRemoteObject *makeRemote(KivoStatus &status, const KivoClass &objectClass,
                                      KivoAbstractObject *body);

  static void refreshDomain(const KivoString &domainName);
  static void cleanDomain(const KivoString &domainName);
  static void getSelected(KivoStatus &status, const KivoString &domainName,
                          QX_TUnboundedSequence<KivoObject> &result, KivoString &answer);

private:
  // The object of a failed construction: the undefined class and the identifier "undefined".
  void becomeFailed();
  // "the attribute Picture of the Part with Code=SPOKE-1": the object named by its class and its
  // constructor arguments, as a template names it, not by the identifier its library chose.
  KivoString attributeInWords(const KivoAttribute &attribute);

  KivoClass objectClass;
  KivoString identifier;
};

// Asks the library of the class's domain for a schema file for these arguments and, when it
// names one, replaces the domain by the one the file describes. The third argument is not used.
void getRemoteSchemaExtension(const KivoClass &objectClass,
                              const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                              int ignored, KivoStatus &status);
