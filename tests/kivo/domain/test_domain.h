// A small standard domain for the domain-model tests. Its schema:
//   Z        attribute Name (alias Title), n-ary Members -> A
//   A from Z attribute Size, unary Parent -> Z (alias Up, aka Owner)
//   B        attribute Flag (aka Marked), n-ary Children -> A
//   C from A and B, alias CAlias, aka CAka; attribute Colour (alias Color)
// Its objects are TestObject bodies that carry a name.
#pragma once

#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/standard_domain.h"

class TestObject : public KivoAbstractObject {
public:
  TestObject(const KivoClass &objectClass, const KivoString &name);

  KivoClass getClass(KivoStatus &status) override;
  KivoAbstractObject *clone() const override { return new TestObject(*this); }
  KivoAbstractObject *asObjectOf(const KivoClass &) override { return this; }
  void display(KivoStatus &) override {}
  QX_TUnboundedSequence<KivoAttributeValue> &
  getConstructorArguments(KivoStatus &status,
                          QX_TUnboundedSequence<KivoAttributeValue> &result) override;

  const KivoString &getName() const { return name; }
  // How often the body was asked for its constructor arguments, over all bodies.
  static int argumentQuestions;

private:
  KivoClass objectClass;
  KivoString name;
};

class TestDomain : public KivoStandardDomain {
public:
  explicit TestDomain(const KivoString &name = "TestDomain");

  void loadSchema() override;
  int schemaLoads() const { return loads; }

private:
  int loads = 0;
};

// The class of the domain with that name; fails the test when it is missing.
KivoClass testClass(const KivoDomain &domain, const KivoString &name);
// A one-item list of classes, and one of two.
QX_TUnboundedSequence<KivoClass> classList(const KivoClass &first);
QX_TUnboundedSequence<KivoClass> classList(const KivoClass &first, const KivoClass &second);
// The names of the targets of a list of links, joined by blanks.
std::string targetNames(const QX_TUnboundedSequence<KivoRelationship> &links);
// The names of the attributes, joined by blanks.
std::string attributeNames(const QX_TUnboundedSequence<KivoAttribute> &attributes);
