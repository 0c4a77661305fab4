// A small remote domain for the tests, answering the two operations the object-image reader
// relies on: an object from an identifier, and an object from argument values whose query
// carries the construction mode's marker. Its objects keep their class, arguments and id.
#pragma once

#include "kivo/domain/abstract_domain.h"
#include "kivo/domain/kivo_attribute_value.h"

class FakeRemoteObject : public KivoAbstractObject {
public:
  FakeRemoteObject(const KivoClass &objectClass,
                   const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                   const KivoString &identifier);

  KivoClass getClass(KivoStatus &status) override;
  KivoAbstractObject *clone() const override { return new FakeRemoteObject(*this); }
  KivoAbstractObject *asObjectOf(const KivoClass &) override { return this; }
  void display(KivoStatus &) override {}
  KivoString getObjectId() override { return identifier; }
  QX_TUnboundedSequence<KivoAttributeValue> &
  getConstructorArguments(KivoStatus &status,
                          QX_TUnboundedSequence<KivoAttributeValue> &result) override;

private:
  KivoClass objectClass;
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  KivoString identifier;
};

class FakeRemoteDomain : public KivoAbstractDomain {
public:
  // Its schema: class Item (image flag) with the construct attribute Key and the second
  // construct attribute Path (a FILENAME), and class Server with the connect attribute Host.
  FakeRemoteDomain(const KivoString &name, int secondList, int repository = 0);

  void loadSchema() override;
  QX_TUnboundedSequence<KivoObject> getSelectedObjects(KivoStatus &status,
                                                       KivoString &answer) override;
  // The object that the identifier names, without a query.
  KivoObject getSelectedObject(KivoStatus &status, const KivoClass &objectClass,
                               const KivoString &identifier) override;
  // Mode 1 sends "#Connect# ", 2 "#Construct# ", 3 "#Construct2# "; others fail with 62.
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
                        KivoString &extra1, KivoString &extra2) override;

  // The query of the last makeObject: its marker and the argument images.
  const KivoString &lastQuery() const { return query; }

private:
  KivoString query;
};
